// Shift-JIS conversion, the compile helpers and command lines of the script tests.
#include "support/ScriptFixture.h"

#include <stdexcept>

#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qvtest {

// Turns readable UTF-8 script text into the bytes the compiler takes, and its bytecode into
// vectors a test can compare. CompileLines converts through Sjis and hands the joined bytes to
// CompileBytes; BytecodeOf then reads the result, and Record makes the bytes to expect.
// MatchedRows and CommandLine serve tests that go through the command table.
std::string Sjis(const std::string& utf8) {
  bool ok = false;
  std::string sjis = qv::Utf8ToSjis(utf8, &ok);
  // Throwing stops a test whose text cannot be converted, instead of compiling something else.
  if (!ok) throw std::runtime_error("text has no Shift-JIS form: " + utf8);
  return sjis;
}

void CompileBytes(qv::QVText& text, const std::string& bytes) {
  qv::QVMemoryStream source;
  source.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  text.Compile(source);
}

void CompileLines(qv::QVText& text, const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) bytes += Sjis(line) + "\r\n";
  CompileBytes(text, bytes + "\r\n");
}

std::vector<uint8_t> BytecodeOf(const qv::QVText& text) {
  const qv::QVMemoryStream& b = text.Bytecode();
  return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

std::vector<uint8_t> Record(uint8_t group, uint8_t code, const std::string& args, bool withArgs) {
  // The length counts the closing 0: "1,0" gives 4, while empty arguments give 1 with withArgs and
  // 0 without.
  const uint32_t n = withArgs || !args.empty() ? static_cast<uint32_t>(args.size() + 1) : 0;
  std::vector<uint8_t> r = {group,
                            code,
                            static_cast<uint8_t>(n),
                            static_cast<uint8_t>(n >> 8),
                            static_cast<uint8_t>(n >> 16),
                            static_cast<uint8_t>(n >> 24)};
  if (n > 0) {
    for (char c : args) r.push_back(static_cast<uint8_t>(c));
    r.push_back(0);
  }
  return r;
}

std::vector<const qv::CommandRow*> MatchedRows() {
  std::vector<const qv::CommandRow*> rows;
  for (int32_t i = 0; i < qv::kCommandWordCount; ++i) {
    // A repeated word is found at its first row, so a later row's index differs and the row is
    // left out.
    if (qv::FindCommandWord(qv::kCommands[i].word.name, qv::kCommandWordCount) == i) {
      rows.push_back(&qv::kCommands[i]);
    }
  }
  return rows;
}

std::string CommandLine(const qv::CommandRow& row, int n, int at, const std::string& value) {
  std::string line = std::string("[") + row.word.name + "]";
  // With n 3, at 1 and value x this adds "(1,x,1"; an at of -1 matches no argument.
  for (int i = 0; i < n; ++i) line += std::string(i == 0 ? "(" : ",") + (i == at ? value : "1");
  return n > 0 ? line + ")" : line;
}

}  // namespace qvtest
