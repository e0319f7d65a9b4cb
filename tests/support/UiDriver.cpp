/*
 * Finds the visible dialog-class windows (#32770) owned by a process tree, reads their caption,
 * text, buttons, icon and combo items through cross-process messages bounded by a time-out, and
 * answers them by posting clicks, keys or a close. DialogWatcher runs a thread that polls every 25
 * ms until Stop, waits for each new dialog's content to settle, and gives it to the first unused
 * Response that accepts it. Under a mutex, it records every dialog in the seen list and every
 * dialog without a response in the unexpected list. It closes unexpected dialogs, and uses each
 * response at most once.
 */
#include "UiDriver.h"

#include <tlhelp32.h>

#include <algorithm>
#include <map>

namespace ui
{
namespace
{

// Each cross-process message waits at most this long, and SMTO_ABORTIFHUNG returns early for a
// hung window, so a stuck dialog cannot stall the reader.
constexpr UINT kTextTimeoutMs = 1000;
// A static control with this ID holds a message box's message; CollectChild takes its text as the
// whole text instead of appending it.
constexpr int kMessageBoxTextId = 0xFFFF;
// The icon control of a message box: 0x14 in Windows' template, stc1 (0x440) in Wine's. Wine's is there
// in every box and holds no icon when the style asks for none.
constexpr int kMessageBoxIconIds[] = {0x14, 0x440};

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT is marshalled across processes; GetWindowText is not for controls.
std::wstring WindowText(HWND window)
{
    // The length comes first so the buffer can be sized; the extra character leaves room for the
    // terminator WM_GETTEXT writes. A time-out or failure yields an empty string.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied))
        return {};
    // copied excludes the terminator, so this drops it and any slack left if the text shrank
    // between the two messages.
    text.resize(copied);
    return text;
}

// EnumWindows passes a single LPARAM, so this carries both the accepted process IDs and the output
// list.
struct EnumContext
{
    const std::set<DWORD>* processes;
    std::vector<HWND>* dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    const auto* context = reinterpret_cast<EnumContext*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Hidden dialogs are skipped here and are picked up by a later poll once they are shown.
    if (context->processes->count(processId) && IsWindowVisible(window) && ClassName(window) == L"#32770")
        context->dialogs->push_back(window);
    return TRUE;
}

void ReadCombo(HWND combo, DialogInfo& info)
{
    DWORD_PTR count = 0;
    SendMessageTimeoutW(combo, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &count);
    // At most 256 items are read; a failed count stays 0, so nothing is read.
    for (DWORD_PTR i = 0; i < count && i < 256; ++i)
    {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, i, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &length);
        std::wstring item(length + 1, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()), SMTO_ABORTIFHUNG,
                            kTextTimeoutMs, &copied);
        // A failed CB_GETLBTEXT returns CB_ERR, which would be a huge count here. The item becomes
        // empty instead, so indexes still match the combo's positions.
        item.resize(copied == static_cast<DWORD_PTR>(CB_ERR) ? 0 : copied);
        info.comboItems.push_back(item);
    }
    // Starting at CB_ERR makes a timed-out query report -1, the same value as no selection.
    DWORD_PTR selection = static_cast<DWORD_PTR>(CB_ERR);
    SendMessageTimeoutW(combo, CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &selection);
    info.comboSelection = static_cast<int>(selection);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param)
{
    auto& info = *reinterpret_cast<DialogInfo*>(param);
    const std::wstring className = ClassName(child);
    const int id = GetDlgCtrlID(child);
    if (_wcsicmp(className.c_str(), L"Button") == 0)
    {
        info.buttons.push_back({id, WindowText(child), IsWindowVisible(child) != FALSE});
    }
    else if (_wcsicmp(className.c_str(), L"Static") == 0)
    {
        // The icon control's text is not read. hasIcon needs the control to be visible and to hold
        // an icon, because Wine's box always has the control.
        if (std::find(std::begin(kMessageBoxIconIds), std::end(kMessageBoxIconIds), id) !=
            std::end(kMessageBoxIconIds))
        {
            DWORD_PTR icon = 0;
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &icon);
            info.icon = reinterpret_cast<HICON>(icon);
            info.hasIcon = IsWindowVisible(child) && icon != 0;
            return TRUE;
        }
        const std::wstring text = WindowText(child);
        // For example, visible statics "A" then "B" give "A\nB"; a message-box text control read
        // after them replaces both.
        if (id == kMessageBoxTextId)
            info.text = text;
        else if (!text.empty() && IsWindowVisible(child))
            info.text += (info.text.empty() ? L"" : L"\n") + text;
    }
    else if (_wcsicmp(className.c_str(), L"ComboBox") == 0 && info.comboItems.empty())
    {
        ReadCombo(child, info);
    }
    return TRUE;
}

