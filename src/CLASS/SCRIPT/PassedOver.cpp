// PassedOver: the author's mode's checks of a command, read from the command table.
#include "CLASS/SCRIPT/PassedOver.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CLASS/SCRIPT/ArgRanges.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"

namespace qv {

void LineTable::Compile(QVText& text, QVMemoryStream& source) {
  lines_.clear();
  // Filled front to back, so the offsets are in ascending order, which the binary search below
  // depends on.
  std::vector<int32_t> lineFeeds;
  for (int32_t i = 0; i < source.Size(); ++i) {
    if (source.Data()[i] == '\n') lineFeeds.push_back(i);
  }
  text.Compile(source, [&](const CompiledLine& l) {
    // A negative record gets no entry.
    if (l.record < 0) return;
    const auto it = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), l.start);
    lines_[l.record] = static_cast<int>(it - lineFeeds.begin()) + 1;
  });
}

// Only the exact offset of a record matches; one inside a record gives 0, not the nearest line.
int LineTable::LineOf(int32_t record) const {
  const auto it = lines_.find(record);
  return it != lines_.end() ? it->second : 0;
}

void TellPassedOver(const std::string& name, int line, int32_t record, const std::string& what) {
  // A name without a dot is kept whole, since substr then runs to the end.
  const std::string number = name.substr(0, name.find('.'));
  const std::string where = line > 0 ? std::to_string(line) : "offset " + std::to_string(record);
  std::fprintf(stderr, "qvplay: Script/%s:%s: %s\n", name.c_str(), where.c_str(), what.c_str());
  if (line > 0) {
    Trace("warning", {{"what", what}, {"script", number}, {"line", line}});
  } else {
    Trace("warning", {{"what", what}, {"script", number}, {"offset", record}});
  }
}

namespace {

const char* FolderOf(FileKind kind) {
  switch (kind) {
    case FileKind::Image: return "Graphic";
    case FileKind::Sound:
    case FileKind::Voice: return "Wave";
    case FileKind::Script: return "Script";
    case FileKind::None: break;
  }
  return "";
}

}  // namespace

void CheckBeforeRunning(const QVText& text, const std::string& file, int line, int32_t record) {
  // Groups and codes the table lacks are passed by without a warning.
  const CommandRow* row = FindCommand(text.GetGroup(), text.GetCode());
  // Group 0 records are choice items and the text lines of blocks passed over.
  if (row == nullptr || row->word.group == 0) return;
  const std::string word = "[" + SjisToUtf8(row->word.name) + "] ";
  auto tell = [&](const std::string& what) { TellPassedOver(file, line, record, word + what); };
  // Comes first because a command short of arguments does nothing, which makes the later checks
  // pointless.
  if (text.ArgCount() < row->minArgs) {
    tell("needs " + std::to_string(row->minArgs) + " argument" + (row->minArgs == 1 ? "" : "s") +
         ", has " + std::to_string(text.ArgCount()) + "; it does nothing");
    return;
  }
  for (const ArgRange& r : row->ranges) {
    // A negative index marks a range that is not in use, and an argument left out has no number to
    // check.
    if (r.index < 0 || !text.HasArg(r.index)) continue;
    const int32_t n = text.ArgInt(r.index);
    if (n >= r.low && n <= r.high) continue;
    const std::string found =
        std::string(r.what) + " " + std::to_string(n) + " is " + RangeWords(r);
    // This effect ends all checking, whereas a number that counts as another lets the loop go on,
    // so one command can be told of several times.
    if (r.effect == OutOfRange::Nothing) {
      tell(found + "; it does nothing");
      return;
    }
    tell(found + "; it counts as " + std::to_string(CountedAs(r, n)));
  }
  const NumberNeedsNext& needs = row->numberNeedsNext;
  // A negative index means the command has no such rule; otherwise the argument needed is the one
  // right after it.
  if (needs.index >= 0 && text.HasArg(needs.index) && !text.HasArg(needs.index + 1)) {
    if (ReadsAsNumber(text.ArgString(needs.index))) {
      tell(std::string("a number ") + needs.what + " without " + needs.next + "; it does nothing");
    }
  }
  if (row->file.kind != FileKind::None && text.HasArg(row->file.index)) {
    // A script is given by number and turned into its file name; the other kinds give the name
    // itself.
    const QVString file = row->file.kind == FileKind::Script
                              ? ScriptFileName(text.ArgInt(row->file.index))
                              : text.ArgString(row->file.index);
    const char* folder = FolderOf(row->file.kind);
    // Loading the file is the test of its presence.
    if (!LoadResource(folder, file)) {
      tell(std::string(folder) + "/" + SjisToUtf8(file.CStr()) + " is missing");
    }
  }
  // Numbers of 0 or below are not looked up; 3 looks for Bgm/3.ogg.
  if (row->music >= 0 && text.HasArg(row->music) && text.ArgInt(row->music) > 0) {
    const std::string file = std::to_string(text.ArgInt(row->music)) + ".ogg";
    if (!LoadResource("Bgm", QVString(file.c_str()))) tell("Bgm/" + file + " is missing");
  }
  if (row->scene.use == SceneUse::Jump && text.HasArg(row->scene.index)) {
    const int32_t scene = text.ArgInt(row->scene.index);
    // The message spells out 0..255, so it has to change along with kSceneCount.
    if (scene < 0 || scene >= QVText::kSceneCount) {
      tell("scene " + std::to_string(scene) + " is outside 0..255; the jump is passed over");
    }
  }
}

}  // namespace qv
