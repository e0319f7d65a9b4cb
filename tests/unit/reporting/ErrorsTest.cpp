/*
 * Checks the helpers that turn failed results into _com_error exceptions, and the text made from
 * those errors. The CHECK_ macros and ThrowError raise a _com_error carrying an HRESULT, which
 * RaisedCode catches and reads back. FormatSystemMessage, IssuedErrorText and ComErrorMessage turn
 * codes into message text. DescribeException and DescribeComError build one-line descriptions, and
 * DescribeComError adds the description, source and interface from COM error information. The
 * tests that need that information run in a fixture that starts COM before each test and stops it
 * after.
 */
#include "reporting/Errors.h"

#include <windows.h>

#include <comdef.h>
#include <gtest/gtest.h>
#include <oleauto.h>

#include <string>

namespace
{
// Runs raise and gives back the HRESULT of the _com_error it throws. If nothing is thrown, it
// records a failure and returns S_OK, so a test expecting code 0 still fails through that recorded
// failure.
HRESULT RaisedCode(void (*raise)())
{
    try
    {
        raise();
    }
    catch (const _com_error& error)
    {
        return error.Error();
    }
    ADD_FAILURE() << "nothing raised";
    return S_OK;
}

TEST(RaisingHelpers, DoNothingOnSuccess)
{
    EXPECT_NO_THROW(CHECK_BOOL(true));
    EXPECT_NO_THROW(CHECK_HRESULT(S_OK));
    // S_FALSE is a success code, so even the error-information form lets it through.
    EXPECT_NO_THROW(CHECK_HRESULT(S_FALSE));
    EXPECT_NO_THROW(CHECK_HRESULT_WITH_ERROR_INFO(S_FALSE));
    EXPECT_NO_THROW(CHECK_LAST_ERROR(true));
}

TEST(RaisingHelpers, RaiseTheirCodeAndStopTheCaller)
{
    // This is static because a lambda that converts to a plain function pointer cannot capture. It
    // stays false only if CHECK_BOOL leaves the lambda before the next line.
    static bool reachedAfter = false;
    EXPECT_EQ(RaisedCode(
                  []
                  {
                      CHECK_BOOL(false);
                      reachedAfter = true;
                  }),
              E_FAIL);
    EXPECT_EQ(RaisedCode([] { CHECK_HRESULT(E_ACCESSDENIED); }), E_ACCESSDENIED);
    EXPECT_EQ(RaisedCode([] { ThrowError(E_OUTOFMEMORY, "here.cpp", 1); }), E_OUTOFMEMORY);
    EXPECT_FALSE(reachedAfter);
}

TEST(RaisingHelpers, CheckLastErrorConvertsTheThreadsLastError)
{
    EXPECT_EQ(RaisedCode(
                  []
                  {
                      ::SetLastError(ERROR_FILE_NOT_FOUND);
                      // Error 2 becomes 0x80070000 | 2 = 0x80070002.
                      CHECK_LAST_ERROR(false);
                  }),
              static_cast<HRESULT>(0x80070002));
    EXPECT_EQ(RaisedCode(
                  []
                  {
                      ::SetLastError(0);
                      // Even with no last error set, the macro raises, and the exception carries
                      // code 0.
                      CHECK_LAST_ERROR(false);
                  }),
              0);
    // A message with an insert (%1) is logged without reading any argument.
    EXPECT_EQ(RaisedCode(
                  []
                  {
                      ::SetLastError(107);
                      // 107 is 0x6B, so the code becomes 0x8007006B.
                      CHECK_LAST_ERROR(false);
                  }),
              static_cast<HRESULT>(0x8007006B));
}

TEST(RaisingHelpers, HResultFromWin32Error)
{
    EXPECT_EQ(HRESULT_FROM_WIN32(0), 0);
    EXPECT_EQ(HRESULT_FROM_WIN32(5), static_cast<HRESULT>(0x80070005));
    // Only the low 16 bits are kept: 0x12345 becomes 0x2345 under facility 7, giving 0x80072345.
    // Zero stays zero.
    EXPECT_EQ(HRESULT_FROM_WIN32(0x12345), static_cast<HRESULT>(0x80072345));
    // Values that are negative as signed numbers are HRESULTs already.
    EXPECT_EQ(HRESULT_FROM_WIN32(0x80004005), static_cast<HRESULT>(0x80004005));
}

TEST(SystemMessages, FormatSystemMessageKeepsTheLineBreakAndInserts)
{
    // With language 0 the system chooses the language, and the text keeps its final line break.
    const std::wstring text = FormatSystemMessage(ERROR_FILE_NOT_FOUND, nullptr, 0);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), L'\n');
    const std::wstring withInsert = FormatSystemMessage(107, nullptr, 0);
    // The %1 insert is left in the text as it is, not filled in.
    EXPECT_NE(withInsert.find(L"%1"), std::wstring::npos) << testing::PrintToString(withInsert);
    // A code with no system message gives an empty string.
    EXPECT_EQ(FormatSystemMessage(0xA0001234, nullptr, 0), L"");
}

