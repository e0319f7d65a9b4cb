// A setup program is often started from a Downloads folder, where anyone may have left a DLL named like
// a system one. The program must never load such a DLL: not at start, not for its dialogs, message
// boxes or log columns. Wine loads its own built-ins first; the test's overrides make it search the
// program's folder first, as Windows does for DLLs that are not Known DLLs. Wine takes the overrides of
// a process started by another Windows process from the registry (per program), not from the
// environment block it is given.
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{

const std::vector<std::wstring> kPlantedNames = {L"msi.dll", L"crypt32.dll", L"comctl32.dll", L"psapi.dll"};
constexpr wchar_t kColumnsKey[] = L"Software\\Pavex4\\Logging\\PavexSetup.exe\\Columns";

// Wine's DLL overrides for the programs of one file name: the planted names native first, for as long
// as the object lives.
class NativeFirstOverrides
{
  public:
    explicit NativeFirstOverrides(const std::wstring& programName)
        : m_key(L"Software\\Wine\\AppDefaults\\" + programName)
    {
        for (const std::wstring& dll : kPlantedNames)
            e2e::SetUserString(m_key + L"\\DllOverrides", dll.substr(0, dll.size() - 4), L"native,builtin");
    }
    ~NativeFirstOverrides() { e2e::DeleteUserKey(m_key); }
    NativeFirstOverrides(const NativeFirstOverrides&) = delete;
    NativeFirstOverrides& operator=(const NativeFirstOverrides&) = delete;

  private:
    std::wstring m_key;
};

std::wstring MarkerOf(const e2e::Sandbox& sandbox, const std::wstring& dll)
{
    return sandbox.Folder() + dll + L".loaded";
}

std::vector<std::wstring> LoadedPlantedDlls(const e2e::Sandbox& sandbox)
{
    std::vector<std::wstring> loaded;
    for (const std::wstring& dll : kPlantedNames)
    {
        if (std::filesystem::exists(MarkerOf(sandbox, dll)))
            loaded.push_back(dll);
    }
    return loaded;
}

TEST(DllPlanting, NoDllPlantedBesideTheProgramIsEverLoaded)
{
    e2e::Sandbox sandbox(L"DllPlanting");
    for (const std::wstring& dll : kPlantedNames)
        std::filesystem::copy_file(e2e::PlantedDllPath(), sandbox.Folder() + dll);
    // The MemUsage column makes the logging library load psapi.dll while the program runs.
    e2e::SetUserString(kColumnsKey, L"1", L"DateTime");
    e2e::SetUserString(kColumnsKey, L"2", L"MemUsage");
    e2e::SetUserString(kColumnsKey, L"3", L"Message");
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", {L"alert|message=Planted DLLs stay unused"});

    const NativeFirstOverrides probeOverrides(L"Probe.exe");
    const NativeFirstOverrides programOverrides(L"PavexSetup.exe");
    e2e::RunOptions options;

    // Control: under these overrides a program that loads the same names the default way gets the
    // planted copies beside it.
    const std::wstring probe = sandbox.Folder() + L"Probe.exe";
    std::filesystem::copy_file(e2e::LoadLibraryProbeExePath(), probe);
    std::wstring probeCommand = L"\"" + probe + L"\"";
    for (const std::wstring& dll : kPlantedNames)
        probeCommand += L" " + dll;
    const e2e::RunResult probed = e2e::RunProgram(probeCommand, options);
    ASSERT_TRUE(e2e::EndedWith(probed, 0));
    ASSERT_EQ(LoadedPlantedDlls(sandbox), kPlantedNames);
    for (const std::wstring& dll : kPlantedNames)
        std::filesystem::remove(MarkerOf(sandbox, dll));

    // A first run: the language dialog and a message box are shown, and every entry logs its memory use.
    ui::Response language;
    language.matches = [](const ui::DialogInfo& dialog) { return dialog.comboItems.size() == 8; };
    language.buttonId = IDOK;
    options.responses = {language, ui::PressOn(L"Planted DLLs stay unused", IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 0));
    EXPECT_EQ(result.dialogs.size(), 2u);
    EXPECT_EQ(LoadedPlantedDlls(sandbox), std::vector<std::wstring>{});
    // psapi.dll was loaded all the same, from System32: the memory column shows a size.
    const std::string log = sandbox.ReadLog();
    EXPECT_TRUE(std::regex_search(log, std::regex("\t[0-9]+K\tTerminating module, return code 0\\."))) << log;
}

} // namespace
