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
#include "CLASS/SCRIPT/GameFiles.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SOUND/OggDecoder.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "Findings.h"
#include "GameScripts.h"
#include "ScreenSession.h"
#include "VnsLint.h"

namespace qvtool {

namespace {

namespace fs = std::filesystem;

// A choice item's text starts 8 pixels into its 420-pixel frame.
constexpr int kChoiceTextWidth = 404;

std::string Utf8(const std::string& sjis) { return qv::SjisToUtf8(sjis); }

// A byte limit in full-width characters, two bytes each in Shift-JIS.
std::string FullWidth(int32_t bytes) {
  // Whole division: a limit of 41 bytes is given as 20 characters.
  return std::to_string(bytes / 2) + " full-width characters";
}

// The size the engine assumes of the picture a command loads; null when it assumes none.
const qv::CommandPicture* SizeOf(uint8_t group, uint8_t code) {
  for (const qv::CommandPicture& p : qv::kCommandPictures) {
    if (qv::Is(group, code, p.row)) return &p;
  }
  return nullptr;
}

// One script as the engine compiles it, with the source line of each record.
struct Script {
  std::string name;   // Shift-JIS, as the lookup takes it
  std::string path;   // inside the folder: Script/0000.vns
  std::string where;  // the file the author edits: the path, or its source in the map
  std::string bytes;
  std::vector<LintFinding> lint;
  bool unreadable = false;  // not Shift-JIS with CR LF: its lines are not what the author wrote
  std::unique_ptr<qv::QVText> text = std::make_unique<qv::QVText>();
  // From a record's position in the compiled text to its source line, counted from 1; filled while
  // LoadScripts compiles.
  std::map<int32_t, int> lineOf;

  // The record must be a position the compiler reported with a line, since at() throws for any
  // other.
  std::string At(int32_t record) const { return where + ":" + std::to_string(lineOf.at(record)); }
};

class Checker {
 public:
  Checker(const std::string& dir, const SourceMap& sources) : dir_(dir), sources_(sources) {}

  int Run() {
    CheckEngineFiles();
    for (const char* folder : qv::kResourceFolders) CheckArchive(folder);
    LoadScripts();
    LintScripts();
    FillStringVariables();
    for (auto& [name, script] : scripts_) {
      for (const LintFinding& f : script->lint) {
        std::printf("%s\n", FindingLine(script->where, f).c_str());
        if (f.error) ++problems_;
      }
      if (!script->unreadable) CheckScript(*script);
    }
    return problems_ == 0 ? 0 : 1;
  }

 private:
  // Every finding has to go through here, since the count decides the exit status.
  void Report(const std::string& where, const std::string& what) {
    std::printf("%s: %s\n", where.c_str(), what.c_str());
    ++problems_;
  }

  // On success the file's bytes are in qv::resources.loadBuffer, where the callers read them.
  static bool Load(const char* folder, const std::string& name) {
    return qv::LoadResource(folder, name.c_str());
  }

  static std::string Path(const char* folder, const std::string& name) {
    return std::string(folder) + "/" + Utf8(name);
  }

  static std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
  }

  // What is wrong with a picture for the engine, which passes over one that is missing or does
  // not decode, and draws one of another size than its layout assumes cropped or misplaced;
  // empty when nothing is. A width of 0 assumes no size.
  static std::string PictureProblem(const char* folder, const std::string& name, int width,
                                    int height) {
    const std::string path = Path(folder, name);
    if (!Load(folder, name)) return Say(finding::kMissing, {path});
    qv::QVDIBBuf16 image;
    if (!image.LoadFromStream(*qv::resources.loadBuffer) || image.GetWidth() == 0) {
      return Say(finding::kNotPicture, {path});
    }
    if (width != 0 && (image.GetWidth() != width || image.GetHeight() != height)) {
      return Say(finding::kWrongSize,
                 {path, Size(image.GetWidth(), image.GetHeight()), Size(width, height)});
    }
    return {};
  }

