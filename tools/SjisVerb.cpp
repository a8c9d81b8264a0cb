// qvtool sjis: converts text files between UTF-8 and Shift-JIS (CP932).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CLASS/SYSTEM/ShiftJis.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Converts a whole file between UTF-8 and CP932 and writes the result only when every character
// has converted. ToSjis converts first and walks the text again only after a failure, to name the
// characters at fault; ToUtf8 walks first and converts only if nothing was found. Both walks are
// done by Report, which keeps the line and column while the check passed to it decodes one
// character at a time.
extern const Verb kSjisVerb;

namespace {

const Verb& V() { return kSjisVerb; }

constexpr int kMaxReported = 10;

std::string Hex(uint32_t v, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s(static_cast<size_t>(digits), '0');
  // Filled from the right, four bits at a time: 0xE9 in 4 digits gives 00E9. Digits beyond the
  // width are dropped.
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 15];
  return s;
}

// Walks the text character by character with its line and column, reporting each character
// that does not convert; returns how many there were.
template <typename Check>
int Report(const std::string& in, std::string_view text, Check check) {
  int line = 1;
  int column = 1;
  int bad = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    // The check must move i past the character it decodes, or the loop would not end. An empty
    // answer means the character converts.
    std::string problem = check(text, i);
    // Counting goes on past the limit: with 12 bad characters ten are printed and the closing line
    // says 2 more.
    if (!problem.empty() && ++bad <= kMaxReported) {
      std::fprintf(stderr, "qvtool sjis: %s:%d:%d: %s\n", in.c_str(), line, column,
                   problem.c_str());
    }
    // Columns count characters, not bytes, so a three-byte UTF-8 character moves the column by
    // one.
    if (text[start] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  if (bad > kMaxReported) {
    std::fprintf(stderr, "qvtool sjis: %s: %d more\n", in.c_str(), bad - kMaxReported);
  }
  return bad;
}

std::string BytesAt(std::string_view text, size_t start, size_t end) {
  std::string s;
  for (size_t k = start; k < end; ++k) {
    s += (s.empty() ? "0x" : " 0x") + Hex(static_cast<uint8_t>(text[k]), 2);
  }
  return s;
}

// Every LF that no CR precedes gets one, as the engine's line ends need.
std::string WithCrLf(std::string_view text) {
  std::string out;
  // Room for one added CR in 16 bytes; a text with shorter lines just makes the string grow.
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // The test for i == 0 comes first, as there is no byte before the first one. An LF that
    // already has its CR is left alone, so CR LF does not become CR CR LF.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

int ToSjis(const std::string& in, const std::string& out, bool crlf) {
  std::string text;
  std::string error;
  if (!ReadWholeFile(in, text, error)) return Fail(V(), error);
  std::string_view body(text);
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // a byte-order mark
  bool ok = false;
  const std::string converted = qv::Utf8ToSjis(crlf ? WithCrLf(body) : body, &ok);
  if (!ok) {
    // Walks body, not the text with CRs added, so the columns match the input after any byte-order
    // mark.
    const int bad = Report(in, body, [](std::string_view t, size_t& i) -> std::string {
      const size_t start = i;
      bool valid = false;
      const uint32_t cp = qv::NextUtf8Char(t, i, &valid);
      uint16_t code = 0;
      // Malformed input is shown as bytes, before cp is looked up or printed as a code point.
      if (!valid) return "malformed UTF-8 (byte " + BytesAt(t, start, i) + ")";
      if (qv::UnicodeToSjisChar(cp, code)) return {};
      // Code points above 0xFFFF need more than four digits: 0x1F600 prints as U+01F600.
      return "U+" + Hex(cp, cp > 0xFFFF ? 6 : 4) + " '" + std::string(t.substr(start, i - start)) +
             "' has no Shift-JIS form";
    });
    return Fail(V(), std::to_string(bad) + " character(s) cannot be converted; nothing written");
  }
  if (!WriteWholeFile(out, converted, error)) return Fail(V(), error);
  return 0;
}

int ToUtf8(const std::string& in, const std::string& out) {
  std::string text;
  std::string error;
  if (!ReadWholeFile(in, text, error)) return Fail(V(), error);
  const int bad = Report(in, text, [](std::string_view t, size_t& i) -> std::string {
    const size_t start = i;
    bool mapped = false;
    // Only the flag and the new position matter here; the text is converted in one go afterwards.
    qv::NextSjisChar(t, i, &mapped);
    return mapped ? std::string() : "bytes " + BytesAt(t, start, i) + " are not CP932 text";
  });
  if (bad > 0) {
    return Fail(V(), std::to_string(bad) + " character(s) cannot be converted; nothing written");
  }
  if (!WriteWholeFile(out, qv::SjisToUtf8(text), error)) return Fail(V(), error);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  bool crlf = false;
  for (const std::string& arg : args) {
    if (arg == "--crlf") {
      crlf = true;
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.size() != 3) return Misuse(V(), "expected a command, IN and OUT");
  if (crlf && rest[0] != "to-sjis") return Misuse(V(), "--crlf is only for to-sjis");
  if (rest[0] == "to-sjis") return ToSjis(rest[1], rest[2], crlf);
  if (rest[0] == "to-utf8") return ToUtf8(rest[1], rest[2]);
  return Misuse(V(), "unknown command '" + rest[0] + "'");
}

}  // namespace

extern const Verb kSjisVerb = {
    "sjis", "convert text between UTF-8 and Shift-JIS",
    "usage: qvtool sjis to-sjis [--crlf] IN OUT\n"
    "       qvtool sjis to-utf8 IN OUT\n\n"
    "Converts a text file through the CP932 mapping; IN or OUT may be - for standard input or\n"
    "output. A leading UTF-8 byte-order mark is dropped. Text that has no form in the other\n"
    "encoding is reported by line and column, and nothing is written. Line ends are kept as\n"
    "they are, unless --crlf turns each LF into the CR LF that scripts need.\n",
    Run};

}  // namespace qvtool
