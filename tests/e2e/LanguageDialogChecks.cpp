/*
 * Answers the language dialog and checks what a captured one shows against message table `tag`:
 * caption, label, both buttons, the list in order and the preselected entry, each text looked up
 * with TableMessage.
 */
#include "LanguageDialogChecks.h"

#include "MessageTableFiles.h"
#include "SetupHarness.h"

#include <gtest/gtest.h>

namespace e2e
{

ui::Response EnterOnLanguageDialog()
{
    ui::Response response;
    // The language dialog is recognised only by having list entries, so any other dialog with a
    // list would match too.
    response.matches = [](const ui::DialogInfo& info) { return !info.comboItems.empty(); };
    response.action = ui::Action::Enter;
    return response;
}

void ExpectLanguageDialog(const ui::DialogInfo& dialog, const std::wstring& tag,
                          const std::vector<DWORD>& orderedIds, DWORD preselectedId)
{
    SCOPED_TRACE("language dialog in table " + Narrow(tag) + ": " + Narrow(dialog.Describe()));
    EXPECT_EQ(dialog.caption, TableMessage(tag, 215));
    EXPECT_EQ(dialog.text, TableMessage(tag, 246));
    ASSERT_EQ(dialog.buttons.size(), 2u);
    // A button id other than OK or Cancel is reported but does not stop the remaining checks.
    for (const ui::Button& button : dialog.buttons)
    {
        EXPECT_TRUE(button.visible);
        if (button.id == IDOK)
            EXPECT_EQ(button.text, TableMessage(tag, 247));
        else if (button.id == IDCANCEL)
            EXPECT_EQ(button.text, TableMessage(tag, 248));
        else
            ADD_FAILURE() << "unexpected button " << button.id;
    }

    std::vector<std::wstring> expected;
    for (const DWORD id : orderedIds)
        expected.push_back(TableMessage(tag, id));
    EXPECT_EQ(dialog.comboItems, expected);
    // A negative selection fails here, before it is used as an index below.
    ASSERT_GE(dialog.comboSelection, 0);
    ASSERT_LT(static_cast<size_t>(dialog.comboSelection), dialog.comboItems.size());
    EXPECT_EQ(dialog.comboItems[dialog.comboSelection], TableMessage(tag, preselectedId));
}

} // namespace e2e
