// UTF-8 to UTF-16 and back through the Windows code page functions.
#include <windows.h>

#include "CLASS/SYSTEM/WideText.h"

namespace qv {

std::wstring Utf8ToWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // This call just measures, in UTF-16 units and without a terminator because the length is
  // passed: the two bytes of é give 1. Malformed bytes make it return 0, hence the empty result.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), n);
  return wide;
}

std::string WideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  // With no flags set, an unpaired surrogate becomes U+FFFD instead of failing, so such a name
  // does not survive a round trip.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

}  // namespace qv
