#pragma once
// The language dialog as a test meets it: how to find and answer it, and what it must show.

#include "UiDriver.h"

#include <windows.h>

#include <string>
#include <vector>

namespace e2e
{

// Answers the language dialog (the dialog with a list) with Enter; change action or before as needed.
ui::Response EnterOnLanguageDialog();

// The dialog speaks the table `tag` (caption 215, label 246, OK 247, Cancel 248), lists the eight
// languages in `orderedIds` order (their names in that table) and has `preselectedId` selected.
void ExpectLanguageDialog(const ui::DialogInfo& dialog, const std::wstring& tag,
                          const std::vector<DWORD>& orderedIds, DWORD preselectedId);

} // namespace e2e
