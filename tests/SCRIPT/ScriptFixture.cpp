// Shift-JIS conversion through iconv and the compile helpers of the script tests.
#include "ScriptFixture.h"

#include <iconv.h>

#include <stdexcept>

#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qvtest {

namespace {

// Test sources are written in UTF-8 and converted here to the Shift-JIS bytes the compiler reads,
// in one iconv call over the whole string. CompileLines converts and joins lines, then hands them
// to CompileBytes, which feeds a memory stream to the compiler. BytecodeOf and Record supply the
// two sides of a comparison: the bytes written and the bytes expected.
std::string Convert(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  // Half-width katakana grow from 1 byte to 3 in UTF-8, so four times the input leaves enough
  // room.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  // Closed before the result is checked, so the throw does not leak the descriptor.
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) throw std::runtime_error("text does not convert: " + in);
  // dstLeft is the unused tail: ハル is 6 bytes in, gets a 28-byte buffer, leaves 24 and returns 4.
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

std::string Sjis(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }

std::string Utf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932"); }

void CompileBytes(qv::QVText& text, const std::string& bytes) {
  qv::QVMemoryStream source;
  source.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  text.Compile(source);
}

void CompileLines(qv::QVText& text, const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) bytes += Sjis(line) + "\r\n";
  // The compiler does not read a final LF, so without this extra line end the last line would be
  // lost.
  CompileBytes(text, bytes + "\r\n");
}

std::vector<uint8_t> BytecodeOf(const qv::QVText& text) {
  const qv::QVMemoryStream& b = text.Bytecode();
  return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

std::vector<uint8_t> Record(uint8_t group, uint8_t code, const std::string& args, bool withArgs) {
  // The length counts the closing NUL: "1,2" gives 4. withArgs tells empty parentheses, length 1
  // with a lone NUL, from no parentheses at all, length 0.
  const uint32_t n = withArgs || !args.empty() ? static_cast<uint32_t>(args.size() + 1) : 0;
  std::vector<uint8_t> r = {group,
                            code,
                            static_cast<uint8_t>(n),
                            static_cast<uint8_t>(n >> 8),
                            static_cast<uint8_t>(n >> 16),
                            static_cast<uint8_t>(n >> 24)};
  if (n > 0) {
    r.insert(r.end(), args.begin(), args.end());
    r.push_back(0);
  }
  return r;
}

}  // namespace qvtest
