/*
 * Builds and manages Windows Installer fixtures for the end-to-end tests: it resolves the paths of
 * built packages, queries and removes installed products, installs directly without user
 * interface, and makes a copy of a package that carries an embedded language transform. The
 * transform is written by hand as a compound file. StringData and StringPool describe the strings
 * that the Property rows refer to by id, and SummaryInformation encodes the property set.
 * WriteTransform puts the four streams into a new docfile, and EmbedStorage inserts that file into
 * the copied package's _Storages table and commits. MakeGermanTransformPackage runs these steps in
 * order and then deletes the loose transform file.
 */
#include "InstallerPackages.h"

#include "PackagePaths.h"

#include <msi.h>
#include <msiquery.h>
#include <objbase.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace e2e
{
namespace
{

// Owns one MSIHANDLE and closes it in the destructor. Copying is deleted, so the handle is closed
// at most once.
class MsiHandle
{
  public:
    MsiHandle() = default;
    ~MsiHandle()
    {
        // Zero means no handle was received, for example when the open call failed, so there is
        // nothing to close.
        if (m_handle != 0)
            MsiCloseHandle(m_handle);
    }
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;
    // Hands out the address for an Msi*W call to fill in. A handle already held is overwritten
    // without being closed, so each object should receive only once.
    MSIHANDLE* Receive() { return &m_handle; }
    MSIHANDLE Get() const { return m_handle; }

  private:
    MSIHANDLE m_handle = 0;
};

// Deleter for unique_ptr over the COM storage objects. It releases the one reference that the
// create call handed back.
struct StorageRelease
{
    void operator()(IUnknown* object) const { object->Release(); }
};

// The transform's streams: names as Windows Installer stores them in a compound file (table names
// compressed into the private-use characters, with the table mark 0x4840 in front).
const wchar_t kStringDataStream[] = {0x4840, 0x3f3f, 0x4577, 0x446c, 0x3b6a, 0x45e4, 0x4824, 0};
const wchar_t kStringPoolStream[] = {0x4840, 0x3f3f, 0x4577, 0x446c, 0x3e6a, 0x44b2, 0x482f, 0};
const wchar_t kPropertyStream[] = {0x4840, 0x4559, 0x44f2, 0x4568, 0x4737, 0};
const wchar_t kSummaryStream[] = L"\005SummaryInformation";

// The transform's strings, in string-pool order (ids from 1).
const char* const kStrings[] = {"GREETING", "Hallo", "ProductLanguage", "1031"};

// Concatenates the strings with no separators. The pool records each length, which lets the reader
// split them: "GREETING" (8 bytes) is followed directly by "Hallo" (5 bytes), and so on.
std::string StringData()
{
    std::string data;
    for (const char* text : kStrings)
        data += text;
    return data;
}

// Little-endian: the value 0x0201 appends byte 0x01 and then byte 0x02.
void AppendWord(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// The low word goes first, so all four bytes end up in little-endian order.
void AppendDword(std::string& bytes, unsigned long value)
{
    AppendWord(bytes, value & 0xFFFF);
    AppendWord(bytes, (value >> 16) & 0xFFFF);
}

// A header, then one length and reference-count entry per string, in kStrings order. Entry n
// (counting from 1) is the id that PropertyRows uses. The lengths here are 8, 5, 15 and 4.
std::string StringPool()
{
    std::string pool;
    AppendDword(pool, 0); // code page 0, 2-byte string references
    for (const char* text : kStrings)
    {
        AppendWord(pool, static_cast<unsigned>(std::strlen(text)));
        AppendWord(pool, 1); // reference count
    }
    return pool;
}

// Two full rows of the Property table (2 columns): found by their key, so they replace its values.
std::string PropertyRows()
{
    std::string rows;
    // Each row pairs a key id with the next id. Row 1 gives "GREETING" = "Hallo" (ids 1 and 2),
    // and row 3 gives "ProductLanguage" = "1031" (ids 3 and 4).
    for (unsigned row : {1u, 3u})
    {
        AppendWord(rows, 0x0201); // a row of all columns, 2 of them
        AppendWord(rows, row);
        AppendWord(rows, row + 1);
    }
    return rows;
}

// The summary information property set, written by hand: code page, template, the product codes and
// versions the transform goes between, and validation flags 0 (applies to any package).
std::string SummaryInformation()
{
    // The fields are separated by semicolons. The third GUID is the same as kSevenUpgradeCode.
    const std::string productLine = "{7A3E52B1-6C0D-4E8F-9A21-5B7C00000701}7.52.123;"
                                    "{7A3E52B1-6C0D-4E8F-9A21-5B7C00000701}7.52.123;"
                                    "{7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}";
    struct Property
    {
        unsigned long id;
        std::string value; // type and value, padded to 4 bytes
    };
    std::vector<Property> properties;
    // Eight bytes: a type dword, then a value dword. This is already a multiple of 4, so no
    // padding is needed.
    auto integer = [](unsigned long type, unsigned long value)
    {
        std::string bytes;
        AppendDword(bytes, type);
        AppendDword(bytes, value);
        return bytes;
    };
    // The count includes the terminating zero. For example, ";1033" gives count 6 and 4 + 4 + 6 =
    // 14 bytes, padded to 16.
    auto text = [](const std::string& value)
    {
        std::string bytes;
        AppendDword(bytes, 30); // VT_LPSTR
        AppendDword(bytes, static_cast<unsigned long>(value.size() + 1));
        bytes += value;
        bytes += '\0';
        while (bytes.size() % 4 != 0)
            bytes += '\0';
        return bytes;
    };
    properties.push_back({1, integer(2, 1252)});  // PID_CODEPAGE, VT_I2
    properties.push_back({7, text(";1033")});     // PID_TEMPLATE
    properties.push_back({9, text(productLine)}); // PID_REVNUMBER
    properties.push_back({16, integer(3, 0)});    // PID_CHARCOUNT, VT_I4: validation flags

    std::string section;
    // Offsets count from the start of the section: an 8-byte section header (size and count), plus
    // one 8-byte id/offset pair per property. With 4 properties the first value lands at 40. The
    // next values land at 48, at 64 (after the 16-byte template) and at 208 (after the 144-byte
    // product line).
    unsigned long offset = 8 + 8 * static_cast<unsigned long>(properties.size());
    for (const Property& property : properties)
    {
        AppendDword(section, property.id);
        AppendDword(section, offset);
        offset += static_cast<unsigned long>(property.value.size());
    }
    for (const Property& property : properties)
        section += property.value;
    std::string sectionHeader;
    // The size covers the section's own 8-byte header: 208 + 8 = 216 bytes for these four
    // properties.
    AppendDword(sectionHeader, static_cast<unsigned long>(section.size() + 8));
    AppendDword(sectionHeader, static_cast<unsigned long>(properties.size()));

    std::string stream;
    // The stream header is 2 + 2 + 4 + 16 + 4 = 28 bytes. The 16-byte format id and its 4-byte
    // offset bring it to 48, the offset written below.
    AppendWord(stream, 0xFFFE); // byte order
    AppendWord(stream, 0);      // format
    AppendDword(stream, 0x00020006);
    stream.append(16, '\0'); // class id
    AppendDword(stream, 1);  // one property set
    const unsigned char summaryFormat[] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                           0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    stream.append(reinterpret_cast<const char*>(summaryFormat), sizeof summaryFormat);
    AppendDword(stream, 48); // the section follows the header
    return stream + sectionHeader + section;
}

// Creates a new stream and writes the whole buffer. A short write counts as failure, just as a
// failed call does.
bool WriteStream(IStorage* storage, const wchar_t* name, const std::string& bytes)
{
    IStream* raw = nullptr;
    if (FAILED(storage->CreateStream(name, STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &raw)))
        return false;
    const std::unique_ptr<IStream, StorageRelease> stream(raw);
    ULONG written = 0;
    return SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
           written == bytes.size();
}

// STGM_CREATE replaces any file already at the path. STGM_DIRECT writes straight through, so no
// commit is needed. The chain stops at the first failure and can leave a partial file behind;
// MakeGermanTransformPackage deletes that file either way.
bool WriteTransform(const std::wstring& path)
{
    static const CLSID transformClass = {0x000C1082, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    IStorage* raw = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(),
                                STGM_CREATE | STGM_READWRITE | STGM_DIRECT | STGM_SHARE_EXCLUSIVE, 0, &raw)))
        return false;
    const std::unique_ptr<IStorage, StorageRelease> storage(raw);
    return SUCCEEDED(storage->SetClass(transformClass)) &&
           WriteStream(storage.get(), kStringDataStream, StringData()) &&
           WriteStream(storage.get(), kStringPoolStream, StringPool()) &&
           WriteStream(storage.get(), kPropertyStream, PropertyRows()) &&
           WriteStream(storage.get(), kSummaryStream, SummaryInformation());
}

// The database is opened transacted, so nothing reaches the package until MsiDatabaseCommit. On
// any earlier failure the handles close without a commit, and the copy stays as it was copied.
// Field 1 of the record is the storage name, and field 2 is the content of `file`, read as a
// stream.
bool EmbedStorage(const std::wstring& package, const wchar_t* name, const std::wstring& file)
{
    MsiHandle database;
    if (MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_TRANSACT, database.Receive()) != ERROR_SUCCESS)
        return false;
    MsiHandle view;
    if (MsiDatabaseOpenViewW(database.Get(), L"SELECT `Name`, `Data` FROM `_Storages`", view.Receive()) !=
            ERROR_SUCCESS ||
        MsiViewExecute(view.Get(), 0) != ERROR_SUCCESS)
        return false;
    MsiHandle record;
    *record.Receive() = MsiCreateRecord(2);
    return MsiRecordSetStringW(record.Get(), 1, name) == ERROR_SUCCESS &&
           MsiRecordSetStreamW(record.Get(), 2, file.c_str()) == ERROR_SUCCESS &&
           MsiViewModify(view.Get(), MSIMODIFY_INSERT, record.Get()) == ERROR_SUCCESS &&
           MsiDatabaseCommit(database.Get()) == ERROR_SUCCESS;
}

} // namespace

