// qvtool new: writes a small playable game's sources and the Makefile that builds its folder.
#include <filesystem>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Utf8Path.h"
#include "Placeholders.h"
#include "ScreenSession.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Creates a starter game project in a new or empty folder and offers that as a command through the
// Verb object at the end. Run takes the folder's name and hands it to Create, which writes the
// embedded texts of kSources in order and then has WritePlaceholders add its files. The texts
// depend on each other: the Makefile's rules, the README's paths and the variable, scene and
// picture names in the scripts have to agree.
extern const Verb kNewVerb;

namespace {

namespace fs = std::filesystem;

const Verb& V() { return kNewVerb; }

// Written to disk as it stands, so the recipe lines must keep their tabs, which make requires. By
// these rules script/0000.vns.txt becomes build/Script/0000.vns. The .checked file is touched only
// after lint and check both succeed, so the next make repeats a check that failed.
constexpr const char* kMakefile =
    R"(# Builds the game folder build/ from the sources beside this file:
#   script/NAME.vns.txt   scripts in UTF-8 -> build/Script/NAME.vns (Shift-JIS, CR LF)
#   picture/FOLDER/*.png  pictures         -> build/FOLDER/*.qvg (FOLDER: System or Graphic)
#   sound/FOLDER/*.ogg    Ogg Vorbis       -> build/FOLDER/*.ogg (FOLDER: Bgm or Wave)
# then lints the scripts and checks the folder. `make pack` also makes the archives in dist/.
# qvtool comes from the PATH, or from QVTOOL: make QVTOOL=/path/to/qvtool
QVTOOL ?= qvtool
BUILD := build

SCRIPTS := $(patsubst script/%.vns.txt,$(BUILD)/Script/%.vns,$(wildcard script/*.vns.txt))
PICTURES := $(patsubst picture/%.png,$(BUILD)/%.qvg,$(wildcard picture/System/*.png picture/Graphic/*.png))
SOUNDS := $(patsubst sound/%,$(BUILD)/%,$(wildcard sound/Bgm/*.ogg sound/Wave/*.ogg))

all: $(BUILD)/.checked

$(BUILD)/Script/%.vns: script/%.vns.txt
	@mkdir -p $(@D)
	$(QVTOOL) sjis to-sjis --crlf $< $@

$(BUILD)/%.qvg: picture/%.png
	@mkdir -p $(@D)
	$(QVTOOL) qvg encode $< $@

$(BUILD)/%.ogg: sound/%.ogg
	@mkdir -p $(@D)
	cp $< $@

# The lines of build/Script/NAME.vns are those of script/NAME.vns.txt.
$(BUILD)/.checked: $(SCRIPTS) $(PICTURES) $(SOUNDS)
	$(QVTOOL) vns lint --declarations $(BUILD)/Script/set.vns $(SCRIPTS)
	$(QVTOOL) check $(BUILD)
	@touch $@

# Archives as games ship them; music and sound stay stored (Ogg does not shrink).
pack: all
	@mkdir -p dist
	$(QVTOOL) pak create dist/Script.pak $(BUILD)/Script
	$(QVTOOL) pak create dist/System.pak $(BUILD)/System
	$(QVTOOL) pak create dist/Graphic.pak $(BUILD)/Graphic
	$(QVTOOL) pak create --store dist/Bgm.pak $(BUILD)/Bgm
	$(QVTOOL) pak create --store dist/Wave.pak $(BUILD)/Wave

# Removes what the build made.
clean:
	rm -rf $(BUILD)/Script $(BUILD)/System $(BUILD)/Graphic $(BUILD)/Bgm $(BUILD)/Wave \
	  $(BUILD)/.checked dist

.PHONY: all pack clean
)";

// The limit of 11 characters, with the four of .qvg, gives the 15 bytes an archive name may have.
constexpr const char* kReadme = R"(# A new game for the QV engine

    make                   # builds the game folder build/, lints and checks it
    qvplay build           # plays it
    qvplay --start 0000:1 build   # starts a new game at script 0000, scene 1

While the game runs, Shift+F5 reads the current script again from build/Script and restarts
its scene: edit script/NAME.vns.txt, run make, press Shift+F5.

- script/set.vns.txt declares the variables; the engine runs only its declarations.
- script/0000.vns.txt is where a new game starts; [脚本交換](1,0) goes on in 0001.vns.txt.
- picture/System/ and picture/Graphic/tai.png, tb1.png ... tb4.png are the engine's own
  pictures: replace them with your own of the same size. Put the pictures your scripts name
  in picture/Graphic/ (a name holds at most 11 characters before .qvg).
- sound/Bgm/N.ogg is music N (1 plays on the title), sound/Wave/ holds effects and voices
  (logo.ogg with the logo, click.ogg for the menus).

The engine needs every script to end with an empty line, and draws no half-width letters in
messages. `qvtool vns lint` and `qvtool check` (both run by make) report what the engine would
pass over in silence. The commands, the control codes of message text and the files of a game
folder are described in the engine's docs/commands.md.
)";

// The variable starts at 0, is set to 1 or 2 in kFirstScript and is tested in kSecondScript, so
// renaming it means changing all three texts.
constexpr const char* kSettings = R"(// 変数の宣言。起動のたびに読まれ、宣言と代入だけが実行される。
[変数名称](個別整数, 0, 選んだ道)

)";

// The two choice items carry the numbers of the scenes they lead to, 1 and 2. Each of those scenes
// stores its own number in the variable and goes on to script 1, scene 0.
constexpr const char* kFirstScript = R"(// 新しいゲームは、この脚本の先頭から始まる。
[場面番号](0,はじまり)
[背景装填](bg01.qvg)
[画面切替](1000)
[楽曲演奏](1)

[台詞表示]
ここは新しいゲームの、最初の場面です。LL
脚本を書き換えて、物語を始めましょう。>#
[/]

[妖精装填](1,chara.qvg)
[妖精位置](1,中央,100)
[画面切替](500)

[台詞表示](案内人)
「どちらへ進みますか？」
[/]
[選択分岐](分かれ道)
[文章](海へ,1)
[文章](山へ,2)
[/]

[場面番号](1,海へ)
[変数代入](選んだ道,1)
[脚本交換](1,0)

[場面番号](2,山へ)
[変数代入](選んだ道,2)
[脚本交換](1,0)

)";

// With the variable at 2 the condition jumps to scene 1. With 1 it falls through to the sea text,
// whose jump to scene 2 keeps it out of the mountain text; scene 1 needs no jump because scene 2
// comes next.
constexpr const char* kSecondScript = R"(// 二つ目の脚本。[脚本交換](1,0) で、ここの場面0へ来る。
[場面番号](0,旅の終わり)
[妖精隠蔽](1)
[画面切替](500)
[条件分岐]($選んだ道==2,1)
[台詞表示]
潮風の中を、海まで歩いた。>#
[/]
[場面跳躍](2)

[場面番号](1,旅の終わり)
[台詞表示]
山道を、頂上まで登った。>#
[/]

[場面番号](2,旅の終わり)
[台詞表示]
おしまい。>#
[/]
[脚本終了]

)";

struct SourceFile {
  const char* path;
  const char* text;
};

constexpr SourceFile kSources[] = {
    {"Makefile", kMakefile},
    {"README.md", kReadme},
    {"script/set.vns.txt", kSettings},
    {"script/0000.vns.txt", kFirstScript},
    {"script/0001.vns.txt", kSecondScript},
};

int Create(const fs::path& dir) {
  std::error_code ec;
  // A missing path or an empty folder passes; a file, or a folder with something in it, is refused
  // before anything is written.
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
    return Fail(V(), qv::Utf8(dir) + " already exists and is not an empty folder");
  }
  std::string error;
  for (const SourceFile& f : kSources) {
    const fs::path path = dir / f.path;
    // For the Makefile the parent is dir itself, so the first turn makes the project folder. A
    // folder that could not be made shows up as a failed write just below.
    fs::create_directories(path.parent_path(), ec);
    if (!WriteWholeFile(qv::Utf8(path), f.text, error)) return Fail(V(), error);
  }
  // A named object, so that it lasts until WritePlaceholders has returned.
  const ScreenSession screen;
  if (!WritePlaceholders(dir, error)) return Fail(V(), error);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a != "--") rest.push_back(a);
  }
  if (rest.size() != 1) return Misuse(V(), "expected the folder to make");
  return Create(qv::Utf8Path(rest[0]));
}

}  // namespace

// Stands below Run, whose address it holds; the declaration at the top lets V() use it earlier.
extern const Verb kNewVerb = {
    "new", "make the sources of a small playable game",
    "usage: qvtool new DIR\n\n"
    "Makes DIR (which must not exist, or be empty) with a Makefile, a README, two scripts\n"
    "and the settings script in UTF-8 (script/), placeholder pictures as PNG (picture/) and\n"
    "sounds as Ogg (sound/) for every file the engine loads itself, a background and a figure.\n"
    "`make -C DIR` builds the game folder DIR/build with qvtool (from the PATH, or QVTOOL),\n"
    "lints the scripts and checks the folder; `qvplay DIR/build` plays it.\n",
    Run};

}  // namespace qvtool
