/*
 * Shows the modal dialog in which the user picks a UI language. OnMessage sends WM_INITDIALOG to
 * OnInitDialog, which sets the localized captions and fills the combo box from SupportedLanguages.
 * Each entry stores its LANGID as item data, so OnSelChange reads the language back from the
 * selected entry into m_language. The caller reads that value through Language() once the dialog
 * ends.
 */
#include "ui/LanguageDialog.h"

#include "logging/Log.h"
#include "resource.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"
#include "ui/SupportedLanguages.h"

namespace
{
constexpr char Category[] = "LanguageDialog";
} // namespace

CLanguageDlg::CLanguageDlg(LANGID language) : ModalDialog(IDD_LANGUAGE), m_language(language) {}

bool CLanguageDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result)
{
    if (message == WM_INITDIALOG)
    {
        OnInitDialog();
        // Returning TRUE lets the system place the default keyboard focus.
        result = TRUE;
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam))
    {
    case IDOK:
        LOG_DEBUG(Category, L"OnOk");
        End(IDOK);
        return true;
    case IDCANCEL:
        LOG_DEBUG(Category, L"OnCancel");
        // Cancel ends the dialog with 0 rather than IDCANCEL, so the caller only needs to test for
        // IDOK.
        End(0);
        return true;
    case IDC_LANGUAGE_LIST:
        // Any other notification from the combo box is left to default handling.
        if (HIWORD(wParam) == CBN_SELCHANGE)
        {
            OnSelChange();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CLanguageDlg::OnInitDialog()
{
    LOG_DEBUG(Category, L"OnInitDialog");
    CenterInWorkArea();
    SetForegroundWindow(Window());
    SetWindowTextW(Window(), LocalizedStringFromResources(MessageSetupTitle).c_str());
    SetDlgItemTextW(Window(), IDC_LANGUAGE_LABEL,
                    LocalizedStringFromResources(MessageSelectLanguage).c_str());
    SetDlgItemTextW(Window(), IDOK, LocalizedStringFromResources(MessageOkButton).c_str());
    SetDlgItemTextW(Window(), IDCANCEL, LocalizedStringFromResources(MessageCancelButton).c_str());
    // The combo box sorts the names; the language travels with each entry as its item data.
    for (const SupportedLanguage& entry : SupportedLanguages())
        AddLanguage(entry.nameMessage, entry.language);
}

void CLanguageDlg::AddLanguage(MessageId nameMessage, LANGID language)
{
    const std::wstring name = LocalizedStringFromResources(nameMessage);
    const LRESULT index = SendDlgItemMessageW(Window(), IDC_LANGUAGE_LIST, CB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(name.c_str()));
    // A negative result from CB_ADDSTRING means the string was not added, so the entry is skipped
    // and no item data is set.
    if (index < 0)
        return;
    SendDlgItemMessageW(Window(), IDC_LANGUAGE_LIST, CB_SETITEMDATA, static_cast<WPARAM>(index), language);
    // The entry whose language equals the initial one is selected; if none matches, nothing is
    // selected and Language() keeps returning the initial value.
    if (language == m_language)
        SendDlgItemMessageW(Window(), IDC_LANGUAGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CLanguageDlg::OnSelChange()
{
    const LRESULT index = SendDlgItemMessageW(Window(), IDC_LANGUAGE_LIST, CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL returns a negative value, and m_language is left unchanged.
    if (index >= 0)
        m_language = static_cast<LANGID>(
            SendDlgItemMessageW(Window(), IDC_LANGUAGE_LIST, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
