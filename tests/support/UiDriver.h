#pragma once
// Test-only UI driver: finds the dialogs and message boxes of a process tree, reads their texts and
// buttons, and answers them. Every wait has a bound, so no test ever hangs on a window.

#include <windows.h>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ui
{

struct Button
{
    int id = 0;
    std::wstring text;
    bool visible = false;
};

struct DialogInfo
{
    HWND window = nullptr;
    DWORD processId = 0;
    std::wstring caption;
    std::wstring text; // message text of a message box, else the dialog's static texts joined by LF
    std::vector<Button> buttons;
    std::vector<std::wstring> comboItems; // entries of the first combo box, in display order
    int comboSelection = -1;
    bool hasIcon = false; // a message box showing an icon
    HICON icon = nullptr;

    std::wstring Describe() const;
    bool HasButton(int id) const;
};

// Process ids of root and all its descendants, as the system reports them now.
std::set<DWORD> ProcessTree(DWORD rootProcessId);

// Visible top-level dialogs (#32770) that belong to the process tree of rootProcessId.
std::vector<HWND> FindDialogs(DWORD rootProcessId);
std::optional<DialogInfo> ReadDialog(HWND window);
// The same once two reads in a row agree (at most about a second).
std::optional<DialogInfo> ReadSettledDialog(HWND window);

// Waits at most timeoutMs for a dialog of the tree that is not in `seen`.
std::optional<DialogInfo> WaitForDialog(DWORD rootProcessId, DWORD timeoutMs,
                                        const std::set<HWND>& seen = {});

bool PressButton(HWND dialog, int buttonId);
void SendEscape(HWND dialog);
void SendEnter(HWND dialog);
void CloseBox(HWND dialog);
// Selects the combo-box entry whose text equals `item`, and notifies the dialog as a user would.
bool SelectComboItem(HWND dialog, const std::wstring& item);

enum class Action
{
    Press,  // press `buttonId`
    Escape, // the Esc key
    Enter,  // the Enter key
    Close,  // the close box of the caption
    Leave,  // nothing: the dialog ends by itself (a progress dialog), or `before` did the work
};

struct Response
{
    std::function<bool(const DialogInfo&)> matches; // empty matches any dialog
    Action action = Action::Press;
    int buttonId = IDOK;
    std::function<void(HWND)> before; // optional: e.g. select a combo item first
};

Response PressOn(const std::wstring& textPart, int buttonId);

// For the progress dialog of this process: presses its Cancel button and answers the question that
// follows with each of `answers` in turn; `asking` runs while a question is open.
Response AnswerCancelQuestions(std::vector<int> answers, std::function<void()> asking = {});

// Watches a process tree on its own thread. Each dialog that appears is recorded and answered by the
// first unused response that matches it; a dialog that no response expects is recorded as unexpected
// and closed, so the program goes on and the test fails with its text instead of hanging.
class DialogWatcher
{
  public:
    DialogWatcher(DWORD rootProcessId, std::vector<Response> responses);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    void Stop();
    std::vector<DialogInfo> Seen() const;
    std::vector<DialogInfo> Unexpected() const;

  private:
    void Watch();

    DWORD m_root;
    std::vector<Response> m_responses;
    std::vector<bool> m_used;
    mutable std::mutex m_mutex;
    std::vector<DialogInfo> m_seen;
    std::vector<DialogInfo> m_unexpected;
    HANDLE m_stop;
    std::thread m_thread;
};

} // namespace ui
