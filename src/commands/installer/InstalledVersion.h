#pragma once
// The product's own version format, computed from a package's ProductVersion.

#include <string>

// "major.minor.build" gives "major.(minor / 16).(minor % 16).build", the build padded with zeros to at
// least four digits: 7.52.123 gives 7.3.4.0123. Missing components read as empty (so as 0).
std::wstring InstalledVersionFromPackageVersion(const std::wstring& packageVersion);
