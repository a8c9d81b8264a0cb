// QVString: deep-copying Shift-JIS byte string.
#include "CLASS/SYSTEM/QVString.h"

#include <cstring>
#include <utility>

namespace qv {

namespace {
// Owns a heap copy of the text with a closing NUL, or no block at all while data_ is null and
// length_ is 0. Constructors and assignments from text end in CopyFrom, which allocates without
// releasing, so an old block has to be freed or swapped out separately. Comparisons treat a null
// text as empty.
const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }
}  // namespace

QVString::QVString(const char* s) {
  if (s != nullptr) CopyFrom(s, static_cast<int32_t>(std::strlen(s)));
}

QVString::QVString(const char* s, int32_t length) { CopyFrom(s, length); }

// Copying a null string gives an allocated empty text, so CStr() of the copy is not null; Assign
// from a null string leaves null instead.
QVString::QVString(const QVString& t) { CopyFrom(OrEmpty(t.data_), t.length_); }

QVString::QVString(QVString&& t) noexcept : data_(t.data_), length_(t.length_) {
  t.data_ = nullptr;
  t.length_ = 0;
}

QVString::~QVString() { Free(); }

QVString& QVString::operator=(const QVString& t) {
  Assign(t);
  return *this;
}

QVString& QVString::operator=(QVString&& t) noexcept {
  if (this != &t) {
    Free();
    data_ = t.data_;
    length_ = t.length_;
    t.data_ = nullptr;
    t.length_ = 0;
  }
  return *this;
}

QVString& QVString::operator=(const char* s) {
  Assign(s);
  return *this;
}

void QVString::Free() {
  delete[] data_;
  data_ = nullptr;
  length_ = 0;
}

// Copies length bytes; the text stops early at a NUL so the no-NUL invariant holds.
void QVString::CopyFrom(const char* s, int32_t length) {
  if (length < 0) length = 0;
  const void* nul = std::memchr(s, 0, static_cast<size_t>(length));
  // "ab\0cd" with length 5 ends as length 2 in a 3-byte block.
  if (nul != nullptr) length = static_cast<int32_t>(static_cast<const char*>(nul) - s);
  data_ = new char[static_cast<size_t>(length) + 1];
  std::memcpy(data_, s, static_cast<size_t>(length));
  data_[length] = '\0';
  length_ = length;
}

// Copies before freeing, since s may point into this string's own text.
void QVString::Assign(const char* s) {
  QVString copy(s);
  std::swap(data_, copy.data_);
  std::swap(length_, copy.length_);
}

void QVString::Assign(const QVString& t) {
  // Without this check Free would destroy the text about to be copied.
  if (&t == this) return;
  Free();
  if (t.data_ != nullptr) CopyFrom(t.data_, t.length_);
}

uint8_t QVString::ByteAt(int32_t i) const {
  if (i < 0 || i >= length_) return 0;
  return static_cast<uint8_t>(data_[i]);
}

// Walks from the start because a second byte can have a lead byte's value: 0x83 0x83 0x41 gives 1,
// 2, 0. The cost grows with i.
int QVString::CharKindAt(int32_t i) const {
  if (i < 0 || i >= length_) return 0;
  int state = 0;
  for (int32_t k = 0; k <= i; ++k) {
    if (state == 1) {
      state = 2;
    } else {
      state = IsSjisLeadByte(static_cast<uint8_t>(data_[k])) ? 1 : 0;
    }
  }
  return state;
}

QVString QVString::Substring(int32_t start, int32_t count) const {
  // An empty text fails this test for every start, so a null data_ is never offset. The count is
  // in bytes and may cut a two-byte character in half.
  if (start < 0 || start > length_ - 1 || count < 0 || int64_t{start} + count > length_) {
    return QVString("");
  }
  return QVString(data_ + start, count);
}

bool QVString::Equals(const char* s) const { return std::strcmp(OrEmpty(data_), OrEmpty(s)) == 0; }

bool QVString::NotEquals(const char* s) const { return !Equals(s); }

bool QVString::NotEquals(const QVString& t) const { return !Equals(t.data_); }

int32_t QVString::ToInt() const { return Atoi(data_); }

int32_t Atoi(const char* s) {
  if (s == nullptr) return 0;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int64_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    // Capping at 2147483648 after each digit keeps value far from int64_t overflow, yet lets
    // "-2147483648" come out exact. "99999999999" gives 2147483647.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) return static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

QVString operator+(const QVString& a, const QVString& b) {
  QVString r;
  r.data_ = new char[static_cast<size_t>(a.length_) + static_cast<size_t>(b.length_) + 1];
  // A default-constructed operand has a null data_, which memcpy must not get even for 0 bytes.
  if (a.length_ > 0) std::memcpy(r.data_, a.data_, static_cast<size_t>(a.length_));
  if (b.length_ > 0) std::memcpy(r.data_ + a.length_, b.data_, static_cast<size_t>(b.length_));
  r.length_ = a.length_ + b.length_;
  r.data_[r.length_] = '\0';
  return r;
}

QVString Concat(const QVString& a, const QVString& b) { return a + b; }

}  // namespace qv
