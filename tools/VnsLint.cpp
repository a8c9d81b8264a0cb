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

// The table row of the script's current command; a command line always has one.
const qv::CommandRow& CurrentRow(const Script& s) {
  const qv::CommandRow* row = qv::FindCommand(s.text->GetGroup(), s.text->GetCode());
  return row != nullptr ? *row : qv::command::kEndRecord;
}

bool IsCurrent(const Script& s, const qv::CommandRow& row) {
  return qv::Is(s.text->GetGroup(), s.text->GetCode(), row);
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
          const qv::CommandRow& row = CurrentRow(s);
          CheckCommand(s, l, line, row);
          if (row.scene.use == qv::SceneUse::Defines) {
            // As the scene index reads it: the first number of the whole argument text.
            const char* args = reinterpret_cast<const char*>(
                s.text->Bytecode().Data() + l.info.record + qv::QVText::kRecordHeaderSize);
            const int32_t n = s.text->HasArgs() ? qv::FirstNumber(args) : -1;
            if (n >= 0 && n < qv::QVText::kSceneCount) scenes.insert(n);
          }
          if (row.scene.use == qv::SceneUse::Jump && s.text->HasArg(row.scene.index)) {
            targets.emplace_back(line, s.text->ArgInt(row.scene.index));
          }
          if (compiled && row.opensText) {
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
      if (IsCurrent(s, qv::command::kDeclare)) variables_.Execute(*s.text);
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
      const qv::CommandRow& row = CurrentRow(s);
      // The rest of the declaration's group reads and writes variables by name.
      if (row.word.group == qv::command::kDeclare.word.group &&
          !IsCurrent(s, qv::command::kDeclare)) {
        variables_.Execute(*s.text);
      }
      if (row.condition >= 0 && s.text->HasArg(row.condition)) {
        variables_.Condition(s.text->ArgString(row.condition));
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

  void CheckCommand(const Script& s, const Line& l, int line, const qv::CommandRow& row) {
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
    const int32_t present = text.ArgCount();
    if (present < row.minArgs) {
      Error(line, "[" + word + "] needs " + std::to_string(row.minArgs) + " arguments, has " +
                      std::to_string(present) + "; it does nothing");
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
