// std::filesystem paths from and to UTF-8 text on every host.
#pragma once

#include <filesystem>
#include <string>

namespace qv {

// A narrow string alone means the ANSI code page on Windows, which loses every character outside
// it (Wine keeps 1252 whatever the program's manifest asks for); char8_t text is UTF-8 everywhere.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace qv
