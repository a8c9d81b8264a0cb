// qvtool vns lint: compiles each script with the engine's compiler, watching every line end, and
// reads the records back as the interpreter would.
#include "VnsLint.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/SCRIPT/ArgRanges.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "Findings.h"
#include "SceneTarget.h"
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
  std::string shown;  // the name other scripts' findings give it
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

void Prepare(Script& s) {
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

// The parts of a condition between its "&" bytes, as Condition splits it.
std::vector<std::string> ConditionParts(const std::string& condition) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t amp; (amp = FindByte(condition, start, '&')) != std::string::npos; start = amp + 1) {
    parts.push_back(condition.substr(start, amp - start));
  }
  parts.push_back(condition.substr(start));
  return parts;
}

bool IsOperatorByte(char c) {
  return c == '*' || c == '/' || c == '%' || c == '+' || c == '-' || c == '(' || c == ')';
}

// The words of an expression that are neither numbers nor $variables: the evaluator reads each
// as 0. Tokens split as the evaluator splits them.
std::vector<std::string> BareWords(const std::string& expression) {
  std::vector<std::string> words;
  for (size_t i = 0; i < expression.size();) {
    if (IsOperatorByte(expression[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < expression.size() && !IsOperatorByte(expression[i]) &&
           (expression[i] != '$' || i == start)) {
      i += qv::IsSjisLeadByte(static_cast<uint8_t>(expression[i])) && i + 1 < expression.size() ? 2
                                                                                                : 1;
    }
    const char first = expression[start];
    if (first != '$' && (first < '0' || first > '9'))
      words.push_back(expression.substr(start, i - start));
  }
  return words;
}

// The number of a script file named as 脚本交換 names it (0001.vns is 1); -1 for other names.
int32_t ScriptNumberOf(const std::string& path) {
  const std::string name = qv::Utf8(qv::Utf8Path(path).filename());
  const size_t dot = name.find('.');
  uint32_t n = 0;
  if (dot == std::string::npos || name.substr(dot) != ".vns" ||
      !qv::ParseDecimal(name.substr(0, dot), 9999, n) ||
      name != qv::ScriptFileName(static_cast<int32_t>(n)).CStr()) {
    return -1;
  }
  return static_cast<int32_t>(n);
}

// A file still in UTF-8, or with LF line ends, compiles to nonsense line by line: one message
// for the file, at the first line concerned, naming the command that mends it. {0, ""} when
// the file has neither.
std::pair<int, std::string> WholeFileProblem(const Script& s) {
  bool multiByte = false;
  bool valid = true;
  size_t firstMultiByte = 0;
  for (size_t i = 0; i < s.source.size() && valid;) {
    const size_t start = i;
    qv::NextUtf8Char(s.source, i, &valid);
    if (i - start >= 3 && !multiByte) {
      multiByte = true;
      firstMultiByte = start;
    }
  }
  if (valid && multiByte) {
    return {s.LineAt(static_cast<int32_t>(firstMultiByte)), Say(finding::kUtf8)};
  }
  for (size_t i = 0; i < s.source.size(); ++i) {
    if (s.source[i] == '\n' && (i == 0 || s.source[i - 1] != '\r')) {
      return {s.LineAt(static_cast<int32_t>(i)), Say(finding::kLfLineEnds)};
    }
  }
  return {0, ""};
}

// The command word a text line starts with, as if it were a command line; empty for text.
std::string CommandWordOf(const std::string& bytes) {
  const size_t open = bytes.find_first_not_of(" \t");
  if (open == std::string::npos || bytes[open] != '[') return {};
  const size_t close = FindByte(bytes, open + 1, ']');
  if (close == std::string::npos || close - open - 1 > 12) return {};
  const std::string word = bytes.substr(open + 1, close - open - 1);
  if (word == "/" || qv::FindCommandWord(word.c_str(), qv::kCommandWordCount) < 0) return {};
  return qv::SjisToUtf8(word);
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

  // Scripts given to lint, by their number, for the scenes of script changes.
  void AddScript(Script& s) {
    const int32_t n = ScriptNumberOf(s.path);
    if (n >= 0) byNumber_[n] = &s;
  }

  void Check(Script& s) {
    std::vector<std::pair<int, int32_t>> targets;
    int openBlock = 0;
    std::string openWord;
    int choiceItems = -1;  // items of the open choice block; -1 outside one
    bool shown = true;     // the open text block is shown (文章表示 blocks are passed over)
    bool commandInBlock = false;  // a command line was found inside the open block
    for (const Line& l : s.lines) {
      const int line = s.LineAt(l.info.start);
      if (l.info.fullLength > qv::QVText::kLineSize - 1) {
        Error(line, Say(finding::kLongLine, {std::to_string(l.info.fullLength)}));
      }
      const bool compiled = s.Compiled(l);
      if (!compiled && l.info.record >= 0) {
        Error(line, Say(finding::kNotCompiled));
      }
      switch (l.info.kind) {
        case qv::LineKind::NotCommand:
          if (l.bytes.find_first_not_of(" \t") != std::string::npos) {
            Warning(line, Say(finding::kStrayText));
          }
          break;
        case qv::LineKind::NoClosingBracket: Error(line, Say(finding::kNoClosingBracket)); break;
        case qv::LineKind::WordTooLong: Error(line, Say(finding::kLongWord)); break;
        case qv::LineKind::UnknownWord:
          Error(line, Say(finding::kUnknownWord, {WordOf(l.info, l.bytes)}));
          break;
        case qv::LineKind::Command: {
          FetchRecord(s, l);
          const qv::CommandRow& row = CurrentRow(s);
          const std::string word = WordOf(l.info, l.bytes);
          CheckCommand(s, l, line, row);
          CheckChoiceBlock(line, row, word, choiceItems);
          CheckRanges(s, line, row);
          if (IsCurrent(s, qv::command::kDeclare) && s.text->HasArg(0) &&
              qv::QVGroup6::KindOfWord(s.text->ArgString(0)) == 0) {
            Error(line, Say(finding::kUnknownKind, {qv::SjisToUtf8(s.text->ArgString(0).CStr())}));
          }
          if (row.scene.use == qv::SceneUse::Jump && s.text->HasArg(row.scene.index)) {
            targets.emplace_back(line, s.text->ArgInt(row.scene.index));
          }
          if (row.scene.use == qv::SceneUse::NextScript && s.text->HasArg(row.scene.index) &&
              s.text->HasArg(row.file.index)) {
            CheckScriptChange(line, s.text->ArgInt(row.file.index),
                              s.text->ArgInt(row.scene.index));
          }
          if (compiled && row.opensText) {
            openBlock = line;
            openWord = word;
            commandInBlock = false;
            shown = IsCurrent(s, qv::command::kMessage);
          }
          break;
        }
        case qv::LineKind::Text: {
          const std::string command = CommandWordOf(l.bytes);
          if (!command.empty()) {
            // The author's [/] is missing above: say so where the block opens, once.
            if (!commandInBlock) {
              Error(openBlock,
                    Say(finding::kCommandInBlock, {openWord, std::to_string(line), command}));
            }
            commandInBlock = true;
            break;
          }
          if (shown && FindByte(l.bytes, 0, ',') != std::string::npos) {
            Warning(line, Say(finding::kCommaInText));
          }
          const std::string text = l.bytes.substr(0, FindByte(l.bytes, 0, ','));
          const std::string undrawn = qv::UndrawnBytes(text);
          if (shown && !undrawn.empty()) {
            Warning(line, Say(finding::kHalfWidthText, {qv::SjisToUtf8(undrawn)}));
          }
          break;
        }
        case qv::LineKind::Close: {
          if (compiled) openBlock = 0;
          const size_t open = FindByte(l.bytes, 0, '[');
          if (l.info.textMode && l.bytes.find_first_not_of(" \t") < open) {
            Error(line, Say(finding::kTextBeforeClose));
          }
          break;
        }
        default: break;
      }
    }
    if (openBlock > 0) Error(openBlock, Say(finding::kUnclosedBlock, {openWord}));
    for (const auto& [line, scene] : targets) {
      const std::string problem = SceneTargetProblem(scene, *s.text, "this file", false);
      if (!problem.empty()) Error(line, problem);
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
        Error(line, Say(finding::kUndeclared, {utf8}));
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
        CheckCondition(line, s.text->ArgString(row.condition).CStr());
      }
      if (IsCurrent(s, qv::command::kAssign) && s.text->HasArg(1)) {
        const qv::QVHashItem* v = variables_.Names().Find(s.text->ArgString(0));
        if (v != nullptr && (v->kind == 1 || v->kind == 4)) {
          CheckExpression(line, s.text->ArgString(1).CStr());
        }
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

  // A choice block holds only its items, its time limit and [/]; the choice reads at most five
  // items, and anything else ends it there.
  void CheckChoiceBlock(int line, const qv::CommandRow& row, const std::string& word, int& items) {
    auto is = [&row](const qv::CommandRow& r) { return qv::Is(row.word.group, row.word.code, r); };
    const bool item = is(qv::command::kChoiceItem) || is(qv::command::kChoiceIf);
    const bool ofBlock = item || is(qv::command::kChoiceTime);
    if (is(qv::command::kChoice)) {
      items = 0;
    } else if (items < 0) {
      if (ofBlock) Error(line, Say(finding::kItemOutsideChoice, {word}));
    } else if (is(qv::command::kClose)) {
      items = -1;
    } else if (!ofBlock) {
      Error(line, Say(finding::kCommandInChoice, {word}));
      items = -1;
    } else if (item && ++items > qv::QVGroup4::kChoiceCount) {
      Error(line, Say(finding::kSixthItem));
      items = -1;
    }
  }

  // The ranges the table gives the numeric arguments, and a number that needs the next
  // argument.
  void CheckRanges(const Script& s, int line, const qv::CommandRow& row) {
    const qv::QVText& text = *s.text;
    for (const qv::ArgRange& r : row.ranges) {
      if (r.index < 0 || !text.HasArg(r.index)) continue;
      const int32_t n = text.ArgInt(r.index);
      if (n >= r.low && n <= r.high) continue;
      const std::string number = std::to_string(n);
      if (r.effect == qv::OutOfRange::Nothing) {
        Error(line, Say(finding::kOutOfRangeNothing, {r.what, number, qv::RangeWords(r)}));
      } else {
        Warning(line, Say(finding::kOutOfRangeCounts, {r.what, number, qv::RangeWords(r),
                                                       std::to_string(qv::CountedAs(r, n))}));
      }
    }
    const qv::NumberNeedsNext& needs = row.numberNeedsNext;
    if (needs.index >= 0 && text.HasArg(needs.index) && !text.HasArg(needs.index + 1)) {
      if (qv::ReadsAsNumber(text.ArgString(needs.index))) {
        Error(line, Say(finding::kNumberNeedsNext, {needs.what, needs.next}));
      }
    }
  }

  void CheckScriptChange(int line, int32_t number, int32_t scene) {
    const auto it = byNumber_.find(number);
    if (it == byNumber_.end()) return;
    const std::string problem =
        SceneTargetProblem(scene, *it->second->text, it->second->shown, true);
    if (!problem.empty()) Error(line, problem);
  }

  // Each part of a condition on its own, so that a false part does not hide the names after
  // it; a lone "=" or "!" makes its part false, and a declared name without "$" in a
  // comparison reads as 0.
  void CheckCondition(int line, const std::string& condition) {
    for (const std::string& part : ConditionParts(condition)) {
      variables_.Condition(qv::QVString(part.c_str()));
      size_t op = std::string::npos;
      for (const char c : {'=', '!', '<', '>'}) op = std::min(op, FindByte(part, 0, c));
      if (op == std::string::npos) continue;
      const bool lone =
          (part[op] == '=' || part[op] == '!') && (op + 1 >= part.size() || part[op + 1] != '=');
      if (lone) {
        const std::string lone(1, part[op]);
        Error(line, Say(finding::kLoneOperator, {lone, qv::SjisToUtf8(part), lone + "="}));
      }
      const size_t right = op + (op + 1 < part.size() && part[op + 1] == '=' ? 2 : 1);
      CheckExpression(line, part.substr(0, op));
      CheckExpression(line, part.substr(right));
    }
  }

  void CheckExpression(int line, const std::string& expression) {
    for (const std::string& word : BareWords(expression)) {
      if (variables_.Names().Find(qv::QVString(word.c_str())) != nullptr) {
        Error(line, Say(finding::kNameWithoutDollar, {qv::SjisToUtf8(word)}));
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
        Error(line, Say(finding::kNoClosingParenthesis));
      } else if (FindByte(l.bytes, after, '(') != std::string::npos) {
        Error(line, Say(finding::kNoOpeningParenthesis));
      }
    } else {
      rest = FindLastByte(l.bytes, after + 1, ')') + 1;
    }
    if (FindByte(l.bytes, rest, '[') != std::string::npos) {
      Warning(line, Say(finding::kSecondCommand));
    }
    const int32_t present = text.ArgCount();
    if (present < row.minArgs) {
      const std::string count =
          std::to_string(row.minArgs) + (row.minArgs == 1 ? " argument" : " arguments");
      Error(line, Say(finding::kTooFewArguments, {word, count, std::to_string(present)}));
    }
  }

  std::vector<Diagnostic>* out_ = nullptr;
  qv::QVGroup6 variables_;
  std::map<int32_t, Script*> byNumber_;
};

}  // namespace

std::vector<LintFinding> LintSources(const std::vector<LintInput>& inputs,
                                     const LintInput* declarations) {
  std::vector<std::unique_ptr<Script>> scripts;
  for (const LintInput& in : inputs) {
    auto s = std::make_unique<Script>();
    s->path = in.path;
    s->source = in.bytes;
    s->shown = in.shown.empty() ? in.path : in.shown;
    Prepare(*s);
    scripts.push_back(std::move(s));
  }
  Linter linter;
  if (declarations != nullptr) {
    Script settings;
    settings.path = declarations->path;
    settings.source = declarations->bytes;
    Prepare(settings);
    linter.Declare(settings);
    for (auto& s : scripts) linter.Declare(*s);
  }
  std::vector<std::pair<int, std::string>> problems;
  for (auto& s : scripts) {
    problems.push_back(WholeFileProblem(*s));
    // Its scenes are not those its author wrote.
    if (problems.back().second.empty()) linter.AddScript(*s);
  }
  std::vector<LintFinding> all;
  for (size_t i = 0; i < scripts.size(); ++i) {
    Script& s = *scripts[i];
    std::vector<Diagnostic> found;
    linter.SetOutput(&found);
    const auto& [line, problem] = problems[i];
    if (!problem.empty()) {
      linter.Error(line, problem);
    } else {
      linter.Check(s);
      if (declarations != nullptr) linter.CheckUses(s);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (Diagnostic& d : found) {
      all.push_back({i, d.line, d.error, !problem.empty(), std::move(d.message)});
    }
  }
  return all;
}

std::string FindingLine(const std::string& where, const LintFinding& f) {
  return where + ":" + std::to_string(f.line) + ": " + (f.error ? "error: " : "warning: ") +
         f.message;
}

int LintScripts(const std::vector<std::string>& files, const std::string& declarations,
                const SourceMap& sources) {
  int status = 0;
  std::vector<LintInput> inputs;
  for (const std::string& path : files) {
    LintInput in{path, {}, sources.SourceOf(path)};
    std::string error;
    if (!ReadWholeFile(path, in.bytes, error)) {
      std::fprintf(stderr, "qvtool vns: %s\n", error.c_str());
      status = 1;
      continue;
    }
    inputs.push_back(std::move(in));
  }
  LintInput settings{declarations, {}, {}};
  if (!declarations.empty()) {
    std::string error;
    if (!ReadWholeFile(declarations, settings.bytes, error)) {
      std::fprintf(stderr, "qvtool vns: %s\n", error.c_str());
      return 1;
    }
  }
  for (const LintFinding& f : LintSources(inputs, declarations.empty() ? nullptr : &settings)) {
    std::printf("%s\n", FindingLine(sources.SourceOf(inputs[f.script].path), f).c_str());
    if (f.error) status = 1;
  }
  return status;
}

}  // namespace qvtool
