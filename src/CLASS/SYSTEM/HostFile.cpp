// Maps engine paths to host files: separators, Shift-JIS names, letter case, confinement.
#include "CLASS/SYSTEM/HostFile.h"

#include <string_view>
#include <vector>

#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

// The shortest of the game and save directories that starts the path, 0 when none does: when
// one lies inside the other, a name that climbs out of the inner one may stay in the outer.
size_t RootLength(std::string_view path) {
  size_t best = 0;
  for (const QVString* dir : {&resources.baseDirectory, &resources.saveDirectory}) {
    const auto n = static_cast<size_t>(dir->Length());
    if (n > 0 && (best == 0 || n < best) && path.substr(0, n) == std::string_view(dir->CStr(), n))
      best = n;
  }
  return best;
}

// Backslashes to '/', stepping over two-byte characters whose second byte is 0x5C.
std::string WithSlashes(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsSjisLeadByte(static_cast<uint8_t>(out[i])) && i + 1 < out.size()) {
      ++i;
    } else if (out[i] == '\\') {
      out[i] = '/';
    }
  }
  return out;
}

// The components of a path, without empty and "." ones.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

// Resolves each ".." of a path below a root against the part before it, by the names alone;
// false when the path would leave the root: a ".." above it, a leading separator, a drive.
bool StayInside(const std::string& rest, std::vector<std::string>& parts) {
  if (!rest.empty() && rest[0] == '/') return false;
  if (!parts.empty()) {
    const std::string& first = parts[0];
    const char letter = first.empty() ? '\0' : static_cast<char>(first[0] | 0x20);
    if (first.size() >= 2 && first[1] == ':' && letter >= 'a' && letter <= 'z') return false;
  }
  std::vector<std::string> kept;
  for (std::string& part : parts) {
    if (part != "..") {
      kept.push_back(std::move(part));
    } else if (kept.empty()) {
      return false;
    } else {
      kept.pop_back();
    }
  }
  parts = std::move(kept);
  return true;
}

// The name in dir (a prefix ending in '/', or empty for the current directory) that stands for
// the component: exactly as given, as UTF-8, or either of them in other letter case.
bool FindEntry(const std::string& dir, const std::string& raw, const std::string& utf8,
               std::string& found) {
  for (const std::string* name : {&raw, &utf8}) {
    if (HostKindOf(dir + *name) != HostKind::Missing) {
      found = *name;
      return true;
    }
  }
  return FindDirectoryEntry(
      dir,
      [&](const char* name) { return SameIgnoringCase(name, raw) || SameIgnoringCase(name, utf8); },
      found);
}

bool Fits(const std::string& path, bool forWrite) {
  const HostKind kind = HostKindOf(path);
  return kind == HostKind::Regular || (forWrite && kind == HostKind::Missing);
}

}  // namespace

bool ResolveHostPath(const QVString& path, bool forWrite, std::string& hostPath) {
  if (path.Length() == 0) return false;
  const std::string_view whole(path.CStr(), static_cast<size_t>(path.Length()));
  const size_t rootLength = RootLength(whole);
  std::string root(whole.substr(0, rootLength));
  const std::string rest = WithSlashes(whole.substr(rootLength));
  std::vector<std::string> parts = Components(rest);
  if (rootLength > 0) {
    if (!StayInside(rest, parts)) return false;
  } else if (!rest.empty() && rest[0] == '/') {
    root = "/";
  }
  if (parts.empty()) return false;

  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  for (const std::string& candidate : {root + joined, root + SjisToUtf8(joined)}) {
    if (HostKindOf(candidate) == HostKind::Regular) {
      hostPath = candidate;
      return true;
    }
  }

  std::string dir = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const std::string utf8 = SjisToUtf8(parts[i]);
    std::string found;
    if (!FindEntry(dir, parts[i], utf8, found)) {
      if (!last || !forWrite) return false;
      found = utf8;
    }
    if (!last) {
      dir += found + "/";
      if (HostKindOf(dir) != HostKind::Directory) return false;
    } else {
      hostPath = dir + found;
    }
  }
  return Fits(hostPath, forWrite);
}

std::FILE* OpenHostFile(const QVString& path, const char* mode) {
  std::string host;
  if (!ResolveHostPath(path, mode[0] != 'r', host)) return nullptr;
  return OpenResolvedPath(host, mode);
}

std::FILE* OpenHostFileForWrite(const QVString& path) { return OpenHostFile(path, "wb"); }

}  // namespace qv
