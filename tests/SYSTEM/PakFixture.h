// Hand-made .pak entries for tests: a 16-byte name field, stored size and method, then the bytes.
#pragma once

#include <cstdint>
#include <string>

namespace qvtest {

inline std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// storedSize defaults to the size of bytes; a name of 16 bytes fills the field without a NUL.
inline std::string PakEntry(const std::string& name, uint32_t method, const std::string& bytes,
                            int64_t storedSize = -1) {
  std::string field = name;
  field.resize(16, '\0');
  const auto size = static_cast<uint32_t>(storedSize < 0 ? bytes.size() : storedSize);
  return field + Le32(size) + Le32(method) + bytes;
}

}  // namespace qvtest