void PostKey(HWND dialog, WPARAM key)
{
    // Both keys are posted rather than sent, so the driver does not wait on a modal loop the key
    // may open. The lParam values carry a repeat count of 1, and for key-up, the previous-state
    // and transition bits.
    PostMessageW(dialog, WM_KEYDOWN, key, 1);
    PostMessageW(dialog, WM_KEYUP, key, 0xC0000001);
}

} // namespace

std::wstring DialogInfo::Describe() const
{
    // For example, caption "Setup", text "Done", a visible button 1 "OK" and a hidden button 2
    // give "[Setup] Done { 1:OK }".
    std::wstring description = L"[" + caption + L"] " + text + L" {";
    for (const Button& button : buttons)
    {
        if (button.visible)
            description += L" " + std::to_wstring(button.id) + L":" + button.text;
    }
    return description + L" }";
}

bool DialogInfo::HasButton(int id) const
{
    return std::any_of(buttons.begin(), buttons.end(),
                       [id](const Button& b) { return b.id == id && b.visible; });
}

std::set<DWORD> ProcessTree(DWORD rootProcessId)
{
    // Parent-to-child pairs come from one snapshot, so processes started after it are found only
    // by a later call.
    std::multimap<DWORD, DWORD> children;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE)
    {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            children.emplace(entry.th32ParentProcessID, entry.th32ProcessID);
        CloseHandle(snapshot);
    }
    // The root is always included, even if it has exited. The insert check visits each ID once, so
    // a reused ID that loops back to an ancestor cannot cycle.
    std::set<DWORD> tree{rootProcessId};
    std::vector<DWORD> pending{rootProcessId};
    while (!pending.empty())
    {
        const DWORD parent = pending.back();
        pending.pop_back();
        const auto range = children.equal_range(parent);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (tree.insert(it->second).second)
                pending.push_back(it->second);
        }
    }
    return tree;
}

std::vector<HWND> FindDialogs(DWORD rootProcessId)
{
    const std::set<DWORD> processes = ProcessTree(rootProcessId);
    std::vector<HWND> dialogs;
    EnumContext context{&processes, &dialogs};
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&context));
    return dialogs;
}

std::optional<DialogInfo> ReadDialog(HWND window)
{
    if (!IsWindow(window))
        return std::nullopt;
    DialogInfo info;
    info.window = window;
    GetWindowThreadProcessId(window, &info.processId);
    info.caption = WindowText(window);
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&info));
    return info;
}

// Reads a dialog once its content has settled: a dialog can become visible while its owner is still
// filling it in, and a half-read box would be answered, or reported, for the wrong text.
std::optional<DialogInfo> ReadSettledDialog(HWND window)
{
    // Up to 20 reads 50 ms apart. The dialog counts as settled when two consecutive reads agree on
    // caption, text, visible buttons, combo items and icon presence. If it never settles, the last
    // read is returned.
    constexpr int kMaxReads = 20;
    std::optional<DialogInfo> previous;
    for (int read = 0; read < kMaxReads; ++read)
    {
        Sleep(50);
        std::optional<DialogInfo> current = ReadDialog(window);
        if (!current)
            return std::nullopt;
        if (previous && previous->Describe() == current->Describe() &&
            previous->comboItems == current->comboItems && previous->hasIcon == current->hasIcon)
            return current;
        previous = std::move(current);
    }
    return previous;
}

std::optional<DialogInfo> WaitForDialog(DWORD rootProcessId, DWORD timeoutMs, const std::set<HWND>& seen)
{
    // The loop body runs at least once, so a time-out of 0 still checks the current dialogs.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    do
    {
        for (HWND window : FindDialogs(rootProcessId))
        {
            if (!seen.count(window))
            {
                // The first unseen dialog that can still be read is returned; windows in seen are
                // skipped.
                if (auto info = ReadSettledDialog(window))
                    return info;
            }
        }
        Sleep(20);
    } while (GetTickCount64() < deadline);
    return std::nullopt;
}

bool PressButton(HWND dialog, int buttonId)
{
    const HWND button = GetDlgItem(dialog, buttonId);
    // Acts as a click by posting to the dialog. The result tells only whether the post succeeded,
    // not whether the dialog acted on it.
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != FALSE;
}

void SendEscape(HWND dialog)
{
    PostKey(dialog, VK_ESCAPE);
}

void SendEnter(HWND dialog)
{
    PostKey(dialog, VK_RETURN);
}

