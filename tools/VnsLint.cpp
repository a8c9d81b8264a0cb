// qvtool vns lint: compiles each script with the engine's compiler, watching every line end, and
// reads the records back as the interpreter would.
#include "VnsLint.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "ToolFiles.h"

namespace qvtool {

namespace {

// Arguments a command needs before it does anything.
struct Required {
  uint8_t group;
  uint8_t code;
  int count;
};
constexpr Required kRequired[] = {
    {0, 2, 2},  {0, 3, 2},  {0, 4, 3},  {1, 0, 2},  {1, 1, 2},  {1, 2, 2},  {1, 3, 6},
    {1, 4, 1},  {1, 5, 1},  {1, 6, 2},  {1, 7, 2},  {1, 8, 3},  {1, 9, 2},  {1, 30, 1},
    {1, 31, 3}, {1, 33, 1}, {1, 41, 1}, {1, 42, 4}, {1, 43, 2}, {1, 44, 5}, {2, 0, 1},
    {2, 2, 2},  {2, 3, 1},  {2, 10, 1}, {4, 0, 1},  {4, 1, 1},  {4, 2, 1},  {4, 3, 2},
    {4, 11, 2}, {6, 0, 3},  {6, 1, 2},  {6, 2, 2},  {6, 3, 2},  {6, 4, 1},  {7, 1, 1},
};

// The argument that names a scene of this file: jumps, conditional jumps and choice items.
struct SceneArgument {
  uint8_t group;
  uint8_t code;
  int32_t index;
};
constexpr SceneArgument kSceneArguments[] = {{4, 1, 0}, {4, 2, 0}, {4, 11, 1},
                                             {0, 2, 1}, {0, 3, 1}, {0, 4, 2}};

bool Is(uint8_t group, uint8_t code, uint8_t g, uint8_t c) { return group == g && code == c; }

struct Line {
  qv::CompiledLine info;
  std::string bytes;
};

struct Diagnostic {
  int line;
  bool error;
  std::string message;
};

// One script compiled as the engine would, and once more with a line end after its last byte
// so that the lines the engine never reads show up too.
struct Script {
  std::string path;
  std::string source;
  std::vector<size_t> lineFeeds;
  std::unique_ptr<qv::QVText> text = std::make_unique<qv::QVText>();
  std::vector<Line> lines;

  // Lines as an editor counts them, from 1.
  int LineAt(int32_t offset) const {
    const auto it =
        std::lower_bound(lineFeeds.begin(), lineFeeds.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - lineFeeds.begin()) + 1;
  }
  // True when the engine compiles the line: its LF is not the last byte and lies in the file.
  bool Compiled(const Line& l) const { return static_cast<size_t>(l.info.end) + 1 < source.size(); }
};

bool Load(Script& s, std::string& error) {
  if (!ReadWholeFile(s.path, s.source, error)) return false;
  for (size_t i = 0; i < s.source.size(); ++i) {
    if (s.source[i] == '\n') s.lineFeeds.push_back(i);
  }
  const std::string padded = s.source + "\r\n\r\n";
  qv::QVMemoryStream stream;
  stream.Write(padded.data(), static_cast<int32_t>(padded.size()));
  s.text->Compile(stream, [&](const qv::CompiledLine& l) {
    s.lines.push_back(
        {l, std::string(reinterpret_cast<const char*>(l.line), static_cast<size_t>(l.length))});
  });
  return true;
}

// Makes the line's record the current command of the script's compiler.
void FetchRecord(Script& s, const Line& l) {
  s.text->SetPosition(l.info.record);
  s.text->Fetch();
}

int32_t PresentArguments(const qv::QVText& text) {
  int32_t n = 0;
  while (n < qv::QVText::kArgCount && text.HasArg(n)) ++n;
  return n;
}

// Index of the first byte equal to c at or after from, stepping over double-byte characters.
size_t FindByte(const std::string& s, size_t from, char c) {
  for (size_t i = from; i < s.size();) {
    if (s[i] == c) return i;
    i += qv::IsSjisLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
  }
  return std::string::npos;
}

size_t FindLastByte(const std::string& s, size_t from, char c) {
  size_t last = std::string::npos;
  for (size_t i = FindByte(s, from, c); i != std::string::npos; i = FindByte(s, i + 1, c)) {
    last = i;
  }
  return last;
}

std::string WordOf(const qv::CompiledLine& l, const std::string& bytes) {
  const size_t open = bytes.find('[');
  if (open == std::string::npos || l.wordEnd < 2) return {};
  return qv::SjisToUtf8(bytes.substr(open + 1, static_cast<size_t>(l.wordEnd) - open - 2));
}

class Linter {
 public:
  // Where the diagnostics of the following checks go.
  void SetOutput(std::vector<Diagnostic>* out) { out_ = out; }
  void Error(int line, const std::string& message) { out_->push_back({line, true, message}); }
  void Warning(int line, const std::string& message) { out_->push_back({line, false, message}); }

