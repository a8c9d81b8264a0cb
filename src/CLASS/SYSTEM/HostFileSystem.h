// The host file system's calls under the path lookup, on host paths (UTF-8 names, '/' or the
// host's own separators); each host has its own source.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace qv {

enum class HostKind { Missing, Regular, Directory, Other };

HostKind HostKindOf(const std::string& path);
// Whether the name itself is a symbolic link (on Windows, any reparse point), dangling or not.
bool IsLinkOnHost(const std::string& path);
// The first entry of dir (a prefix ending in '/', or empty for the current directory) whose name
// match accepts; false when there is none or dir cannot be read.
[[nodiscard]] bool FindDirectoryEntry(const std::string& dir,
                                      const std::function<bool(const char* name)>& match,
                                      std::string& found);
// fopen of a host path; null when it cannot be opened.
std::FILE* OpenResolvedPath(const std::string& path, const char* mode);
// Creates or truncates a host file for binary writing, never through a symbolic link at its place
// (Windows, where making one takes an administrator, opens it as fopen would); null when it cannot
// be opened.
std::FILE* CreateFileNotThroughLink(const std::string& path);
// Makes a new folder, private to the user, named by the template (a host path ending in XXXXXX)
// with those six characters replaced, as mkdtemp does; false with errno set when it cannot.
[[nodiscard]] bool MakeUniqueFolder(std::string& name);

}  // namespace qv
