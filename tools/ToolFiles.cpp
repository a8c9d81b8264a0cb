// Whole-file reading and writing with messages that name the file and the reason.
#include "ToolFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CLASS/SYSTEM/HostFileSystem.h"

namespace qvtool {

// Both functions move a whole file in one call, take the path "-" as a standard stream and report
// failure as false plus a message in error. When the open fails, out keeps its old contents; after
// a read error it holds whatever arrived before it.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = path == "-" ? stdin : qv::OpenResolvedPath(path, "rb");
  if (f == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  out.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  if (f != stdin) std::fclose(f);
  if (failed) error = "cannot read " + path + ": read error";
  return !failed;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::FILE* f = path == "-" ? stdout : qv::OpenResolvedPath(path, "wb");
  if (f == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close stands left of && so that it runs even after a short write; buffered bytes may fail
  // only here.
  ok = (f == stdout ? std::fflush(f) == 0 : std::fclose(f) == 0) && ok;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

}  // namespace qvtool
