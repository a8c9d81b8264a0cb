// demo_check: finds what the engine would pass over in silence in a game folder: files its scripts
// name but the folder lacks (pictures, rule images, music, effects, voices, scripts, the engine's
// own pictures and sounds), messages that do not fit the window, and choice items and captions
// that a save would cut short.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/headless/HeadlessPlatform.h"
#include "RUNTIME/FrameTiming.h"

namespace qv::demo {
namespace {

namespace fs = std::filesystem;

// What the engine keeps of a choice item's text and of a caption in a save (bytes, Shift-JIS).
constexpr size_t kChoiceTextBytes = 40;
constexpr size_t kCaptionBytes = 46;
// The lowest line a message may start on.
constexpr int32_t kBottom = 450;
// A choice item's text starts 8 pixels into its 420-pixel frame.
constexpr int kChoiceTextWidth = 404;

struct Checker {
  fs::path stage;    // the game's folders before packing
  fs::path sources;  // where the UTF-8 script sources are, for the messages
  int problems = 0;

  void Report(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    ++problems;
  }

  void Need(const std::string& where, const std::string& file) {
    if (!fs::is_regular_file(stage / file)) Report(where, file + " is missing");
  }

  // A wipe with anything but a 640x480 opaque .qvg quietly reuses the previous rule.
  void NeedRule(const std::string& where, const std::string& file) {
    std::ifstream in(stage / file, std::ios::binary);
    unsigned char header[12] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
      Report(where, file + " is missing");
      return;
    }
    auto word = [&](int at) {
      return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24;
    };
    if (header[0] != 110 || header[1] != 0 || word(4) != 640 || word(8) != 480) {
      Report(where, file + " is not a 640x480 rule image without alpha");
    }
  }

  void NeedMusic(const std::string& where, int32_t number) {
    if (number > 0) Need(where, "Bgm/" + std::to_string(number) + ".ogg");
  }

