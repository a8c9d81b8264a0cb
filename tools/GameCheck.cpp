// qvtool check: looks every file up as the engine does (the archive first, then the folder),
// compiles every script with the engine's compiler and lays messages out with its window.
#include "GameCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SOUND/OggDecoder.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "GameFiles.h"
#include "SceneTarget.h"
#include "ScreenSession.h"

namespace qvtool {

namespace {

namespace fs = std::filesystem;

// A choice item's text starts 8 pixels into its 420-pixel frame.
constexpr int kChoiceTextWidth = 404;

// The argument that gives a music number.
struct MusicArgument {
  const qv::CommandRow& row;
  int32_t index;
};
constexpr MusicArgument kMusicArguments[] = {
    {qv::command::kScreenFade, 1}, {qv::command::kScreenColourFade, 4},
    {qv::command::kRuleWipe, 2},   {qv::command::kRuleColourWipe, 5},
    {qv::command::kMusicPlay, 0},  {qv::command::kMusicCrossFade, 1},
};

std::string Utf8(const std::string& sjis) { return qv::SjisToUtf8(sjis); }

// A byte limit in full-width characters, two bytes each in Shift-JIS.
std::string FullWidth(int32_t bytes) {
  return std::to_string(bytes / 2) + " full-width characters";
}

// One script as the engine compiles it, with the source line of each record.
struct Script {
  std::string name;  // Shift-JIS, as the lookup takes it
  std::string where;
  std::unique_ptr<qv::QVText> text = std::make_unique<qv::QVText>();
  std::map<int32_t, int> lineOf;

  std::string At(int32_t record) const { return where + ":" + std::to_string(lineOf.at(record)); }
};

class Checker {
 public:
  explicit Checker(const std::string& dir) : dir_(dir) {}

  int Run() {
    CheckEngineFiles();
    for (const char* folder : kResourceFolders) CheckArchive(folder);
    LoadScripts();
    FillStringVariables();
    for (auto& [name, script] : scripts_) CheckScript(*script);
    return problems_ == 0 ? 0 : 1;
  }

 private:
  void Report(const std::string& where, const std::string& what) {
    std::printf("%s: %s\n", where.c_str(), what.c_str());
    ++problems_;
  }

  static bool Load(const char* folder, const std::string& name) {
    return qv::LoadResource(folder, name.c_str());
  }

  static std::string Path(const char* folder, const std::string& name) {
    return std::string(folder) + "/" + Utf8(name);
  }

  // What is wrong with a picture for the engine, which passes over one that is missing or does
  // not decode; empty when nothing is.
  static std::string PictureProblem(const char* folder, const std::string& name) {
    if (!Load(folder, name)) return "is missing";
    qv::QVDIBBuf16 image;
    if (!image.LoadFromStream(*qv::resources.loadBuffer) || image.GetWidth() == 0) {
      return "is not a .qvg picture the engine can load";
    }
    return {};
  }

  // A wipe with anything but a 640x480 opaque .qvg quietly reuses the previous rule.
  static std::string RuleProblem(const std::string& name) {
    if (!Load("Graphic", name)) return "is missing";
    const uint8_t* h = qv::resources.loadBuffer->Data();
    auto word = [&](int at) {
      return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | static_cast<uint32_t>(h[at + 3]) << 24;
    };
    if (qv::resources.loadBuffer->Size() < 12 || h[0] != qv::QVDIB16::kQvgMagic || h[1] != 0 ||
        word(4) != 640 || word(8) != 480) {
      return "is not a 640x480 rule image without alpha";
    }
    return {};
  }

  // Sounds are opened by the decoder from the archive entry, else from the loose file.
  static std::string SoundProblem(const char* folder, const std::string& name) {
    const qv::QVString base = qv::resources.baseDirectory + qv::QVString(folder);
    if (qv::OpenOggPakFile(0, (base + qv::QVString(".pak")).CStr(), name.c_str()) != 0 ||
        qv::OpenOggFile(0, (base + qv::QVString("\\") + qv::QVString(name.c_str())).CStr()) != 0) {
      return {};
    }
    return Load(folder, name) ? "is not an Ogg Vorbis sound the engine can play" : "is missing";
  }

  void Need(const std::string& where, const char* folder, const std::string& name,
            const std::string& problem) {
    if (!problem.empty()) Report(where, Path(folder, name) + " " + problem);
  }
  void NeedPicture(const std::string& where, const std::string& name) {
    Need(where, "Graphic", name, PictureProblem("Graphic", name));
  }
  void NeedRule(const std::string& where, const std::string& name) {
    Need(where, "Graphic", name, RuleProblem(name));
  }
  void NeedSound(const std::string& where, const char* folder, const std::string& name) {
    Need(where, folder, name, SoundProblem(folder, name));
  }
  void NeedMusic(const std::string& where, int32_t number) {
    if (number > 0) NeedSound(where, "Bgm", std::to_string(number) + ".ogg");
  }

