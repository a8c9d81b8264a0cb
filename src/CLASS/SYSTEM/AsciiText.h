// AsciiText: letter case and plain decimal numbers for the ASCII parts of names, settings and
// command lines.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the texts differ at most in the case of ASCII letters; other bytes compare exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Digits only, at most ten of them, with a value of at most limit; false (out untouched)
// otherwise.
[[nodiscard]] bool ParseDecimal(std::string_view s, uint32_t limit, uint32_t& out);

}  // namespace qv
