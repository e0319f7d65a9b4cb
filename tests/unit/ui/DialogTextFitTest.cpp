// The dialogs of the program's resources with the texts of every supported language: no control's text
// is cut at the system's DPI. ctest runs this program at 96 DPI and, through DialogTextFitAtDpi.cmake,
// with Wine's LogPixels at 144 and 192.
#include "resource.h"
#include "ui/DownloadProgress.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"
#include "ui/SupportedLanguages.h"
#include "ui/UiLanguage.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Space a push button keeps around its text (the frame and the focus rectangle), in pixels at 96 DPI.
constexpr int ButtonMargin = 8;

// One control of a dialog: its control ID and the text the program would put into it.
struct ControlText
{
    int id;
    std::wstring text;
};

// `dialog` is a resource ID, passed through MAKEINTRESOURCEW; an empty `comboItems` skips the
// combo box check for that dialog.
struct DialogTexts
{
    int dialog;
    std::vector<ControlText> controls;
    std::vector<std::wstring> comboItems; // of the dialog's combo box
};

// Returning FALSE for every message leaves it all to the default dialog handling; the test only
// creates, measures and destroys the dialogs.
INT_PTR CALLBACK IdleProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Registers the progress bar class through InitCommonControlsEx, looked up at run time, so that
// dialog templates using that class can be created. The static lambda runs once per process and
// its result is kept, so a failed registration fails every later call as well.
void RegisterCommonControls()
{
    static const bool registered = []
    {
        const HMODULE library = LoadLibraryW(L"comctl32.dll");
        const auto initialize = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        return initialize != nullptr && initialize(&classes) != FALSE;
    }();
    ASSERT_TRUE(registered);
}

// The texts the program puts into its dialogs, in the current UI language.
std::vector<DialogTexts> ProgramTexts()
{
    // The names come from the current UI language, so each run measures every supported language's
    // name as that language spells it.
    std::vector<std::wstring> languageNames;
    for (const SupportedLanguage& language : SupportedLanguages())
        languageNames.push_back(LocalizedStringFromResources(language.nameMessage));
    std::wstring fileLine = LocalizedStringFromResources(MessageDownloadingFile);
    // "%FILENAME%" is 10 characters long, so the replace removes exactly the placeholder; only its
    // first occurrence is filled, and a translation without it is measured as it stands.
    const size_t placeholder = fileLine.find(L"%FILENAME%");
    if (placeholder != std::wstring::npos)
        fileLine.replace(placeholder, 10, L"Solmar");
    // With 1888 and 2048 MiB, the size line shows the four-digit figures "1888" and "2048".
    const std::uint64_t MiB = 1048576;
    return {
        {IDD_LANGUAGE,
         {{IDC_LANGUAGE_LABEL, LocalizedStringFromResources(MessageSelectLanguage)},
          {IDOK, LocalizedStringFromResources(MessageOkButton)},
          {IDCANCEL, LocalizedStringFromResources(MessageCancelButton)}},
         languageNames},
        {IDD_PROGRESS,
         {{IDC_PROGRESS_TITLE, LocalizedStringFromResources(MessageDownloadWait)},
          {IDC_PROGRESS_FILE, fileLine},
          {IDC_PROGRESS_SIZE,
           DownloadSizeText(LocalizedStringFromResources(MessageDownloadSize), 1888 * MiB, 2048 * MiB)},
          {IDCANCEL, LocalizedStringFromResources(MessageCancelButton)}},
         {}},
    };
}

// Pairs GetDC with ReleaseDC on the same window, so Misfit releases the DC on both of its return
// paths.
struct DeviceContext
{
    HWND window;
    HDC dc;
    explicit DeviceContext(HWND control) : window(control), dc(GetDC(control)) {}
    ~DeviceContext() { ReleaseDC(window, dc); }
};

