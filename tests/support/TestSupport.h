// Helpers shared by the tests: private temporary folders, files, and running the programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Utf8Path.h"

namespace qvtest {

using qv::Utf8;
using qv::Utf8Path;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // Path as a string with a trailing slash, as the engine's base directory is kept.
  std::string Base() const { return path_.string() + "/"; }
  // The name is UTF-8 and may hold folders.
  std::filesystem::path operator/(const std::string& name) const { return path_ / Utf8Path(name); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::string ReadFile(const std::filesystem::path& path);
// The text's lines without their '\n' ends.
std::vector<std::string> Lines(const std::string& text);
// The file's lines without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Text as a JSON string holds it, without the quotes: a path with its backslashes escaped, as
// the trace writes it on Windows.
std::string AsInJson(const std::string& text);

// This build's blit paths as a refusal of another name lists them.
#if defined(__wasm__)
constexpr const char* kBlitPathNames = "plain or wasm128";
#else
constexpr const char* kBlitPathNames = "plain, sse2, avx2 or avx512";
#endif

// Section "QV" of System.ini as a run writes it with the player's settings at their built-in
// values, each line ended by eol.
std::string DefaultPlayerSettings(const std::string& eol);

// Sets an environment variable of this process, or removes it when value is null.
void SetEnvironment(const char* name, const char* value);

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs a program with arguments (no shell) and collects its exit code and output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace qvtest