// Plain concatenation, so kTestPackagesFolder must end with a path separator.
std::wstring TestPackage(const wchar_t* fileName)
{
    return std::wstring(kTestPackagesFolder) + fileName;
}

// Only INSTALLSTATE_DEFAULT counts as installed; advertised, absent or unknown products all give
// false.
bool IsProductInstalled(const wchar_t* productCode)
{
    return MsiQueryProductStateW(productCode) == INSTALLSTATE_DEFAULT;
}

// The UI level is set for the whole process and stays in effect for later installer calls made
// from it. The command line is empty, so the package's own property defaults apply.
UINT InstallDirectly(const std::wstring& package)
{
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    return MsiInstallProductW(package.c_str(), L"");
}

InstalledProductGuard::InstalledProductGuard(const wchar_t* productCode) : m_productCode(productCode)
{
    // Removes any product left over from an earlier run before the test begins.
    Remove();
}

InstalledProductGuard::~InstalledProductGuard()
{
    Remove();
}

// The result of MsiConfigureProductW is not checked, so a failed removal goes unreported.
void InstalledProductGuard::Remove() const
{
    if (!IsProductInstalled(m_productCode))
        return;
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    MsiConfigureProductW(m_productCode, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
}

// The transform is written beside the target and deleted whether or not embedding succeeded. The
// && chain skips the later steps after the first failure.
bool MakeGermanTransformPackage(const std::wstring& source, const std::wstring& target)
{
    const std::wstring transform = target + L".de-de.mst";
    const bool made = CopyFileW(source.c_str(), target.c_str(), FALSE) && WriteTransform(transform) &&
                      EmbedStorage(target, L"de-de.mst", transform);
    DeleteFileW(transform.c_str());
    return made;
}

} // namespace e2e
