/*
 * Fixture that, before each test, sets PAVEX_REGISTRY_TEST_DIR and fills a fresh scratch key under
 * HKEY_CURRENT_USER with fixed values; TearDown clears the variable, and the key goes when m_key
 * is destroyed.
 */
#pragma once
// The scratch key that the registry tests read, with one value of each kind they compare.

#include "support/ScratchRegistryKey.h"

#include <string>

inline const std::wstring RegistryTestSubkey = L"Software\\PavexTests\\RegistryCheck";
inline const std::wstring RegistryTestPath = L"HKCU\\" + RegistryTestSubkey;
inline constexpr wchar_t ExpandVariable[] = L"PAVEX_REGISTRY_TEST_DIR";

class RegistryTestKey : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(ExpandVariable, L"C:\\pavex");
        m_key.SetString(L"", L"default text");
        m_key.SetDword(L"Number", 5);
        m_key.SetDword(L"Largest", 0xFFFFFFFF);
        m_key.SetString(L"NumberText", L"5");
        m_key.SetString(L"Version", L"10.0.1");
        m_key.SetString(L"Text", L"beta");
        m_key.SetString(L"Empty", L"");
        // Stored unexpanded, so a reader that expands it gets C:\pavex\bin only while SetUp's
        // variable is set.
        m_key.SetString(L"Expand", L"%PAVEX_REGISTRY_TEST_DIR%\\bin", REG_EXPAND_SZ);
        m_key.CreateSubkey(L"NoDefault");
    }
    void TearDown() override { SetEnvironmentVariableW(ExpandVariable, nullptr); }

    ScratchRegistryKey m_key{RegistryTestSubkey};
};
