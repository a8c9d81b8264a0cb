// QVString: the engine's owned, NUL-terminated Shift-JIS byte string, deep-copied by value.
#pragma once

#include <cstdint>

namespace qv {

// True for the first byte of a two-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

class QVString {
 public:
  QVString() = default;
  QVString(const char* s);  // NOLINT(google-explicit-constructor): strings convert freely
  QVString(const char* s, int32_t length);
  QVString(const QVString& t);
  QVString(QVString&& t) noexcept;
  ~QVString();
  QVString& operator=(const QVString& t);
  QVString& operator=(QVString&& t) noexcept;
  QVString& operator=(const char* s);

  void Assign(const char* s);
  void Assign(const QVString& t);

  // Null for a default-constructed string.
  const char* CStr() const { return data_; }
  int32_t Length() const { return length_; }
  // The byte at i, or 0 outside the text.
  uint8_t ByteAt(int32_t i) const;
  // 0 one-byte character, 1 lead byte, 2 second byte; 0 outside the text.
  int CharKindAt(int32_t i) const;
  // count bytes from start; an empty string when the range does not lie inside the text.
  QVString Substring(int32_t start, int32_t count) const;
  bool Equals(const char* s) const;
  bool NotEquals(const char* s) const;
  bool NotEquals(const QVString& t) const;
  // Decimal value as C atoi reads it.
  int32_t ToInt() const;

  friend QVString operator+(const QVString& a, const QVString& b);

 private:
  void Free();
  void CopyFrom(const char* s, int32_t length);

  char* data_ = nullptr;
  int32_t length_ = 0;
};

QVString Concat(const QVString& a, const QVString& b);

// C atoi on the Windows run time: leading white space, a sign, digits; clamps on overflow.
int32_t Atoi(const char* s);

}  // namespace qv
