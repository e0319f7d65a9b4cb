#pragma once
// Replacing a file's contents so that a crash at any moment leaves either the old or the new file.

#include <cstddef>
#include <string>

// Writes the bytes to a temporary file beside path, flushes it and moves it over path. Failures raise
// an error with the Windows error code; the temporary file is removed and path keeps its old content.
void ReplaceFileAtomically(const std::wstring& path, const void* data, std::size_t size);

// The temporary file that ReplaceFileAtomically writes before the move.
std::wstring AtomicReplaceTempPath(const std::wstring& path);
