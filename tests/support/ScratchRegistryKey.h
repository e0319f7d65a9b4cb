/*
 * Wraps one registry key below HKEY_CURRENT_USER for a test. The constructor deletes any tree left
 * at the path and creates the key empty, the setters write values through the open handle, and the
 * destructor closes that handle before deleting the tree and then its direct parent.
 */
#pragma once
// A scratch registry key below HKEY_CURRENT_USER for one test: created empty, deleted with its subkeys.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

class ScratchRegistryKey
{
  public:
    // keyPath is relative to HKEY_CURRENT_USER, e.g. Software\PavexTests\Something.
    explicit ScratchRegistryKey(std::wstring keyPath) : m_path(std::move(keyPath))
    {
        // Clears what an earlier run left, so the test starts from an empty key; the result is
        // ignored, so a missing key changes nothing.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, m_key.Put(), nullptr),
                  ERROR_SUCCESS);
    }
    ScratchRegistryKey(const ScratchRegistryKey&) = delete;
    ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;
    ~ScratchRegistryKey()
    {
        // Closed before the delete, so no handle of this object still refers to the key once it is
        // gone.
        m_key.Reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        // The shared parent goes too once no other scratch key is left in it (fails harmlessly otherwise).
        const std::size_t parentEnd = m_path.rfind(L'\\');
        if (parentEnd != std::wstring::npos)
            RegDeleteKeyW(HKEY_CURRENT_USER, m_path.substr(0, parentEnd).c_str());
    }

    const std::wstring& Path() const { return m_path; }
    HKEY Key() const { return m_key.Get(); }

    void SetBytes(const std::wstring& name, DWORD type, const void* data, DWORD bytes) const
    {
        ASSERT_EQ(RegSetValueExW(m_key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
    }
    void SetString(const std::wstring& name, const std::wstring& value, DWORD type = REG_SZ) const
    {
        // The byte count includes the terminating null: "5" is stored as (1 + 1) * 2 = 4 bytes.
        SetBytes(name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    void SetDword(const std::wstring& name, DWORD value) const
    {
        SetBytes(name, REG_DWORD, &value, sizeof(value));
    }
    void CreateSubkey(const std::wstring& name) const
    {
        UniqueRegKey subkey;
        ASSERT_EQ(RegCreateKeyExW(m_key.Get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, subkey.Put(), nullptr),
                  ERROR_SUCCESS);
    }

  private:
    std::wstring m_path;
    UniqueRegKey m_key;
};
