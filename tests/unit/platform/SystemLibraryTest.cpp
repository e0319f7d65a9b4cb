// A DLL named msi.dll is planted beside these programs, and the tests run with msi=n,b in
// WINEDLLOVERRIDES so that Wine, like Windows, would take it from the program's folder first.
#include "platform/SystemLibrary.h"
#include "system/MsiLibrary.h"

#include "DllSearchProbe.h"

#include <comdef.h>

#include <gtest/gtest.h>

namespace
{
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// The file the planted DLL leaves when a process loads it.
std::wstring MarkerOf(const wchar_t* dllName, DWORD processId)
{
    return ProgramFolder() + dllName + L"-" + std::to_wstring(processId) + L".loaded";
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct ProbeRun
{
    DWORD exitCode = 0xFFFFFFFF;
    DWORD processId = 0;
};

// Runs DllSearchProbe.exe in the given mode and waits for it (bounded).
ProbeRun RunProbe(const wchar_t* mode)
{
    const std::wstring program = ProgramFolder() + L"DllSearchProbe.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + mode;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION information = {};
    ProbeRun run;
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &information))
    {
        ADD_FAILURE() << "CreateProcessW failed: " << ::GetLastError();
        return run;
    }
    const UniqueHandle process(information.hProcess);
    const UniqueHandle thread(information.hThread);
    run.processId = information.dwProcessId;
    if (::WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0)
    {
        ::TerminateProcess(process.Get(), 1);
        ADD_FAILURE() << "the probe did not finish";
        return run;
    }
    ::GetExitCodeProcess(process.Get(), &run.exitCode);
    return run;
}

TEST(SystemLibrary, DefaultSearchWouldLoadThePlantedDll)
{
    // Shows the planted DLL is in reach: without it the other tests would prove nothing.
    const ProbeRun run = RunProbe(L"default");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ProbePlanted)) << "is WINEDLLOVERRIDES=msi=n,b set?";
    const std::wstring marker = MarkerOf(L"msi.dll", run.processId);
    EXPECT_TRUE(Exists(marker));
    ::DeleteFileW(marker.c_str());
}

TEST(SystemLibrary, LoaderTakesMsiFromTheSystemFolder)
{
    const UniqueModule module = LoadSystemLibrary(L"msi.dll");
    ASSERT_TRUE(module);
    EXPECT_TRUE(IsInSystemFolder(module.Get()));
    EXPECT_EQ(GetProcedure<int (*)()>(module.Get(), "PlantedLibraryMarker"), nullptr);
    EXPECT_NE(GetProcedure<decltype(&::MsiSetInternalUI)>(module.Get(), "MsiSetInternalUI"), nullptr);
    EXPECT_FALSE(Exists(MarkerOf(L"msi.dll", ::GetCurrentProcessId())));

    const ProbeRun run = RunProbe(L"loader");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ProbeSystem));
    EXPECT_FALSE(Exists(MarkerOf(L"msi.dll", run.processId)));
}

TEST(SystemLibrary, RestrictedProcessSearchSkipsTheProgramFolder)
{
    const ProbeRun run = RunProbe(L"restricted");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(ProbeSystem));
    EXPECT_FALSE(Exists(MarkerOf(L"msi.dll", run.processId)));
}

TEST(SystemLibrary, DllOnlyBesideTheProgramIsNotFound)
{
    // No Wine override plays a part here: the default search finds any DLL in the program's folder.
    {
        const UniqueModule module = LoadSystemLibrary(L"pavexplanted.dll");
        EXPECT_FALSE(module);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    {
        const UniqueModule naive(::LoadLibraryW(L"pavexplanted.dll"));
        ASSERT_TRUE(naive);
        EXPECT_NE(GetProcedure<int (*)()>(naive.Get(), "PlantedLibraryMarker"), nullptr);
    }
    ::DeleteFileW(MarkerOf(L"pavexplanted.dll", ::GetCurrentProcessId()).c_str());
}

TEST(MsiLibrary, MissingFunctionRaises)
{
    EXPECT_NE(MsiProcedureAddress("MsiSetInternalUI"), nullptr);
    EXPECT_THROW(MsiProcedureAddress("MsiNoSuchFunction"), _com_error);
}
} // namespace
