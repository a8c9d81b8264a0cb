// qvtool vns: compiles a script to the engine's bytecode, disassembles it, and lints scripts.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "ToolFiles.h"
#include "Verb.h"
#include "VnsLint.h"

namespace qvtool {

// Turns a command line into one of three jobs on scripts: compile to a bytecode file, print the
// bytecode record by record, or lint. Run sorts the arguments and hands over to Compile,
// Disassemble or LintScripts. The first two share CompileFile, which fills a caller's QVText, and
// Bytes, which copies the finished records out of it. Disassemble therefore starts from script
// source, not from a compiled file, and the value each job returns becomes the result of Run.
extern const Verb kVnsVerb;

namespace {

// Reaches the verb through its declaration above, so that the helpers and Run can name it in
// messages although its definition, which needs Run, comes last.
const Verb& V() { return kVnsVerb; }

// Compiles the file; false with the message printed when it cannot be read.
bool CompileFile(const std::string& path, qv::QVText& text, const qv::LineObserver& observer) {
  std::string source;
  std::string error;
  // The only failure reported here. The message is already printed when false goes back, so
  // callers just return 1.
  if (!ReadWholeFile(path, source, error)) {
    Fail(V(), error);
    return false;
  }
  qv::QVMemoryStream stream;
  stream.Write(source.data(), static_cast<int32_t>(source.size()));
  text.Compile(stream, observer);
  return true;
}

std::string Bytes(const qv::QVText& text) {
  const qv::QVMemoryStream& b = text.Bytecode();
  // The size is passed along because bytecode holds zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Size()));
}

int Compile(const std::string& in, const std::string& out, bool scenes) {
  qv::QVText text;
  if (!CompileFile(in, text, nullptr)) return 1;
  std::string error;
  if (!WriteWholeFile(out, Bytes(text), error)) return Fail(V(), error);
  // Scenes are listed only once the output file is written, in rising scene number, with undefined
  // numbers left out.
  if (scenes) {
    for (int32_t n = 0; n < qv::QVText::kSceneCount; ++n) {
      if (text.DefinesScene(n)) std::printf("%d %u\n", n, text.SceneOffset(n));
    }
  }
  return 0;
}

// Reads four bytes, lowest first: 05 01 00 00 gives 5 + 256 = 261. The uint8_t casts keep bytes
// from 0x80 up from turning negative where char is signed. The caller makes sure that at + 3 is
// inside b.
uint32_t WordAt(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} | uint32_t{static_cast<uint8_t>(b[at + 1])} << 8 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 3])} << 24;
}

// Control bytes escaped, so that every record stays on one line.
std::string Escaped(const std::string& utf8) {
  std::string out;
  for (const char ch : utf8) {
    const auto b = static_cast<uint8_t>(ch);
    // Bytes of multibyte UTF-8 characters are all 0x80 or more, so they pass unchanged; a line
    // feed becomes the four characters \x0a.
    if (b >= 0x20) {
      out += ch;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", b);
      out += buf;
    }
  }
  return out;
}

// One line per record: offset, group, code, the word, then the arguments in parentheses.
int Disassemble(const std::string& in) {
  qv::QVText text;
  // Offsets of the records that came from text lines, gathered by the observer during compilation,
  // because the walk below sees only group and code.
  std::set<int32_t> textRecords;
  if (!CompileFile(in, text, [&](const qv::CompiledLine& l) {
        if (l.kind == qv::LineKind::Text) textRecords.insert(l.record);
      })) {
    return 1;
  }
  const std::string b = Bytes(text);
  // Goes on only while a whole header fits, which also keeps the WordAt read and the substr start
  // within b.
  for (size_t at = 0; at + qv::QVText::kRecordHeaderSize <= b.size();) {
    const auto group = static_cast<uint8_t>(b[at]);
    const auto code = static_cast<uint8_t>(b[at + 1]);
    const uint32_t length = WordAt(b, at + 2);
    const qv::CommandRow* row = qv::FindCommand(group, code);
    // The end record is tested before the command table is used; a pair without a row prints as a
    // question mark.
    std::string name = qv::Is(group, code, qv::command::kEndRecord) ? "end"
                       : row != nullptr                             ? row->word.name
                                                                    : "?";
    if (textRecords.count(static_cast<int32_t>(at)) != 0) name = "text";
    std::string line = std::to_string(at) + " " + std::to_string(group) + " " +
                       std::to_string(code) + " " + qv::SjisToUtf8(name);
    const size_t args = at + qv::QVText::kRecordHeaderSize;
    // The last argument byte is not printed, and c_str() also cuts at an earlier zero byte. With
    // length 5, at most 4 bytes show. Length 0 has to be kept out, as length - 1 would wrap round
    // to a huge number.
    if (length > 0) {
      line += " (" + Escaped(qv::SjisToUtf8(b.substr(args, length - 1).c_str())) + ")";
    }
    std::printf("%s\n", line.c_str());
    at = args + length;
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Misuse(V(), "missing command");
  const std::string& command = args[0];
  std::vector<std::string> rest;
  bool scenes = false;
  std::string declarations;
  SourceMap sources;
  for (size_t i = 1; i < args.size(); ++i) {
    // An option counts only with its own command. Elsewhere it lands in rest, so disasm with
    // --scenes ends as wrong arguments.
    if (command == "compile" && args[i] == "--scenes") {
      scenes = true;
    } else if (command == "lint" && args[i] == "--declarations") {
      if (++i == args.size()) return Misuse(V(), "--declarations needs a file");
      declarations = args[i];
    } else if (command == "lint" && args[i] == "--source-map") {
      if (++i == args.size()) return Misuse(V(), "--source-map needs a file");
      std::string error;
      if (!sources.Load(args[i], error)) return Fail(V(), error);
    } else if (args[i] != "--") {
      rest.push_back(args[i]);
    }
  }
  if (command == "compile" && rest.size() == 2) return Compile(rest[0], rest[1], scenes);
  if (command == "disasm" && rest.size() == 1) return Disassemble(rest[0]);
  if (command == "lint" && !rest.empty()) return LintScripts(rest, declarations, sources);
  // Reached when no command matched with its number of files, so a misspelt command gets a
  // different message from a wrong count.
  if (command != "compile" && command != "disasm" && command != "lint") {
    return Misuse(V(), "unknown command '" + command + "'");
  }
  return Misuse(V(), "wrong arguments for " + command);
}

}  // namespace

extern const Verb kVnsVerb = {
    "vns", "compile, disassemble and lint .vns scripts",
    "usage: qvtool vns compile IN.vns OUT.bin [--scenes]\n"
    "       qvtool vns disasm IN.vns\n"
    "       qvtool vns lint [--declarations SET.vns] [--source-map MAP] FILES...\n\n"
    "compile  writes the bytecode records exactly as the engine holds them, end record\n"
    "         included; --scenes also prints each defined scene as 'scene offset'\n"
    "disasm   prints a line per record: offset, group, code, command word and the\n"
    "         arguments in UTF-8 (in parentheses when the record has any)\n"
    "lint     prints FILE:LINE diagnostics for what the engine would pass over in silence;\n"
    "         with --declarations, also variables used but declared neither in SET.vns\n"
    "         nor in the files; with --source-map, each file is named by the source it\n"
    "         was built from (MAP: lines BUILT<TAB>SOURCE, BUILT such as Script/0000.vns,\n"
    "         the lines of both the same). Exits with 1 when an error is found\n",
    Run};

}  // namespace qvtool
