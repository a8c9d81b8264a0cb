// Shift-JIS and UTF-8 conversion through the generated CP932 tables.
#include "CLASS/SYSTEM/ShiftJis.h"

#include <algorithm>

#include "CLASS/SYSTEM/Cp932Table.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

namespace {

// Decodes one character at a time between Shift-JIS bytes, Unicode numbers and UTF-8, and builds
// the whole-string conversions from those steps. The two Next functions need i inside the text and
// move it at least one byte, so the loops end on malformed input too. Bad input becomes U+FFFD on
// the way to UTF-8 and '?' on the way to Shift-JIS.
bool IsTrailByte(uint8_t b) { return b >= kCp932FirstTrail && b <= 0xFC && b != 0x7F; }

// Closes the gap between the two lead ranges: 0x81 to 0x9F give rows 0 to 30, 0xE0 to 0xFC rows 31
// to 59.
int LeadRow(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

}  // namespace

uint32_t SjisCharToUnicode(uint16_t code) {
  if (code < 0x100) return kCp932Single[code];
  const auto lead = static_cast<uint8_t>(code >> 8);
  const auto trail = static_cast<uint8_t>(code & 0xFF);
  if (!IsSjisLeadByte(lead) || !IsTrailByte(trail)) return kReplacementChar;
  return kCp932Double[LeadRow(lead) * kCp932TrailCount + (trail - kCp932FirstTrail)];
}

uint32_t NextSjisChar(std::string_view text, size_t& i, bool* mapped) {
  const auto b = static_cast<uint8_t>(text[i++]);
  uint16_t code = b;
  // In 0x83 0x7F the second byte cannot be a trail, so i moves by one and 0x7F is read next as its
  // own character.
  if (IsSjisLeadByte(b) && i < text.size() && IsTrailByte(static_cast<uint8_t>(text[i]))) {
    code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i++]));
  }
  const uint32_t unicode = SjisCharToUnicode(code);
  if (mapped != nullptr) *mapped = unicode != kReplacementChar;
  return unicode;
}

uint32_t NextUtf8Char(std::string_view text, size_t& i, bool* valid) {
  // Lead byte ranges: continuation count, payload mask, smallest code point (no overlong forms).
  static constexpr struct {
    uint8_t first, last;
    int extra;
    uint8_t mask;
    uint32_t minimum;
  } kLeads[] = {{0x00, 0x7F, 0, 0x7F, 0},
                {0xC2, 0xDF, 1, 0x1F, 0x80},
                {0xE0, 0xEF, 2, 0x0F, 0x800},
                {0xF0, 0xF4, 3, 0x07, 0x10000}};
  const auto b = static_cast<uint8_t>(text[i]);
  bool ok = false;
  uint32_t cp = 0;
  int extra = 0;
  for (const auto& lead : kLeads) {
    if (b < lead.first || b > lead.last) continue;
    extra = lead.extra;
    cp = b & lead.mask;
    ok = i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      // For 0xE3 0x81 0x82, cp runs 0x3, 0xC1, 0x3042: six more bits per continuation byte.
      cp = cp << 6 | (c & 0x3F);
    }
    // Rejects E0 80 80 (0, below 0x800) and the surrogate ED A0 80 (0xD800).
    ok = ok && cp >= lead.minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    break;
  }
  if (valid != nullptr) *valid = ok;
  if (!ok) {
    // Only the first byte is dropped, so a valid character right after it is still found.
    ++i;
    return kReplacementChar;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool UnicodeToSjisChar(uint32_t unicode, uint16_t& code) {
  const Cp932Pair* end = kCp932Reverse + kCp932ReverseCount;
  // The binary search relies on kCp932Reverse being sorted by unicode.
  const Cp932Pair* it = std::lower_bound(
      kCp932Reverse, end, unicode, [](const Cp932Pair& p, uint32_t u) { return p.unicode < u; });
  if (it == end || it->unicode != unicode) return false;
  code = it->code;
  return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  // Two Shift-JIS bytes often become three in UTF-8; the string still grows if this is too little.
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size();) AppendUtf8(out, NextSjisChar(sjis, i));
  return out;
}

std::string HostText(const char* sjis) { return SjisToUtf8(sjis == nullptr ? "" : sjis); }

std::string Utf8ToSjis(std::string_view utf8, bool* ok) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  for (size_t i = 0; i < utf8.size();) {
    bool valid = true;
    uint16_t code = 0;
    // NextUtf8Char sets valid before the right side of || reads it, so the two tests must keep
    // this order.
    if (!UnicodeToSjisChar(NextUtf8Char(utf8, i, &valid), code) || !valid) {
      all = false;
      out += '?';
    } else if (code >= 0x100) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code);
    }
  }
  if (ok != nullptr) *ok = all;
  return out;
}

}  // namespace qv
