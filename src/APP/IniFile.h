// IniFile: an ini file's text, read by section and key and edited line by line so that every
// other section, key, comment and line ending stays as it was.
//
// Section and key names match without regard to ASCII case; the first of duplicates counts.
// A value is what follows the '=', without surrounding blanks. Text is Shift-JIS or ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

class IniFile {
 public:
  enum class LoadResult : uint8_t {
    Read,        // the file's text is here
    Missing,     // no such file: an empty text, and a new file may be written
    Unreadable,  // it exists but cannot be read whole, or is a link: an empty text, and writing
                 // would lose it
  };
  // Files larger than this are not ini files that anyone edits; they are left alone.
  static constexpr size_t kMaxBytes = 1 << 20;

  LoadResult Load(const QVString& path);
  void Parse(std::string_view text);
  // The whole text with the edits made.
  std::string Text() const;
  // Replaces the file through a temporary file; false when it cannot be written.
  [[nodiscard]] bool Save(const QVString& path) const;

  // False when the section or the key is not there.
  [[nodiscard]] bool Get(std::string_view section, std::string_view key, std::string& value) const;
  // The value read with decimal atoi rules, as GetPrivateProfileInt does: `fallback` when the key
  // is absent or its value empty, 0 when the value does not start with a number.
  int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback) const;
  // Replaces the value of an existing key in place; a new key goes after the last line of its
  // section, a new section at the end of the text.
  void Set(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Line {
    std::string text;  // without its line ending
    std::string ending;
  };
  // Index of the section's header line, or lines_.size().
  size_t FindSection(std::string_view section) const;
  // Index of the key's line inside the section starting at header, or lines_.size().
  size_t FindKey(size_t header, std::string_view key) const;
  // One past the section's last line that is not blank.
  size_t SectionEnd(size_t header) const;
  void Insert(size_t at, std::string text);

  std::vector<Line> lines_;
  std::string ending_ = "\r\n";  // for new lines: the file's first line ending
};

}  // namespace qv