  void Check(Script& s) {
    std::set<int32_t> scenes;
    std::vector<std::pair<int, int32_t>> targets;
    int openBlock = 0;
    std::string openWord;
    for (const Line& l : s.lines) {
      const int line = s.LineAt(l.info.start);
      CheckLineEnds(s, l);
      if (l.info.fullLength > qv::QVText::kLineSize - 1) {
        Error(line, "line of " + std::to_string(l.info.fullLength) +
                        " bytes; only its first 1023 are compiled");
      }
      const bool compiled = s.Compiled(l);
      if (!compiled && l.info.record >= 0) {
        Error(line, "not compiled: a line needs a line end and at least one more byte after it");
      }
      switch (l.info.kind) {
        case qv::LineKind::NotCommand:
          if (l.bytes.find_first_not_of(" \t") != std::string::npos) {
            Warning(line, "text outside a text block is ignored");
          }
          break;
        case qv::LineKind::NoClosingBracket:
          Error(line, "no ']' closes the command word; the line compiles to nothing");
          break;
        case qv::LineKind::WordTooLong:
          Error(line, "command word of 13 bytes or more; the line compiles to nothing");
          break;
        case qv::LineKind::UnknownWord:
          Error(line, "unknown command word [" + WordOf(l.info, l.bytes) +
                          "]; the line compiles to nothing");
          break;
        case qv::LineKind::Command: {
          FetchRecord(s, l);
          const uint8_t g = s.text->GetGroup();
          const uint8_t c = s.text->GetCode();
          CheckCommand(s, l, line);
          if (Is(g, c, 4, 0)) {
            const char* args = reinterpret_cast<const char*>(
                s.text->Bytecode().Data() + l.info.record + qv::QVText::kRecordHeaderSize);
            const int32_t n = s.text->HasArgs() ? qv::FirstNumber(args) : -1;
            if (n >= 0 && n < qv::QVText::kSceneCount) scenes.insert(n);
          }
          for (const SceneArgument& a : kSceneArguments) {
            if (Is(g, c, a.group, a.code) && s.text->HasArg(a.index)) {
              targets.emplace_back(line, s.text->ArgInt(a.index));
            }
          }
          if (compiled && g == 3 && (c == 0 || c == 1)) {
            openBlock = line;
            openWord = WordOf(l.info, l.bytes);
          }
          break;
        }
        case qv::LineKind::Text:
          if (FindByte(l.bytes, 0, ',') != std::string::npos) {
            Warning(line, "an ASCII comma in message text hides the rest of the line");
          }
          break;
        case qv::LineKind::Close:
          if (compiled) openBlock = 0;
          break;
        default: break;
      }
    }
    if (openBlock > 0)
      Error(openBlock, "text block of [" + openWord + "] is never closed with [/]");
    for (const auto& [line, scene] : targets) {
      if (scene < 0 || scene >= qv::QVText::kSceneCount) {
        Error(line,
              "scene " + std::to_string(scene) + " is outside 0..255; the jump is passed over");
      } else if (scenes.count(scene) == 0) {
        Error(line, "scene " + std::to_string(scene) +
                        " is defined by no [場面番号] of this file; the jump restarts the script");
      }
    }
  }

  // Runs every declaration of the script into the name table.
  void Declare(Script& s) {
    ForEachCommand(s, [&](const Line&) {
      if (Is(s.text->GetGroup(), s.text->GetCode(), 6, 0)) variables_.Execute(*s.text);
    });
  }

