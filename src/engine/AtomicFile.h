#pragma once
// Replacing a file's contents so that a crash at any moment leaves either the old or the new file, and
// so that no link planted by another process in the file's folder, at the file's name, at the temporary
// file's name or in place of the folder itself gets written through: the work goes through a checked
// folder (platform/CheckedFolder.h).

#include <cstddef>
#include <string>

// Writes the bytes to a new temporary file beside path (after removing a stale one that is an ordinary
// file of that folder), checks it through its handle, flushes it and renames it over path; a link at
// path is replaced, never followed. Failures raise an error with the Windows error code
// (ERROR_CANT_RESOLVE_FILENAME for a link); the temporary file is removed and path keeps its old content.
void ReplaceFileAtomically(const std::wstring& path, const void* data, std::size_t size);

// The temporary file that ReplaceFileAtomically writes before the rename.
std::wstring AtomicReplaceTempPath(const std::wstring& path);