// What does not fit, or empty.
std::string Misfit(HWND control, const std::wstring& text, bool button, int reserved)
{
    // A client rectangle starts at 0,0, so `right` and `bottom` are the control's usable width and
    // height.
    RECT client{};
    GetClientRect(control, &client);
    const DeviceContext context(control);
    // Measures with the font the control draws with; the old font is put back before the DC is
    // released.
    const HGDIOBJ previous =
        SelectObject(context.dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    // Wrapping static text is measured at the client width with word breaks, so only its height
    // can overflow; buttons, end-ellipsis statics and combo items are measured on one line, so
    // their width decides.
    const bool wraps = !button && (style & SS_ENDELLIPSIS) == 0 && reserved == 0;
    // With DT_CALCRECT, a word-breaking measure keeps this width and sets `bottom`, and a
    // single-line measure sets `right` to the text's width.
    RECT needed{0, 0, client.right - reserved, 0};
    DrawTextW(context.dc, text.c_str(), -1, &needed, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(context.dc, previous);
    const UINT dpi = GetDpiForWindow(control);
    // The 8-pixel button margin scales with the control's DPI: 12 at 144 DPI and 16 at 192.
    const int margin = button ? MulDiv(ButtonMargin, static_cast<int>(dpi), 96) : 0;
    // Adds the reserved part back, so the sum is compared with the full client width: a 170-pixel
    // item plus 21 reserved needs 191, which fits in a 200-pixel box.
    const int width = needed.right + margin + reserved;
    // Both width and height must fit; the empty result is what the test expects for a fit.
    if (width <= client.right && needed.bottom <= client.bottom)
        return {};
    std::string misfit = testing::PrintToString(text);
    misfit += " needs " + std::to_string(width) + "x" + std::to_string(needed.bottom);
    misfit +=
        " pixels, the control has " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
    return misfit;
}

class DialogTextFit : public testing::TestWithParam<SupportedLanguage>
{
  protected:
    static void SetUpTestSuite()
    {
        // Set once for the whole suite, before any dialog is created, so dialogs are laid out at
        // the real DPI and GetDpiForWindow reports it rather than 96.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    // Runs even after a failed assertion, so the language of one parameter never carries into
    // later tests.
    void TearDown() override { SetUiLanguage(EnglishLanguage); }
};

TEST(DialogTextFitSetting, RunsAtTheDpiItWasGiven)
{
    // When the variable is unset, 96 is expected; text that isn't a number reads as 0 through
    // atoi, and the check then fails.
    const char* expected = std::getenv("PAVEX_TEST_DPI");
    const UINT wanted = expected != nullptr ? static_cast<UINT>(std::atoi(expected)) : 96;
    EXPECT_EQ(GetDpiForSystem(), wanted) << "Wine did not take the LogPixels value of this run";
}

TEST_P(DialogTextFit, NoControlTextIsCut)
{
    RegisterCommonControls();
    // Must come before ProgramTexts, which builds its texts in whatever UI language is current.
    SetUiLanguage(GetParam().language);
    for (const DialogTexts& dialog : ProgramTexts())
    {
        // Created from this executable's resources with no owner and never shown; it is only
        // measured.
        const HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog.dialog),
                                               nullptr, IdleProc, 0);
        ASSERT_NE(window, nullptr) << "dialog " << dialog.dialog;
        for (const ControlText& control : dialog.controls)
        {
            const HWND item = GetDlgItem(window, control.id);
            ASSERT_NE(item, nullptr);
            // Sixteen characters are enough to compare with "Button"; a longer class name is cut
            // short, but then it differs from "Button" anyway.
            wchar_t className[16] = {};
            GetClassNameW(item, className, 16);
            const bool button = std::wstring(className) == L"Button";
            EXPECT_EQ(Misfit(item, control.text, button, 0), "")
                << "dialog " << dialog.dialog << ", control " << control.id << " at " << GetDpiForSystem()
                << " DPI";
        }
        // Only the language dialog lists combo items, so this lookup is made on that dialog alone.
        if (!dialog.comboItems.empty())
        {
            const HWND combo = GetDlgItem(window, IDC_LANGUAGE_LIST);
            // The drop-down button takes the right end of the box.
            const int reserved = GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(combo)) +
                                 2 * GetSystemMetricsForDpi(SM_CXEDGE, GetDpiForWindow(combo));
            for (const std::wstring& item : dialog.comboItems)
                EXPECT_EQ(Misfit(combo, item, false, reserved), "")
                    << "language list at " << GetDpiForSystem() << " DPI";
        }
        // Each dialog is destroyed before the next one is created.
        DestroyWindow(window);
    }
}

// Test names may hold only letters, digits and underscores, so every other character of the
// language tag becomes '_': "pt-br" gives "pt_br".
INSTANTIATE_TEST_SUITE_P(Languages, DialogTextFit,
                         testing::ValuesIn(SupportedLanguages().begin(), SupportedLanguages().end()),
                         [](const testing::TestParamInfo<SupportedLanguage>& info)
                         {
                             std::string name(info.param.tag.begin(), info.param.tag.end());
                             for (char& character : name)
                                 character =
                                     std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
                             return name;
                         });
} // namespace