void CloseBox(HWND dialog)
{
    // SC_CLOSE acts like the title bar's close button.
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool SelectComboItem(HWND dialog, const std::wstring& item)
{
    HWND combo = FindWindowExW(dialog, nullptr, L"ComboBox", nullptr);
    if (!combo)
        return false;
    DialogInfo info;
    ReadCombo(combo, info);
    const auto found = std::find(info.comboItems.begin(), info.comboItems.end(), item);
    if (found == info.comboItems.end())
        return false;
    const WPARAM index = static_cast<WPARAM>(found - info.comboItems.begin());
    DWORD_PTR result = 0;
    SendMessageTimeoutW(combo, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &result);
    // CB_SETCURSEL does not notify the owner, so CBN_SELCHANGE is sent by hand. Sending it waits
    // until the dialog has handled the change.
    SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(combo), SMTO_ABORTIFHUNG, kTextTimeoutMs, &result);
    return true;
}

Response PressOn(const std::wstring& textPart, int buttonId)
{
    Response response;
    response.matches = [textPart](const DialogInfo& info)
    {
        // An empty textPart matches every dialog.
        return info.text.find(textPart) != std::wstring::npos ||
               info.caption.find(textPart) != std::wstring::npos;
    };
    response.action = Action::Press;
    response.buttonId = buttonId;
    return response;
}

Response AnswerCancelQuestions(std::vector<int> answers, std::function<void()> asking)
{
    Response response;
    // A Yes button excludes the dialog, so dialogs with Yes are not answered by this response.
    response.matches = [](const DialogInfo& info)
    { return info.HasButton(IDCANCEL) && !info.HasButton(IDYES); };
    response.action = Action::Leave;
    // For each answer: press Cancel, wait up to 10 s for another dialog in this process's tree,
    // run asking, then press the answer on it. If no dialog appears, the remaining answers are
    // dropped.
    response.before = [answers = std::move(answers), asking = std::move(asking)](HWND dialog)
    {
        for (const int answer : answers)
        {
            PressButton(dialog, IDCANCEL);
            const auto question = WaitForDialog(GetCurrentProcessId(), 10000, {dialog});
            if (!question)
                return;
            if (asking)
                asking();
            PressButton(question->window, answer);
            // Gives the answered dialog time to close before the next Cancel press.
            Sleep(200);
        }
    };
    return response;
}

DialogWatcher::DialogWatcher(DWORD rootProcessId, std::vector<Response> responses)
    : m_root(rootProcessId), m_responses(std::move(responses)), m_used(m_responses.size(), false),
      m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this] { Watch(); })
{
}

DialogWatcher::~DialogWatcher()
{
    // The thread waits on m_stop, so it must be joined before the handle is closed.
    Stop();
    CloseHandle(m_stop);
}

void DialogWatcher::Stop()
{
    SetEvent(m_stop);
    // Because of the joinable check, a second call, such as the destructor's after an explicit
    // Stop, only sets the event again.
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<DialogInfo> DialogWatcher::Seen() const
{
    // The watcher thread appends while tests read, so a copy is returned under the lock.
    const std::lock_guard lock(m_mutex);
    return m_seen;
}

std::vector<DialogInfo> DialogWatcher::Unexpected() const
{
    const std::lock_guard lock(m_mutex);
    return m_unexpected;
}

void DialogWatcher::Watch()
{
    std::set<HWND> handled;
    // The 25 ms wait is the poll interval. Setting the event ends the loop only after the current
    // dialog is handled, including any before callback with its own waits.
    while (WaitForSingleObject(m_stop, 25) == WAIT_TIMEOUT)
    {
        for (HWND window : FindDialogs(m_root))
        {
            if (handled.count(window))
                continue;
            std::optional<DialogInfo> info = ReadSettledDialog(window);
            if (!info)
                continue;
            // The window is marked handled once read, so each window is answered at most once,
            // even when its response leaves it open.
            handled.insert(window);

            const Response* response = nullptr;
            for (size_t i = 0; i < m_responses.size(); ++i)
            {
                // Responses are tried in list order, and one without a predicate takes any dialog.
                // For example, with two PressOn("Error", IDOK), the first two Error boxes each use
                // one and a third is unexpected.
                if (!m_used[i] && (!m_responses[i].matches || m_responses[i].matches(*info)))
                {
                    m_used[i] = true;
                    response = &m_responses[i];
                    break;
                }
            }
            {
                const std::lock_guard lock(m_mutex);
                m_seen.push_back(*info);
                if (!response)
                    m_unexpected.push_back(*info);
            }
            if (!response)
            {
                // Closing an unmatched box keeps the run from waiting on it.
                CloseBox(window);
                continue;
            }
            if (response->before)
                response->before(window);
            switch (response->action)
            {
            case Action::Press:
                PressButton(window, response->buttonId);
                break;
            case Action::Escape:
                SendEscape(window);
                break;
            case Action::Enter:
                SendEnter(window);
                break;
            case Action::Close:
                CloseBox(window);
                break;
            case Action::Leave:
                break;
            }
        }
    }
}

} // namespace ui
