// Helpers shared by the tests.
#include "support/TestSupport.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qvtest {

// Moves whole files between disk and strings for the tests, byte for byte, and splits or quotes
// their text. ReadLines is ReadFile followed by Lines. The vector form of WriteFile goes through
// the string form, so both write in binary mode.
TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string DefaultPlayerSettings(const std::string& eol) {
  std::string text = "[QV]" + eol;
  for (const char* line : {"TEXTSPEED=40", "AUTOWAIT=1500", "AUTOCHAR=40", "BGMVOLUME=100",
                           "SEVOLUME=100", "VOICEVOLUME=100", "GAPLESS=1"}) {
    text += line + eol;
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" gives two lines. A '\r' stays on its line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  return Lines(ReadFile(path));
}

std::string AsInJson(const std::string& text) {
  const std::string quoted = nlohmann::json(text).dump();
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace qvtest
