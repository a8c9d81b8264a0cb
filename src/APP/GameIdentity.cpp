// Marking a game by its path and its scripts, and the record of both in its data folder.
#include "APP/GameIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/SafeFile.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

// Start value and multiplier of 64-bit FNV-1a. Marks are written to records and compared with
// later ones, so changing either number makes the old marks stop matching.
constexpr uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;
// The '=' is part of the key, so everything after the prefix is the value and a path may itself
// contain '='.
constexpr const char* kPathKey = "path=";
constexpr const char* kScriptsKey = "scripts=";

// 64-bit FNV-1a, continued from hash.
uint64_t Fnv(uint64_t hash, const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<uint8_t>(data[i]);
    hash *= kFnvPrime;
  }
  return hash;
}

// Continues hash over the file's bytes, 64 KiB at a time. On false, hash may already cover part of
// the file, so the caller must throw it away.
bool HashFile(const fs::path& file, uint64_t& hash) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and sets the fail state; gcount still tells how many
    // bytes it delivered, 0 for an empty file.
    hash = Fnv(hash, buffer.data(), static_cast<size_t>(in.gcount()));
  }
  // The loop also stops on a read error; only the end-of-file state means the whole file was
  // hashed.
  return in.eof();
}

// Fills the text from the right and drops higher digits that do not fit: Hex(0x1a2b, 2) gives
// "2b".
std::string Hex(uint64_t value, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<size_t>(i)] = "0123456789abcdef"[value & 0xF];
  }
  return text;
}

// The entry of dir named name in any letter case that is a directory (or a regular file).
bool FindEntry(const fs::path& dir, const char* name, bool directory, fs::path& found) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const bool fits = directory ? it->is_directory(kind) : it->is_regular_file(kind);
    if (fits && SameIgnoringCase(Utf8(it->path().filename()).c_str(), name)) {
      found = it->path();
      return true;
    }
  }
  return false;
}

// The mark of the scripts: the archive's bytes, or each file of the folder by name and bytes in
// the order of their names.
std::string ScriptsMark(const fs::path& game) {
  uint64_t hash = kFnvOffset;
  fs::path found;
  // The archive wins over the folder. When it is there but cannot be read, the mark is empty and
  // the folder is not tried.
  if (FindEntry(game, "Script.pak", false, found)) {
    return HashFile(found, hash) ? Hex(hash, 16) : std::string();
  }
  if (!FindEntry(game, "Script", true, found)) return {};
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(found, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind)) files.push_back(it->path());
  }
  // Directory iteration has no fixed order; without the sort the same files could give different
  // marks.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = Utf8(file.filename());
    // The extra byte is the terminating zero, which parts the name from the contents. Without it a
    // file "ab" holding "c" and a file "a" holding "bc" would hash alike.
    hash = Fnv(hash, name.c_str(), name.size() + 1);
    if (!HashFile(file, hash)) return {};
  }
  return Hex(hash, 16);
}

}  // namespace

GameIdentity IdentifyGame(const std::string& gameDir) {
  return GameIdentity{gameDir, ScriptsMark(Utf8Path(gameDir))};
}

std::string PathMark(const std::string& path) {
  const uint64_t hash = Fnv(kFnvOffset, path.data(), path.size());
  // Folds the upper half into the lower, of which Hex keeps 32 bits: 0x1234567800000001 gives
  // "12345679".
  return Hex(hash ^ (hash >> 32), 8);
}

bool ReadGameRecord(const std::string& folder, GameIdentity& out) {
  std::ifstream in(Utf8Path(folder) / kGameRecordName, std::ios::binary);
  if (!in) return false;
  // Reached only once the record is open, so without a record the caller's value stays untouched.
  out = GameIdentity{};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kPathKey, 0) == 0) out.path = line.substr(std::strlen(kPathKey));
    if (line.rfind(kScriptsKey, 0) == 0) out.scriptsMark = line.substr(std::strlen(kScriptsKey));
  }
  // A record without a scripts mark still counts; only the path is required.
  return !out.path.empty();
}

bool WriteGameRecord(const std::string& folder, const GameIdentity& identity, std::string& error) {
  const std::string text = "# The game whose data this folder holds.\n" + std::string(kPathKey) +
                           identity.path + "\n" + kScriptsKey + identity.scriptsMark + "\n";
  const std::string path = Utf8(Utf8Path(folder) / kGameRecordName);
  if (WriteFileSafely(QVString(path.c_str()), reinterpret_cast<const uint8_t*>(text.data()),
                      static_cast<int32_t>(text.size()))) {
    return true;
  }
  error = "cannot write " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace qv
