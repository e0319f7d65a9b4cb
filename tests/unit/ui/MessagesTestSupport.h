#pragma once
// Helpers shared by the message tests: the UI language for one test, the test module with its own tables.

#include "platform/UniqueHandle.h"
#include "ui/UiLanguage.h"

#include <windows.h>

#include <string>

// Sets the process-wide UI language for the lifetime of the object.
class ScopedUiLanguage
{
  public:
    explicit ScopedUiLanguage(LANGID language) : m_previous(UiLanguage()) { SetUiLanguage(language); }
    ~ScopedUiLanguage() { SetUiLanguage(m_previous); }
    ScopedUiLanguage(const ScopedUiLanguage&) = delete;
    ScopedUiLanguage& operator=(const ScopedUiLanguage&) = delete;

  private:
    LANGID m_previous;
};

// MessagesFixture.dll, built beside the test program.
inline UniqueModule LoadMessagesFixture()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L'\\') + 1);
    return UniqueModule(LoadLibraryW((folder + L"MessagesFixture.dll").c_str()));
}

constexpr LANGID English = 1033;
constexpr LANGID Spanish = 1034;
constexpr LANGID German = 1031;
constexpr LANGID French = 1036;
constexpr LANGID PortugueseBrazil = 1046;
constexpr LANGID Korean = 1042;
constexpr LANGID ChineseSimplified = 2052;
constexpr LANGID ChineseTraditional = 31748;
