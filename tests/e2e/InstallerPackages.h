#pragma once
// The Windows Installer test packages (tests/e2e/packages), a guard that removes an installed test
// product however a test ends, and the German transform the tests embed into a copy of a package.

#include <windows.h>

#include <string>

namespace e2e
{

// PavexTestSeven 7.52.123 (seven.msi, seven-signed.msi; seven-reboot.msi schedules a reboot: 3010;
// seven-fails.msi fails with 1603 and installs nothing) and PavexTestOne 1.255.0 (one.msi).
inline constexpr wchar_t kSevenProductCode[] = L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000701}";
inline constexpr wchar_t kSevenUpgradeCode[] = L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}";
inline constexpr wchar_t kOneProductCode[] = L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000101}";
inline constexpr wchar_t kOneUpgradeCode[] = L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000102}";
// An upgrade code no package has.
inline constexpr wchar_t kUnknownUpgradeCode[] = L"{7A3E52B1-6C0D-4E8F-9A21-5B7C00000999}";

// The values each package writes below HKEY_CURRENT_USER.
inline constexpr wchar_t kSevenKey[] = L"Software\\PavexTests\\PavexTestSeven";
inline constexpr wchar_t kOneKey[] = L"Software\\PavexTests\\PavexTestOne";

// The built package of that file name.
std::wstring TestPackage(const wchar_t* fileName);

bool IsProductInstalled(const wchar_t* productCode);
// Installs a package from the test itself, without user interface; the installer's code.
UINT InstallDirectly(const std::wstring& package);

// Removes the product when the guard is made (a leftover of an earlier run) and when it ends.
class InstalledProductGuard
{
  public:
    explicit InstalledProductGuard(const wchar_t* productCode);
    ~InstalledProductGuard();
    InstalledProductGuard(const InstalledProductGuard&) = delete;
    InstalledProductGuard& operator=(const InstalledProductGuard&) = delete;

  private:
    void Remove() const;
    const wchar_t* m_productCode;
};

// Copies the package to `target` and embeds the transform "de-de.mst" in it, which sets the GREETING
// property to "Hallo" and the product language to 1031. False on any failure.
bool MakeGermanTransformPackage(const std::wstring& source, const std::wstring& target);

} // namespace e2e
