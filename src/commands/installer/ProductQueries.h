#pragma once
// What Windows Installer knows about an installed product, found through its upgrade code (only the
// first related product counts), and the conditionals `if-installed` and `if-not-installed`.

#include <windows.h>

#include <string>

class ScriptLine;
struct SetupEngine;

// MsiEnumRelatedProductsW for index 0: the product code in `productCode` on 0; the installer's code.
UINT FindRelatedProduct(const std::wstring& upgradeCode, std::wstring& productCode);

// The product's "VersionString" in `version` on 0; the installer's code. Logs a failure.
UINT ReadProductVersion(const std::wstring& productCode, std::wstring& version, const char* category);

// True when a product with the upgrade code is installed at the minimum version or above (an empty
// minimum always passes).
bool IsProductInstalled(const std::wstring& upgradeCode, const std::wstring& minimumVersion);

bool RunCommandIfInstalled(SetupEngine& engine, ScriptLine& line);
bool RunCommandIfNotInstalled(SetupEngine& engine, ScriptLine& line);
