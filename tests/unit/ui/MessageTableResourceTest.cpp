/*
 * Reads message 215 straight from the test program's own message table in language 0x409, lets
 * FormatMessageW allocate the buffer that LocalFree releases, and checks the caption text.
 */
#include <windows.h>

#include <gtest/gtest.h>

TEST(Smoke, MessageTableHoldsEnglishCaption)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        GetModuleHandleW(nullptr), 215, 0x409, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    ASSERT_GT(length, 0u);
    EXPECT_STREQ(text, L"Solmar Setup");
    LocalFree(text);
}