  // A wipe with anything but an opaque .qvg of the size quietly reuses the previous rule.
  static std::string RuleProblem(const std::string& name, int width, int height) {
    const std::string path = Path("Graphic", name);
    if (!Load("Graphic", name)) return Say(finding::kMissing, {path});
    const uint8_t* h = qv::resources.loadBuffer->Data();
    auto word = [&](int at) {
      return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | static_cast<uint32_t>(h[at + 3]) << 24;
    };
    if (qv::resources.loadBuffer->Size() < 12 || h[0] != qv::QVDIB16::kQvgMagic || h[1] != 0 ||
        word(4) != static_cast<uint32_t>(width) || word(8) != static_cast<uint32_t>(height)) {
      return Say(finding::kNotRule, {path, Size(width, height)});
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
    return Say(Load(folder, name) ? finding::kNotSound : finding::kMissing, {Path(folder, name)});
  }

  void Need(const std::string& where, const std::string& problem) {
    if (!problem.empty()) Report(where, problem);
  }
  void NeedPicture(const std::string& where, const std::string& name, int width, int height) {
    Need(where, PictureProblem("Graphic", name, width, height));
  }
  void NeedRule(const std::string& where, const std::string& name, int width, int height) {
    Need(where, RuleProblem(name, width, height));
  }
  void NeedSound(const std::string& where, const char* folder, const std::string& name) {
    Need(where, SoundProblem(folder, name));
  }
  void NeedMusic(const std::string& where, int32_t number) {
    if (number > 0) NeedSound(where, "Bgm", std::to_string(number) + ".ogg");
  }

  void CheckEngineFiles() {
    for (const qv::EngineFile& f : qv::kEngineFiles) {
      std::string problem;
      if (std::strcmp(f.folder, "Script") == 0) {
        if (!Load(f.folder, f.name)) problem = Say(finding::kMissing, {Path(f.folder, f.name)});
      } else if (f.width == 0) {
        problem = SoundProblem(f.folder, f.name);
      } else {
        problem = PictureProblem(f.folder, f.name, f.width, f.height);
      }
      if (!problem.empty()) Need("the engine", problem + ": " + f.role);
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
        Report(where, Say(finding::kUnreadable));
        return;
      }
      for (qv::ArchiveEntry e; pak.Next(e);) {
        const std::string name = Utf8(e.name);
        if (std::strlen(e.name) > static_cast<size_t>(qv::kPakMaxName)) {
          Report(where, Say(finding::kEntryNameFull));
        } else if (e.method != qv::kPakStored && e.method != qv::kPakLzss) {
          Report(where, Say(finding::kEntryMethod, {name, std::to_string(e.method)}));
        } else if (!names.insert(e.name).second) {
          Report(where, Say(finding::kEntryTwice, {name}));
        }
        if (e.available < e.storedSize) {
          Report(where, Say(finding::kEntryCut, {name}));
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
        Report(std::string(folder) + "/" + file, Say(finding::kHiddenByArchive, {file, where}));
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
        Report(Path("Script", name), Say(finding::kUnreadable));
        continue;
      }
      auto s = std::make_unique<Script>();
      s->name = name;
      s->path = Path("Script", name);
      s->where = sources_.SourceOf(s->path);
      const qv::QVMemoryStream& source = *qv::resources.loadBuffer;
      s->bytes.assign(reinterpret_cast<const char*>(source.Data()),
                      static_cast<size_t>(source.Size()));
      CompileLoaded(*s->text, s->lineOf);
      scripts_[name] = std::move(s);
    }
  }

  // Every script linted as `vns lint` would with the settings script's declarations; a script
  // that is not Shift-JIS with CR LF gets that finding alone.
  void LintScripts() {
    std::vector<LintInput> inputs;
    std::vector<Script*> of;
    for (auto& [name, s] : scripts_) {
      inputs.push_back({s->path, s->bytes, s->where});
      of.push_back(s.get());
    }
    const auto settings = scripts_.find("set.vns");
    LintInput declarations;
    if (settings != scripts_.end()) {
      declarations = {settings->second->path, settings->second->bytes, {}};
    }
    for (LintFinding& f :
         LintSources(inputs, settings != scripts_.end() ? &declarations : nullptr)) {
      Script& s = *of[f.script];
      if (f.wholeFile) s.unreadable = true;
      s.lint.push_back(std::move(f));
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
        // Only assignments with a second argument count, and one beginning with '$' is left out.
        // Length is in bytes, and the first of equally long texts is kept.
        if (qv::Is(text.GetGroup(), text.GetCode(), qv::command::kAssign) && text.HasArg(1) &&
            value.ByteAt(0) != '$' && value.Length() > longest.Length()) {
          longest = value;
        }
      }
    }
    // All 100 get the same text, so whichever one a message inserts is laid out at the longest.
    // They stay empty when no script assigns a text.
    for (int32_t i = 0; i < 100; ++i) qv::VariableStore().SetString(i, longest);
  }

  // Lays the block out as the window does, at once, on the page of the blocks before it: the
  // window adds every block to its page until the reader has seen the page's end code. A page
  // that runs out of room before its end is given up there, and the rest of it is never shown.
  void AddToPage(const Script& s, int32_t record, const qv::QVString* name,
                 const std::string& text) {
    const std::string where = s.At(record);
    if (!page_.open) {
      page_.out.SetArea(qv::kMessageLeft, qv::kMessageTop, qv::kMessageRight, qv::kMessageBottom,
                        qv::kMessageLineGap, 40);
      page_.out.Reset();
      if (name != nullptr) page_.out.ShowName(*name, false);
      page_.text.clear();
      page_.line = s.lineOf.at(record);
      page_.blocks = 0;
      page_.open = true;
    }
    page_.text += text;
    ++page_.blocks;
    const qv::QVString whole(page_.text.c_str());
    qv::TextStop stop = qv::TextStop::PageEnd;
    while (stop == qv::TextStop::PageEnd) stop = page_.out.ShowText(whole, false);
    const bool one = page_.blocks == 1;
    const std::string begun = std::to_string(page_.line);
    if (stop == qv::TextStop::Full) {
      const std::string lost = Utf8(page_.text.substr(static_cast<size_t>(page_.out.FullAt())));
      Report(where,
             one ? Say(finding::kMessageFull, {lost}) : Say(finding::kPageFull, {begun, lost}));
      page_.open = false;
    } else if (page_.out.CursorY() > qv::kMessageBottom) {
      Report(where,
             one ? Say(finding::kMessageInsertFull) : Say(finding::kPageInsertFull, {begun}));
      page_.open = false;
    } else if (stop == qv::TextStop::MessageEnd) {
      page_.open = false;
    }
  }