TEST(SystemMessages, FormatSystemMessageReadsAModulesTable)
{
    // With a module handle, the text comes from that module's message table, here the test
    // program's own, in language 0x409. An id missing from the table gives an empty string.
    EXPECT_EQ(FormatSystemMessage(215, ::GetModuleHandleW(nullptr), 0x409), L"Solmar Setup");
    EXPECT_EQ(FormatSystemMessage(9999, ::GetModuleHandleW(nullptr), 0x409), L"");
}

TEST(SystemMessages, IssuedErrorTextDropsTheLineBreakOrNamesTheCode)
{
    // The expected text is the system message in language 0x400, with any trailing CR and LF
    // removed.
    std::wstring expected = FormatSystemMessage(ERROR_FILE_NOT_FOUND, nullptr, 0x400);
    while (!expected.empty() && (expected.back() == L'\n' || expected.back() == L'\r'))
        expected.pop_back();
    EXPECT_EQ(IssuedErrorText(ERROR_FILE_NOT_FOUND), expected);
    // A code with no message is named in lower-case hex, unlike in ComErrorMessage below.
    EXPECT_EQ(IssuedErrorText(static_cast<HRESULT>(0xA0001234)), L"Unknown error 0xa0001234");
    EXPECT_EQ(IssuedErrorText(static_cast<HRESULT>(0xA000ABCD)), L"Unknown error 0xa000abcd");
}

TEST(SystemMessages, ComErrorMessageFallbacks)
{
    // Codes from 0x80040200 up are numbered from that base: 0x80040201 is #1, and 0x8004FFFF is
    // 0xFDFF above it, #65023. Other codes with no message are named in upper-case hex.
    EXPECT_EQ(ComErrorMessage(static_cast<HRESULT>(0x80040201)), L"IDispatch error #1");
    EXPECT_EQ(ComErrorMessage(static_cast<HRESULT>(0x8004FFFF)), L"IDispatch error #65023");
    EXPECT_EQ(ComErrorMessage(static_cast<HRESULT>(0xA0001234)), L"Unknown error 0xA0001234");
}

TEST(DescribeException, NamesTheMessageAndThePlace)
{
    EXPECT_EQ(DescribeException("bad allocation", "WinUtil.cpp", 42),
              L"Exception: bad allocation [WinUtil.cpp(42)]");
    // Without a file, the bracketed place is left out.
    EXPECT_EQ(DescribeException("Structured Exception", nullptr, 42), L"Exception: Structured Exception");
    // The message is read as UTF-8: the bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(DescribeException("caf\xC3\xA9", nullptr, 0), L"Exception: caf\x00E9");
}

