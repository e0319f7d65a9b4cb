#include "engine/ScriptFile.h"

#include "engine/AtomicFile.h"
#include "engine/Keywords.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/CheckedFolder.h"
#include "platform/FileIdentity.h"
#include "platform/PathNames.h"
#include "platform/Sha256.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace
{
constexpr wchar_t ByteOrderMark = 0xFEFF;

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// Same file by identity when the output exists, else (or in addition) by full path, ignoring case.
bool IsSourceAlsoOutput(const std::optional<FileIdentity>& sourceIdentity, const std::wstring& sourcePath,
                        const std::wstring& outputPath)
{
    if (sourceIdentity)
    {
        const std::optional<FileIdentity> outputIdentity = IdentityOfPath(outputPath);
        if (outputIdentity && *outputIdentity == *sourceIdentity)
            return true;
    }
    const std::wstring a = FullPathName(sourcePath);
    const std::wstring b = FullPathName(outputPath);
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The file's bytes, read once: the text is split from the bytes that are hashed. Only an elevated copy
// checks the digest, so only it hashes (other runs load no cryptographic provider). An odd trailing byte
// is hashed but then dropped from the text.
struct FileContent
{
    std::wstring text;
    std::optional<Sha256Digest> digest;
};

FileContent ReadWholeFile(HANDLE file, LONGLONG size, bool hashed)
{
    // Room for every code unit plus an odd trailing byte.
    FileContent content{std::wstring(static_cast<size_t>((size + 1) / 2), L'\0'), std::nullopt};
    auto* bytes = reinterpret_cast<unsigned char*>(content.text.data());
    LONGLONG total = 0;
    while (total < size)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<LONGLONG>(size - total, 64LL * 1024 * 1024));
        DWORD read = 0;
        const bool ok = ::ReadFile(file, bytes + total, chunk, &read, nullptr) != FALSE;
        CHECK_LAST_ERROR(ok && read > 0);
        total += read;
    }
    if (hashed)
        content.digest = Sha256OfBytes(bytes, static_cast<size_t>(size));
    content.text.resize(static_cast<size_t>(size / 2));
    return content;
}

// An elevated copy runs nothing but the journal its parent saved: the bytes read must have the digest
// the parent gave on the command line.
bool IsTheParentsJournal(const SetupEngine& engine, const std::wstring& path, const FileContent& content)
{
    if (!engine.process.parentJournalDigest)
    {
        LOG_ERROR("LoadScriptFile",
                  L"No digest of the parent's saved script was given, not loading '%s', aborting.",
                  path.c_str());
        return false;
    }
    if (content.digest == engine.process.parentJournalDigest)
        return true;
    LOG_ERROR("LoadScriptFile",
              L"Script file '%s' has the SHA-256 digest %s, not %s as its parent saved it, aborting.",
              path.c_str(), content.digest ? Sha256Text(*content.digest).c_str() : L"(none)",
              Sha256Text(*engine.process.parentJournalDigest).c_str());
    return false;
}

std::wstring JournalText(const SetupEngine& engine)
{
    size_t units = 1;
    for (const std::wstring& line : engine.scriptLines)
        units += line.size() + 2;
    std::wstring content;
    content.reserve(units);
    content += ByteOrderMark;
    for (const std::wstring& line : engine.scriptLines)
    {
        content += line;
        content += L"\r\n";
    }
    return content;
}
} // namespace

void SplitScriptText(std::wstring_view text, std::vector<std::wstring>& lines)
{
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && IsLineBreak(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsLineBreak(text[i]))
            ++i;
        if (i > start)
            lines.emplace_back(text.substr(start, i - start));
    }
}

ScriptLoad LoadScript(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath)
{
    // The journal is written there by name: a folder that a link redirects would take the writes
    // elsewhere, so such a run runs nothing.
    const CheckedFolder outputFolder(FolderOfPath(outputPath));
    if (outputFolder.Error() == ERROR_CANT_RESOLVE_FILENAME)
    {
        LOG_ERROR("LoadScriptFile", L"The folder of '%s' is a link or is reached through one, aborting.",
                  outputPath.c_str());
        return ScriptLoad::Refused;
    }
    std::wstring text =
        engine.variables.rootUri.empty() ? std::wstring() : std::wstring(Commands::Self) + L"\r\n";

    std::optional<FileIdentity> sourceIdentity;
    {
        // Readers may share it (an elevated copy's parent holds its saved journal open); writers may not.
        const UniqueFileHandle source(::CreateFileW(sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source)
        {
            LOG_ERROR("LoadScriptFile", L"File not found, aborting.");
            return ScriptLoad::NotFound;
        }
        LARGE_INTEGER size{};
        CHECK_LAST_ERROR(::GetFileSizeEx(source.Get(), &size) != FALSE);
        LOG_DEBUG("LoadScriptFile", L"File size is %d.", static_cast<int>(size.QuadPart));

        const FileContent content = ReadWholeFile(source.Get(), size.QuadPart, engine.process.elevatedCopy);
        if (engine.process.elevatedCopy && !IsTheParentsJournal(engine, sourcePath, content))
            return ScriptLoad::Refused;
        const std::wstring_view body = !content.text.empty() && content.text.front() == ByteOrderMark
                                           ? std::wstring_view(content.text).substr(1)
                                           : content.text;
        text.append(body);
        sourceIdentity = IdentityOfFile(source.Get());
    }

    SplitScriptText(text, engine.scriptLines);

    // Restarted on its own journal, the script is both source and output: keep it until it is saved. A
    // link by the output's name is left alone; the save replaces it.
    if (!IsSourceAlsoOutput(sourceIdentity, sourcePath, outputPath))
        outputFolder.RemoveFile(NameOfPath(outputPath));
    return ScriptLoad::Loaded;
}

bool LoadScriptFile(SetupEngine& engine, const std::wstring& sourcePath, const std::wstring& outputPath)
{
    return LoadScript(engine, sourcePath, outputPath) == ScriptLoad::Loaded;
}

void SaveCommands(const SetupEngine& engine, const std::wstring& path)
{
    LOG_INFO("SaveCommands", L"Writing command file back to '%s'.", path.c_str());
    const std::wstring content = JournalText(engine);
    ReplaceFileAtomically(path, content.data(), content.size() * sizeof(wchar_t));
}

HeldJournal SaveAndHoldCommands(const SetupEngine& engine, const std::wstring& path)
{
    LOG_INFO("SaveCommands", L"Writing command file back to '%s'.", path.c_str());
    const std::wstring content = JournalText(engine);
    const size_t size = content.size() * sizeof(wchar_t);
    const std::optional<Sha256Digest> digest = Sha256OfBytes(content.data(), size);
    CHECK_LAST_ERROR(digest.has_value());
    ReplaceFileAtomically(path, content.data(), size);
    HeldJournal held{UniqueFileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
                     *digest};
    CHECK_LAST_ERROR(static_cast<bool>(held.file));
    return held;
}