  // Lays the message out as the window does, at once; a page that stops before its end code has
  // filled the window, and the rest of it is never shown.
  void CheckMessage(const std::string& where, const QVString* name, const std::string& text) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, ">#") != 0) return;
    QVMessageOut out;
    out.SetArea(84, 343, 566, kBottom, 10, 40);
    out.Reset();
    if (name != nullptr) out.ShowName(*name, false);
    const QVString page(text.c_str());
    TextStop stop = TextStop::PageEnd;
    while (stop == TextStop::PageEnd) stop = out.ShowText(page, false);
    if (stop != TextStop::MessageEnd) {
      Report(where, "the message does not fit the window; not shown: " +
                        SjisToUtf8(text.substr(static_cast<size_t>(out.TextPosition()))));
    } else if (out.CursorY() > kBottom) {
      Report(where, "the message does not fit the window: an inserted text runs past its end");
    }
  }

  void CheckChoiceText(const std::string& where, const QVString& item) {
    if (static_cast<size_t>(item.Length()) > kChoiceTextBytes) {
      Report(where, "a save keeps only 20 full-width characters of this choice item");
    }
    if (mainText().TextWidth(item) > kChoiceTextWidth) {
      Report(where, "the choice item is wider than its frame");
    }
  }

  // The items of a choice block, read as the choice reads them.
  void CheckChoice(QVText& text, const std::string& name, std::map<int32_t, int>& lineOf) {
    for (;;) {
      const int32_t at = text.GetPosition();
      text.Fetch();
      if (text.GetGroup() != 0 || text.GetCode() < 2 || text.GetCode() > 4) return;
      const std::string where = name + ":" + std::to_string(lineOf[at]);
      if (text.GetCode() == 2 && text.HasArg(1)) CheckChoiceText(where, text.ArgString(0));
      if (text.GetCode() == 4 && text.HasArg(2)) CheckChoiceText(where, text.ArgString(1));
    }
  }

  // A "T:" code inserts a string variable; the longest text any script assigns stands in for it.
  void FillStringVariables(const std::vector<fs::path>& scripts) {
    QVString longest;
    for (const fs::path& path : scripts) {
      QVMemoryStream source;
      if (!source.LoadFile(path.c_str())) continue;
      QVText text;
      text.Compile(source);
      for (text.Fetch(); text.GetGroup() != 0 || text.GetCode() != 0; text.Fetch()) {
        const QVString value = text.ArgString(1);
        if (text.GetGroup() == 6 && text.GetCode() == 1 && text.HasArg(1) &&
            value.ByteAt(0) != '$' && value.Length() > longest.Length()) {
          longest = value;
        }
      }
    }
    for (int32_t i = 0; i < 100; ++i) VariableStore().SetString(i, longest);
  }

  void CheckScript(const fs::path& path) {
    QVMemoryStream source;
    if (!source.LoadFile(path.c_str())) {
      Report(path.string(), "cannot be read");
      return;
    }
    // Which source line wrote the record at each bytecode offset.
    std::map<int32_t, int> lineOf;
    int line = 0;
    QVText text;
    text.Compile(source, [&](const CompiledLine& l) {
      ++line;
      if (l.record >= 0) lineOf[l.record] = line;
    });
    const std::string name = (sources / path.filename()).string() + ".txt";
    for (;;) {
      const int32_t at = text.GetPosition();
      text.Fetch();
      const uint8_t group = text.GetGroup();
      const uint8_t code = text.GetCode();
      if (group == 0 && code == 0) break;
      const std::string where = name + ":" + std::to_string(lineOf[at]);
      auto arg = [&](int i) { return SjisToUtf8(text.ArgString(i).CStr()); };
      auto has = [&](int i) { return text.HasArg(i); };
      if (group == 1 && (code == 0 || code == 1) && has(1)) Need(where, "Graphic/" + arg(1));
      if (group == 1 && code == 30 && has(0)) Need(where, "Graphic/" + arg(0));
      if (group == 1 && code == 41 && has(1)) NeedMusic(where, text.ArgInt(1));
      if (group == 1 && code == 42 && has(4)) NeedMusic(where, text.ArgInt(4));
      if (group == 1 && code == 43 && has(0)) NeedRule(where, "Graphic/" + arg(0));
      if (group == 1 && code == 43 && has(2)) NeedMusic(where, text.ArgInt(2));
      if (group == 1 && code == 44 && has(0)) NeedRule(where, "Graphic/" + arg(0));
      if (group == 1 && code == 44 && has(5)) NeedMusic(where, text.ArgInt(5));
      if (group == 2 && code == 0 && has(0)) NeedMusic(where, text.ArgInt(0));
      if (group == 2 && code == 2 && has(1)) NeedMusic(where, text.ArgInt(1));
      if (group == 2 && code == 10 && has(0)) Need(where, "Wave/" + arg(0));
      if (group == 3 && code == 1 && has(1)) Need(where, "Wave/" + arg(1));
      if (group == 3 && code == 1) {
        // The block's text lines follow up to its [/]; each keeps what comes before a comma.
        const QVString name = text.ArgString(0);
        const bool named = has(0);
        std::string page;
        for (;;) {
          text.Fetch();
          if (text.GetGroup() != 0 || text.GetCode() != 2) break;
          if (text.HasArg(0)) page += text.ArgString(0).CStr();
        }
        CheckMessage(where, named ? &name : nullptr, page);
      }
      if (group == 4 && code == 10) CheckChoice(text, name, lineOf);
      if (group == 4 && code == 0 && has(1) &&
          static_cast<size_t>(text.ArgString(1).Length()) > kCaptionBytes) {
        Report(where, "a save keeps only 23 full-width characters of this caption");
      }
      if (group == 4 && code == 3 && has(0) && text.ArgInt(0) >= 0) {
        char file[32];
        std::snprintf(file, sizeof file, "Script/%04d.vns", static_cast<int>(text.ArgInt(0)));
        Need(where, file);
      }
    }
  }

  void CheckEngineFiles() {
    for (const char* file :
         {"Script/set.vns", "Script/0000.vns", "System/logo.qvg", "System/win.qvg",
          "System/c01.qvg", "System/sen.qvg", "System/count.qvg", "System/sysm.qvg",
          "System/save01.qvg", "System/save02.qvg", "Graphic/tai.qvg", "Graphic/tb1.qvg",
          "Graphic/tb2.qvg", "Graphic/tb3.qvg", "Graphic/tb4.qvg", "Wave/logo.ogg",
          "Wave/click.ogg", "Bgm/1.ogg"}) {
      Need("the engine", file);
    }
  }
};

}  // namespace
}  // namespace qv::demo

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts(
        "usage: demo_check STAGE_DIR SOURCE_DIR\n"
        "Compiles every STAGE_DIR/Script/*.vns and reports, by the line of its source in\n"
        "SOURCE_DIR, each picture, rule image, music, effect, voice or script it names that\n"
        "STAGE_DIR does not hold, each of the engine's own files that is missing, each\n"
        "message that does not fit the window (a \"T:\" code counts as the longest text\n"
        "any script assigns), and each choice item or caption longer than a save keeps.\n"
        "Exit status 1 when something is found.");
    return 0;
  }
  if (argc != 3) {
    std::fputs("usage: demo_check STAGE_DIR SOURCE_DIR (see --help)\n", stderr);
    return 2;
  }
  // The message layout draws, and drawing needs the screen module on a host.
  qv::HeadlessPlatform host;
  qv::SetHost(&host);
  qv::InitScreen();
  qv::CreateVariableStore();
  qv::demo::Checker checker{argv[1], argv[2]};
  checker.CheckEngineFiles();
  std::error_code error;
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(checker.stage / "Script", error)) {
    if (entry.path().extension() == ".vns") scripts.push_back(entry.path());
  }
  if (error) checker.Report((checker.stage / "Script").string(), error.message());
  std::sort(scripts.begin(), scripts.end());
  checker.FillStringVariables(scripts);
  for (const auto& path : scripts) checker.CheckScript(path);
  qv::DestroyVariableStore();
  qv::ExitScreen();
  qv::SetHost(nullptr);
  return checker.problems == 0 ? 0 : 1;
}