// ComErrorMessage text with any trailing CR and LF removed, as the descriptions expect.
std::wstring MessageOf(HRESULT code)
{
    std::wstring text = ComErrorMessage(code);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

TEST(DescribeComError, WithoutErrorInformationShowsTheSystemMessage)
{
    const _com_error error(static_cast<HRESULT>(0x80070002));
    EXPECT_EQ(DescribeComError(error, nullptr, 0), L"Exception 0x80070002: " + MessageOf(0x80070002));
    // The place follows the message with no space between them.
    EXPECT_EQ(DescribeComError(error, "WinUtil.cpp", 7),
              L"Exception 0x80070002: " + MessageOf(0x80070002) + L"[WinUtil.cpp(7)]");
}

// Error information as a COM call leaves it for its caller.
class ErrorInformation : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr))); }
    void TearDown() override { ::CoUninitialize(); }

    // Builds error information with the given description, source and interface GUID. After the
    // ICreateErrorInfo reference is released, the caller holds the one reference that is left.
    static IErrorInfo* Make(const wchar_t* description, const wchar_t* source, const GUID& guid)
    {
        ICreateErrorInfo* create = nullptr;
        EXPECT_EQ(::CreateErrorInfo(&create), S_OK);
        create->SetDescription(const_cast<LPOLESTR>(description));
        create->SetSource(const_cast<LPOLESTR>(source));
        create->SetGUID(guid);
        IErrorInfo* info = nullptr;
        create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
        create->Release();
        return info;
    }
};

TEST_F(ErrorInformation, CheckHResultWithErrorInfoCarriesTheThreadsErrorInformation)
{
    IErrorInfo* info = Make(L"Bad thing\r\n", L"PavexNoSuchSource", IID_IUnknown);
    // SetErrorInfo keeps its own reference to info, so ours is released straight after, and the
    // macro then picks the information up from the thread.
    ASSERT_EQ(::SetErrorInfo(0, info), S_OK);
    info->Release();
    try
    {
        CHECK_HRESULT_WITH_ERROR_INFO(E_FAIL);
        FAIL() << "nothing raised";
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(error.Error(), E_FAIL);
        // The description's trailing CR LF is dropped. The source is shown by name because no key
        // of that name exists, and the GUID is shown as its interface name.
        EXPECT_EQ(DescribeComError(error, nullptr, 0),
                  L"Exception 0x80004005: Bad thing (Source: PavexNoSuchSource; Interface: IUnknown)");
    }
}

TEST_F(ErrorInformation, EmptyDescriptionFallsBackToTheMessage)
{
    // The false argument hands Make's single reference to the _com_error without adding another.
    const _com_error error(E_FAIL, Make(L"", L"", GUID{}), false);
    // An empty description is replaced by the system message, and the zero GUID and empty source
    // add no brackets.
    EXPECT_EQ(DescribeComError(error, nullptr, 0), L"Exception 0x80004005: " + MessageOf(E_FAIL));
}

TEST_F(ErrorInformation, InterfaceAloneIsBracketed)
{
    const _com_error error(E_FAIL, Make(L"Oops", L"", IID_IUnknown), false);
    // With an empty source, only the interface goes inside the brackets.
    EXPECT_EQ(DescribeComError(error, "a.cpp", 3),
              L"Exception 0x80004005: Oops (Interface: IUnknown)[a.cpp(3)]");
}

// Writes a scratch key straight under HKEY_CLASSES_ROOT (per-user classes are not merged in everywhere).
TEST_F(ErrorInformation, SourceWithAClassesRootKeyShowsItsDefaultValue)
{
    // The process id keeps this key name apart from those of other runs.
    const std::wstring name = L"PavexTestSource" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring value = L"Pavex test source";
    ASSERT_EQ(::RegSetValueW(HKEY_CLASSES_ROOT, name.c_str(), REG_SZ, value.c_str(),
                             static_cast<DWORD>(value.size() * sizeof(wchar_t))),
              ERROR_SUCCESS)
        << "HKEY_CLASSES_ROOT is not writable";
    const _com_error error(E_FAIL, Make(L"Oops", name.c_str(), GUID{}), false);
    const std::wstring text = DescribeComError(error, nullptr, 0);
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, name.c_str());
    // The source is shown by its key's default value, not by its name. The key was deleted before
    // this check, so a failure leaves nothing behind.
    EXPECT_EQ(text, L"Exception 0x80004005: Oops (Source: Pavex test source)");
}
} // namespace
