// Converting message text between the page's bytes and the readable form of the catalogues.
#include "CLASS/MESSAGE/ReadableText.h"

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

constexpr uint16_t kFullWidthQuestion = 0x8148;  // ？
// Between two bytes that would open a code: a byte the window never draws.
constexpr char kCodeBreak = '\x7F';

const ControlCodeRow* RowNamed(std::string_view name) {
  for (const ControlCodeRow& row : kControlCodes) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

void AppendSjis(std::string& out, uint16_t code) {
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// Keeps the byte that follows from opening a code with the one before it.
void AppendApart(std::string& out, char next) {
  if (!out.empty() && FindControlCode(static_cast<uint8_t>(out.back()), static_cast<uint8_t>(next)))
    out += kCodeBreak;
}

// One character of translated text as the window draws it: printable ASCII as itself, the rest
// in its two-byte form.
void AppendDrawable(std::string& out, uint32_t unicode) {
  if (unicode >= 0x20 && unicode < 0x7F) {
    AppendApart(out, static_cast<char>(unicode));
    out += static_cast<char>(unicode);
    return;
  }
  uint16_t code = 0;
  if (!UnicodeToSjisChar(unicode, code) || code < 0x100) code = kFullWidthQuestion;
  AppendSjis(out, code);
}

// The code written from open (just after "{") up to its "}"; false with why when it is none.
bool AppendCode(std::string_view inner, std::string& out, std::string& why) {
  const size_t colon = inner.find(':');
  const std::string_view name = inner.substr(0, colon);
  const ControlCodeRow* row = RowNamed(name);
  if (row == nullptr) {
    why = "unknown code {" + std::string(inner) + "}";
    return false;
  }
  const std::string_view digits =
      colon == std::string_view::npos ? std::string_view() : inner.substr(colon + 1);
  if (row->digits == 0 && colon != std::string_view::npos) {
    why = "{" + std::string(name) + "} takes no number";
    return false;
  }
  const auto wanted = static_cast<size_t>(row->digits);
  bool allDigits = !digits.empty() && digits.size() <= wanted;
  for (const char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
  if (row->digits != 0 && !allDigits) {
    why = "{" + std::string(name) + ":...} needs 1 to " + std::to_string(wanted) + " digits";
    return false;
  }
  AppendApart(out, row->bytes[0]);
  out.append(row->bytes, 2);
  if (row->digits != 0) out.append(wanted - digits.size(), '0').append(digits);
  return true;
}

}  // namespace

std::string ReadableText(const QVString& page) {
  std::string out;
  for (int32_t p = 0; p < page.Length();) {
    if (TwoByteAt(page, p)) {
      out += SjisToUtf8(std::string_view(page.CStr() + p, 2));
      p += 2;
      continue;
    }
    if (const ControlCodeRow* row = ControlCodeAt(page, p)) {
      out += "{";
      out += row->name;
      if (row->digits != 0) {
        out += ":";
        for (int32_t i = 2; i < row->Length() && page.ByteAt(p + i) != 0; ++i)
          out += static_cast<char>(page.ByteAt(p + i));
      }
      out += "}";
      p += row->Length();
      continue;
    }
    const uint8_t b = page.ByteAt(p);
    if (b == '{' || b == '}') out += static_cast<char>(b);  // doubled by the line below
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else if (b >= 0x80) {
      AppendUtf8(out, kReplacementChar);
    }
    ++p;
  }
  return out;
}

bool PageFromReadable(std::string_view readable, QVString& page, std::string& why) {
  std::string out;
  for (size_t i = 0; i < readable.size();) {
    const char c = readable[i];
    if ((c == '{' || c == '}') && i + 1 < readable.size() && readable[i + 1] == c) {
      AppendDrawable(out, static_cast<uint8_t>(c));
      i += 2;
      continue;
    }
    if (c == '}') {
      why = "a '}' closes no code (write }} for the character)";
      return false;
    }
    if (c == '{') {
      const size_t close = readable.find('}', i);
      if (close == std::string_view::npos) {
        why = "a '{' opens a code that is never closed (write {{ for the character)";
        return false;
      }
      if (!AppendCode(readable.substr(i + 1, close - i - 1), out, why)) return false;
      i = close + 1;
      continue;
    }
    bool valid = true;
    const uint32_t unicode = NextUtf8Char(readable, i, &valid);
    if (!valid) {
      why = "the text is not UTF-8";
      return false;
    }
    // Line ends and tabs in a catalogue's text lay nothing out; "{break}" breaks the line.
    if (unicode >= 0x20) AppendDrawable(out, unicode);
  }
  page = QVString(out.c_str(), static_cast<int32_t>(out.size()));
  return true;
}

std::string ClickWaits(const QVString& page) {
  std::string waits;
  WalkPage(page, 0, page.Length(), [&](int32_t, const ControlCodeRow* row) {
    if (row != nullptr && row->code == ControlCode::PageEnd) waits += 'p';
    if (row != nullptr && row->code == ControlCode::MessageEnd) waits += 'e';
  });
  return waits;
}

}  // namespace qv