  void CheckEngineFiles() {
    for (const EngineFile& f : kEngineFiles) {
      std::string problem;
      if (std::strcmp(f.folder, "Script") == 0) {
        if (!Load(f.folder, f.name)) problem = "is missing";
      } else if (f.width == 0) {
        problem = SoundProblem(f.folder, f.name);
      } else {
        problem = PictureProblem(f.folder, f.name);
      }
      if (!problem.empty()) Need("the engine", f.folder, f.name, problem + ": " + f.role);
    }
  }

  // Entries the engine cannot read, and loose files that an archive entry hides.
  void CheckArchive(const char* folder) {
    const std::string where = std::string(folder) + ".pak";
    std::error_code ec;
    std::set<std::string> names;
    if (fs::exists(qv::Utf8Path(dir_ + "/" + where), ec)) {
      qv::PakReader pak;
      if (!pak.Open((dir_ + "/" + where).c_str())) {
        Report(where, "cannot be read");
        return;
      }
      for (qv::ArchiveEntry e; pak.Next(e);) {
        const std::string name = Utf8(e.name);
        if (std::strlen(e.name) > static_cast<size_t>(qv::kPakMaxName)) {
          Report(where, "an entry's name fills its field with no end; the engine never finds it");
        } else if (e.method != qv::kPakStored && e.method != qv::kPakLzss) {
          Report(where, "entry " + name + " has the method " + std::to_string(e.method) +
                            ", which the engine passes over");
        } else if (!names.insert(e.name).second) {
          Report(where, "entry " + name + " comes twice; the engine reads only the first");
        }
        if (e.available < e.storedSize) {
          Report(where, "entry " + name + " is cut short: the archive ends inside it");
        }
      }
    }
    entries_[folder] = names;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(qv::Utf8Path(dir_ + "/" + folder), ec)) {
      files.push_back(qv::Utf8(entry.path().filename()));
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      if (names.count(qv::Utf8ToSjis(file)) != 0) {
        Report(std::string(folder) + "/" + file,
               "never read: the engine takes " + file + " from " + where);
      }
    }
  }