  void CheckChoiceText(const std::string& where, const qv::QVString& item) {
    if (item.Length() > qv::command::kChoiceTextBytes) {
      Report(where, Say(finding::kChoiceTooLong, {FullWidth(qv::command::kChoiceTextBytes)}));
    }
    if (qv::mainText().TextWidth(item) > kChoiceTextWidth) {
      Report(where, Say(finding::kChoiceTooWide));
    }
  }

  // Lint names the scenes that jumps and changes among the scripts miss, and a scene outside
  // 0..255.
  void CheckScriptChange(const Script& s, int32_t record, int32_t number) {
    if (number < 0) return;
    const std::string name = qv::ScriptFileName(number).CStr();
    if (scripts_.count(name) == 0) {
      Report(s.At(record), Say(finding::kMissing, {Path("Script", name)}));
    }
  }

  void CheckScript(Script& s) {
    page_.open = false;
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
      const int32_t file = row->file.index;
      switch (has(file) ? row->file.kind : qv::FileKind::None) {
        case qv::FileKind::Image: {
          const qv::CommandPicture* sized = SizeOf(group, code);
          if (sized == nullptr) {
            NeedPicture(where, arg(file), 0, 0);
          } else if (sized->opaque) {
            NeedRule(where, arg(file), sized->width, sized->height);
          } else {
            NeedPicture(where, arg(file), sized->width, sized->height);
          }
          break;
        }
        case qv::FileKind::Sound:
        case qv::FileKind::Voice: NeedSound(where, "Wave", arg(file)); break;
        case qv::FileKind::Script:
          if (row->scene.use == qv::SceneUse::NextScript && has(row->scene.index)) {
            CheckScriptChange(s, at, text.ArgInt(file));
          }
          break;
        case qv::FileKind::None: break;
      }
      if (row->music >= 0 && has(row->music)) NeedMusic(where, text.ArgInt(row->music));
      if (qv::Is(group, code, qv::command::kSceneNumber) && has(1) &&
          text.ArgString(1).Length() > qv::command::kCaptionBytes) {
        Report(where, Say(finding::kCaptionTooLong, {FullWidth(qv::command::kCaptionBytes)}));
      }
      if (qv::Is(group, code, qv::command::kChoiceItem) && has(1)) {
        CheckChoiceText(where, text.ArgString(0));
      }
      if (qv::Is(group, code, qv::command::kChoiceIf) && has(2)) {
        CheckChoiceText(where, text.ArgString(1));
      }
      // After a choice the window starts a new page, and the line after a command that does
      // not go on is reached from elsewhere.
      if (qv::Is(group, code, qv::command::kChoice) ||
          qv::Is(group, code, qv::command::kSceneJump) ||
          qv::Is(group, code, qv::command::kScriptChange) ||
          qv::Is(group, code, qv::command::kScriptEnd)) {
        page_.open = false;
      }
      if (qv::Is(group, code, qv::command::kMessage)) {
        // The block's text lines follow up to its [/]; each keeps what comes before a comma.
        // (A 文章表示 block shows nothing.)
        const qv::QVString name = text.ArgString(0);
        const bool named = has(0);
        std::string block;
        for (;;) {
          const int32_t next = text.GetPosition();
          text.Fetch();
          if (!qv::Is(text.GetGroup(), text.GetCode(), qv::command::kTextRecord)) {
            text.SetPosition(next);
            break;
          }
          if (text.HasArg(0)) block += text.ArgString(0).CStr();
        }
        AddToPage(s, at, named ? &name : nullptr, block);
      }
    }
  }

  std::string dir_;
  const SourceMap& sources_;
  int problems_ = 0;
  std::map<std::string, std::set<std::string>> entries_;  // usable names of each archive
  std::map<std::string, std::unique_ptr<Script>> scripts_;
  struct Page {
    qv::QVMessageOut out;
    std::string text;
    int line = 0;  // of its first block
    int blocks = 0;
    bool open = false;
  } page_;
};

}  // namespace

int CheckGame(const std::string& gameDir, const SourceMap& sources) {
  // The message layout draws, and drawing needs the screen module on a host.
  const ScreenSession screen;
  qv::SetBaseDirectory(gameDir.c_str());
  qv::SetUpPaths();
  qv::CreateVariableStore();
  qv::InitOgg();
  const int status = Checker(gameDir, sources).Run();
  qv::ExitOgg();
  qv::DestroyVariableStore();
  qv::ReleaseShared();
  return status;
}

}  // namespace qvtool
