// Opening engine paths (Shift-JIS, backslash-separated) on the host file system.
//
// A backslash that is not the second byte of a two-byte character becomes '/'. A file is found
// by its name as given, then by its name converted from Shift-JIS to UTF-8, then by matching
// each path component without regard to ASCII case. Below the game or save directory "." and
// ".." are resolved by the names alone, and a path may not climb out: a ".." above the
// directory, a leading separator or a drive prefix is refused.
#pragma once

#include <cstdio>
#include <string>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The host path of an existing regular file (forWrite false), or of the file to create or
// replace (forWrite true: folders must exist, a new file gets the UTF-8 form of its name).
// False when the path is refused or nothing fits.
[[nodiscard]] bool ResolveHostPath(const QVString& path, bool forWrite, std::string& hostPath);

// Opens an engine path with a stdio mode ("r..." looks up an existing file, any other mode
// resolves as for writing); null when it cannot be found or opened.
std::FILE* OpenHostFile(const QVString& path, const char* mode);
// Creates or truncates the file for binary writing; null when refused or not possible.
std::FILE* OpenHostFileForWrite(const QVString& path);

}  // namespace qv