  // Runs the variable commands and conditions, each name looked up in vain being an error.
  void CheckUses(Script& s) {
    int line = 0;
    std::set<std::pair<int, std::string>> seen;
    variables_.SetUnboundNameObserver([&](const qv::QVString& name) {
      const std::string utf8 = qv::SjisToUtf8(name.CStr());
      if (seen.insert({line, utf8}).second) {
        Error(line, "variable '" + utf8 + "' is used but never declared");
      }
    });
    ForEachCommand(s, [&](const Line& l) {
      line = s.LineAt(l.info.start);
      const uint8_t g = s.text->GetGroup();
      const uint8_t c = s.text->GetCode();
      if (g == 6 && c >= 1 && c <= 4) variables_.Execute(*s.text);
      if ((Is(g, c, 4, 11) || Is(g, c, 0, 4)) && s.text->HasArg(0)) {
        variables_.Condition(s.text->ArgString(0));
      }
    });
    variables_.SetUnboundNameObserver(nullptr);
  }

 private:
  template <typename F>
  void ForEachCommand(Script& s, F&& f) {
    for (const Line& l : s.lines) {
      if (l.info.kind != qv::LineKind::Command) continue;
      FetchRecord(s, l);
      f(l);
    }
  }

  // LF bytes inside a line are line ends the compiler did not take.
  void CheckLineEnds(const Script& s, const Line& l) {
    const auto end = std::min(static_cast<size_t>(l.info.end), s.source.size());
    for (auto i = static_cast<size_t>(l.info.start); i < end; ++i) {
      if (s.source[i] == '\n') {
        Error(s.LineAt(static_cast<int32_t>(i)),
              "line end without CR: this line and the next compile as one");
      }
    }
  }

  void CheckCommand(const Script& s, const Line& l, int line) {
    const qv::QVText& text = *s.text;
    const std::string word = WordOf(l.info, l.bytes);
    const auto after = static_cast<size_t>(l.info.wordEnd);
    size_t rest = after;
    if (!text.HasArgs()) {
      if (after < l.bytes.size() && l.bytes[after] == '(') {
        Error(line, "arguments lost: no ')' on the line");
      } else if (FindByte(l.bytes, after, '(') != std::string::npos) {
        Error(line, "arguments lost: the byte after ']' is not '('");
      }
    } else {
      rest = FindLastByte(l.bytes, after + 1, ')') + 1;
    }
    if (FindByte(l.bytes, rest, '[') != std::string::npos) {
      Warning(line, "only the first command of a line is compiled");
    }
    for (const Required& r : kRequired) {
      const int32_t present = PresentArguments(text);
      if (Is(text.GetGroup(), text.GetCode(), r.group, r.code) && present < r.count) {
        Error(line, "[" + word + "] needs " + std::to_string(r.count) + " arguments, has " +
                        std::to_string(present) + "; it does nothing");
      }
    }
  }

  std::vector<Diagnostic>* out_ = nullptr;
  qv::QVGroup6 variables_;
};

}  // namespace

int LintScripts(const std::vector<std::string>& files, const std::string& declarations) {
  int status = 0;
  std::vector<std::unique_ptr<Script>> scripts;
  for (const std::string& path : files) {
    auto s = std::make_unique<Script>();
    s->path = path;
    std::string error;
    if (!Load(*s, error)) {
      std::fprintf(stderr, "qvtool vns: %s\n", error.c_str());
      status = 1;
      continue;
    }
    scripts.push_back(std::move(s));
  }
  Linter linter;
  if (!declarations.empty()) {
    Script settings;
    settings.path = declarations;
    std::string error;
    if (!Load(settings, error)) {
      std::fprintf(stderr, "qvtool vns: %s\n", error.c_str());
      return 1;
    }
    linter.Declare(settings);
    for (auto& s : scripts) linter.Declare(*s);
  }
  for (auto& s : scripts) {
    std::vector<Diagnostic> found;
    linter.SetOutput(&found);
    linter.Check(*s);
    if (!declarations.empty()) linter.CheckUses(*s);
    std::stable_sort(found.begin(), found.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (const Diagnostic& d : found) {
      std::printf("%s:%d: %s: %s\n", s->path.c_str(), d.line, d.error ? "error" : "warning",
                  d.message.c_str());
      if (d.error) status = 1;
    }
  }
  return status;
}

}  // namespace qvtool
