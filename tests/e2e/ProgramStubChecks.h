#pragma once
// The program stub that scripts start in these tests: a copy of it under a chosen path in a sandbox,
// and the command lines it recorded there, one per start.

#include "SetupHarness.h"

#include <filesystem>
#include <string>
#include <vector>

namespace e2e
{

// Copies the stub to path (folders created) and returns path.
inline std::wstring PlaceProgramStub(const std::wstring& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(ProgramStubExePath(), path, std::filesystem::copy_options::overwrite_existing);
    return path;
}

// The command lines the stub at path was started with, in order.
inline std::vector<std::wstring> StubStarts(const std::wstring& path)
{
    std::vector<std::wstring> starts;
    const std::wstring text = Widen(ReadFileBytes(path + L".record").value_or(""));
    for (size_t begin = 0, end = 0; (end = text.find(L"\r\n", begin)) != std::wstring::npos; begin = end + 2)
        starts.push_back(text.substr(begin, end - begin));
    return starts;
}

} // namespace e2e
