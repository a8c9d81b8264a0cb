// Shift-JIS (CP932) and UTF-8 conversion for host file names, fonts and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr uint32_t kReplacementChar = 0xFFFD;

// Unicode of a one-byte code (< 0x100) or a two-byte code (lead << 8 | trail);
// U+FFFD when CP932 does not map it.
uint32_t SjisCharToUnicode(uint16_t code);

// Decodes the Shift-JIS character at text[i] and moves i past it. A lead byte pairs with the
// next byte only when that byte can be a trail byte; otherwise the lead alone is one unmapped
// character. *mapped (when given) is false for U+FFFD from an unmapped code.
uint32_t NextSjisChar(std::string_view text, size_t& i, bool* mapped = nullptr);

// Decodes the UTF-8 character at text[i] and moves i past it; a malformed sequence yields U+FFFD
// for its first byte and *valid (when given) false.
uint32_t NextUtf8Char(std::string_view text, size_t& i, bool* valid = nullptr);

// The CP932 code of a Unicode character (one byte < 0x100, or lead << 8 | trail);
// false when it has none.
[[nodiscard]] bool UnicodeToSjisChar(uint32_t unicode, uint16_t& code);

void AppendUtf8(std::string& out, uint32_t unicode);

// Unmapped bytes become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// An engine text in the form the host takes it (window, dialogs, font lookup, traces); a null
// text is empty.
std::string HostText(const char* sjis);
// Characters without a Shift-JIS form, and malformed UTF-8, become '?'; *ok (when given) tells
// whether everything converted.
std::string Utf8ToSjis(std::string_view utf8, bool* ok = nullptr);

}  // namespace qv