  // Every script of the folder and the archive, compiled from where the engine finds it.
  void LoadScripts() {
    std::set<std::string> names;
    for (const std::string& name : entries_["Script"]) names.insert(name);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(qv::Utf8Path(dir_ + "/Script"), ec)) {
      if (entry.is_regular_file(ec))
        names.insert(qv::Utf8ToSjis(qv::Utf8(entry.path().filename())));
    }
    for (const std::string& name : names) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".vns") != 0) continue;
      if (!Load("Script", name)) {
        Report(Path("Script", name), "cannot be read");
        continue;
      }
      auto s = std::make_unique<Script>();
      s->name = name;
      s->where = Path("Script", name);
      std::vector<int32_t> lineFeeds;
      const qv::QVMemoryStream& source = *qv::resources.loadBuffer;
      for (int32_t i = 0; i < source.Size(); ++i) {
        if (source.Data()[i] == '\n') lineFeeds.push_back(i);
      }
      s->text->Compile(*qv::resources.loadBuffer, [&](const qv::CompiledLine& l) {
        if (l.record < 0) return;
        const auto it = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), l.start);
        s->lineOf[l.record] = static_cast<int>(it - lineFeeds.begin()) + 1;
      });
      scripts_[name] = std::move(s);
    }
  }

  // A "T:" code inserts a string variable; the longest text any script assigns stands in for it.
  void FillStringVariables() {
    qv::QVString longest;
    for (auto& [name, s] : scripts_) {
      qv::QVText& text = *s->text;
      text.SetPosition(0);
      for (text.Fetch(); !qv::Is(text.GetGroup(), text.GetCode(), qv::command::kEndRecord);
           text.Fetch()) {
        const qv::QVString value = text.ArgString(1);
        if (qv::Is(text.GetGroup(), text.GetCode(), qv::command::kAssign) && text.HasArg(1) &&
            value.ByteAt(0) != '$' && value.Length() > longest.Length()) {
          longest = value;
        }
      }
    }
    for (int32_t i = 0; i < 100; ++i) qv::VariableStore().SetString(i, longest);
  }

  // Lays the message out as the window does, at once; a page that stops before its end code has
  // filled the window, and the rest of it is never shown.
  void CheckMessage(const std::string& where, const qv::QVString* name, const std::string& text) {
    const qv::QVString page(text.c_str());
    if (!qv::IsControlCodeAt(page, page.Length() - 2, qv::ControlCode::MessageEnd)) return;
    qv::QVMessageOut out;
    out.SetArea(qv::kMessageLeft, qv::kMessageTop, qv::kMessageRight, qv::kMessageBottom,
                qv::kMessageLineGap, 40);
    out.Reset();
    if (name != nullptr) out.ShowName(*name, false);
    qv::TextStop stop = qv::TextStop::PageEnd;
    while (stop == qv::TextStop::PageEnd) stop = out.ShowText(page, false);
    if (stop == qv::TextStop::Full) {
      Report(where, "the message does not fit the window; not shown: " +
                        Utf8(text.substr(static_cast<size_t>(out.FullAt()))));
    } else if (out.CursorY() > qv::kMessageBottom) {
      Report(where, "the message does not fit the window: an inserted text runs past its end");
    }
  }

  void CheckChoiceText(const std::string& where, const qv::QVString& item) {
    if (item.Length() > qv::command::kChoiceTextBytes) {
      Report(where, "a save keeps only " + FullWidth(qv::command::kChoiceTextBytes) +
                        " of this choice item");
    }
    if (qv::mainText().TextWidth(item) > kChoiceTextWidth) {
      Report(where, "the choice item is wider than its frame");
    }
  }

  void CheckSceneTarget(const Script& s, int32_t record, const Script& target, int32_t scene,
                        bool changesScript) {
    const std::string problem =
        SceneTargetProblem(scene, *target.text, target.where, changesScript);
    if (!problem.empty()) Report(s.At(record), problem);
  }

  void CheckScriptChange(const Script& s, int32_t record, int32_t number, int32_t scene) {
    if (number < 0) return;
    const std::string name = qv::ScriptFileName(number).CStr();
    const auto it = scripts_.find(name);
    if (it == scripts_.end()) {
      Report(s.At(record), Path("Script", name) + " is missing");
    } else {
      CheckSceneTarget(s, record, *it->second, scene, true);
    }
  }

  void CheckScript(Script& s) {
    qv::QVText& text = *s.text;
    text.SetPosition(0);
    for (;;) {
      const int32_t at = text.GetPosition();
      text.Fetch();
      const uint8_t group = text.GetGroup();
      const uint8_t code = text.GetCode();
      if (qv::Is(group, code, qv::command::kEndRecord)) break;
      const std::string where = s.At(at);
      auto arg = [&](int i) { return std::string(text.ArgString(i).CStr()); };
      auto has = [&](int i) { return text.HasArg(i); };
      const qv::CommandRow* row = qv::FindCommand(group, code);
      if (row == nullptr) continue;
      if (row->scene.use == qv::SceneUse::Jump && has(row->scene.index)) {
        CheckSceneTarget(s, at, s, text.ArgInt(row->scene.index), false);
      }
      const int32_t file = row->file.index;
      switch (has(file) ? row->file.kind : qv::FileKind::None) {
        case qv::FileKind::Image:
          if (qv::Is(group, code, qv::command::kRuleWipe) ||
              qv::Is(group, code, qv::command::kRuleColourWipe)) {
            NeedRule(where, arg(file));
          } else {
            NeedPicture(where, arg(file));
          }
          break;
        case qv::FileKind::Sound:
        case qv::FileKind::Voice: NeedSound(where, "Wave", arg(file)); break;
        case qv::FileKind::Script:
          if (row->scene.use == qv::SceneUse::NextScript && has(row->scene.index)) {
            CheckScriptChange(s, at, text.ArgInt(file), text.ArgInt(row->scene.index));
          }
          break;
        case qv::FileKind::None: break;
      }
      for (const MusicArgument& m : kMusicArguments) {
        if (qv::Is(group, code, m.row) && has(m.index)) NeedMusic(where, text.ArgInt(m.index));
      }
      if (qv::Is(group, code, qv::command::kSceneNumber) && has(1) &&
          text.ArgString(1).Length() > qv::command::kCaptionBytes) {
        Report(where,
               "a save keeps only " + FullWidth(qv::command::kCaptionBytes) + " of this caption");
      }
      if (qv::Is(group, code, qv::command::kChoiceItem) && has(1)) {
        CheckChoiceText(where, text.ArgString(0));
      }
      if (qv::Is(group, code, qv::command::kChoiceIf) && has(2)) {
        CheckChoiceText(where, text.ArgString(1));
      }
      if (qv::Is(group, code, qv::command::kMessage)) {
        // The block's text lines follow up to its [/]; each keeps what comes before a comma.
        // (A 文章表示 block shows nothing.)
        const qv::QVString name = text.ArgString(0);
        const bool named = has(0);
        std::string page;
        for (;;) {
          const int32_t next = text.GetPosition();
          text.Fetch();
          if (!qv::Is(text.GetGroup(), text.GetCode(), qv::command::kTextRecord)) {
            text.SetPosition(next);
            break;
          }
          if (text.HasArg(0)) page += text.ArgString(0).CStr();
        }
        CheckMessage(where, named ? &name : nullptr, page);
      }
    }
  }

  std::string dir_;
  int problems_ = 0;
  std::map<std::string, std::set<std::string>> entries_;  // usable names of each archive
  std::map<std::string, std::unique_ptr<Script>> scripts_;
};

}  // namespace

int CheckGame(const std::string& gameDir) {
  // The message layout draws, and drawing needs the screen module on a host.
  const ScreenSession screen;
  qv::SetBaseDirectory(gameDir.c_str());
  qv::SetUpPaths();
  qv::CreateVariableStore();
  qv::InitOgg();
  const int status = Checker(gameDir).Run();
  qv::ExitOgg();
  qv::DestroyVariableStore();
  qv::ReleaseShared();
  return status;
}

}  // namespace qvtool
