// qvtool new: writes a small playable game's sources and the Makefile that builds its folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Utf8Path.h"
#include "Placeholders.h"
#include "ScreenSession.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Turns one folder name into a complete starter project: Run accepts exactly one name, Create
// refuses a folder that already holds something, writes the texts listed in kSources, then has
// WritePlaceholders add the pictures and sounds those texts refer to. The texts lean on each
// other, so a file name, scene number or variable changed in one has to change in the others too.
// No game folder is built here; that is left to the Makefile it writes. The verb is declared ahead
// of its definition because V() needs it for messages, while the definition needs Run.
extern const Verb kNewVerb;

namespace {

namespace fs = std::filesystem;

const Verb& V() { return kNewVerb; }

// A raw string, so make's dollars, backslashes and recipe tabs go out exactly as typed; a closing
// parenthesis directly followed by a double quote would end it early. As an example of the naming,
// script/0000.vns.txt loses .txt, is built as build/Script/0000.vns, and gets a line in
// sources.map pairing Script/0000.vns with script/0000.vns.txt. The map is recomputed on each run
// but replaced only when it differs, so removing a script causes a new lint while an unchanged
// list does not.
constexpr const char* kMakefile =
    R"(# Builds the game folder build/ from the sources beside this file:
#   script/NAME.vns.txt   scripts in UTF-8 (or script/NAME.vns) -> build/Script/NAME.vns
#                         (Shift-JIS, CR LF, the same lines)
#   picture/FOLDER/*.png  pictures -> build/FOLDER/*.qvg (FOLDER: System or Graphic)
#   sound/Bgm/N.ogg       music N (or N.oga) -> build/Bgm/N.ogg
#   sound/Wave/NAME.ogg   effects and voices (or NAME.oga) -> build/Wave/ under the same name
# Every other file under script/, picture/ and sound/ is ignored, and make says why. The scripts
# are linted before any of them is written to build/Script: a script with an error never reaches
# the game, nor Shift+F5. Then the whole folder is checked. Findings name the files you edit:
# script/NAME.vns.txt:LINE.
#   make run    builds and plays the game for its author (qvplay --dev; qvplay from the PATH,
#               or QVPLAY)
#   make web    builds and writes the browser version to web/ (qvtool web)
#   make pack   builds and also makes the archives in dist/
# qvtool comes from the PATH, or from QVTOOL: make QVTOOL=/path/to/qvtool
QVTOOL ?= qvtool
QVPLAY ?= qvplay
BUILD := build
STAGE := $(BUILD)/.stage

# A script written both ways is taken from NAME.vns.txt.
SCRIPT_TXT := $(wildcard script/*.vns.txt)
SCRIPT_VNS := $(filter-out $(SCRIPT_TXT:.txt=),$(wildcard script/*.vns))
SCRIPT_SOURCES := $(SCRIPT_TXT) $(SCRIPT_VNS)
SCRIPTS := $(patsubst script/%,$(BUILD)/Script/%,$(SCRIPT_TXT:.txt=) $(SCRIPT_VNS))
PICTURE_SOURCES := $(wildcard picture/System/*.png picture/Graphic/*.png)
PICTURES := $(patsubst picture/%.png,$(BUILD)/%.qvg,$(PICTURE_SOURCES))
# Music N is always Bgm/N.ogg in the game; N.ogg is taken before N.oga.
BGM_OGG := $(wildcard sound/Bgm/*.ogg)
BGM_OGA := $(filter-out $(BGM_OGG:.ogg=.oga),$(wildcard sound/Bgm/*.oga))
WAVE_SOURCES := $(wildcard sound/Wave/*.ogg sound/Wave/*.oga)
SOUND_SOURCES := $(BGM_OGG) $(BGM_OGA) $(WAVE_SOURCES)
SOUNDS := $(patsubst sound/%,$(BUILD)/%,$(BGM_OGG) $(BGM_OGA:.oga=.ogg) $(WAVE_SOURCES))

# Files the build does not take, each with the reason.
IGNORED := $(filter-out $(SCRIPT_SOURCES) $(PICTURE_SOURCES) $(SOUND_SOURCES),\
  $(shell find script picture sound -type f 2>/dev/null | sort))
why = $(if $(filter $1,$(SCRIPT_TXT:.txt=) $(BGM_OGG:.ogg=.oga)),\
  $(basename $1)$(if $(filter script/%,$1),.vns.txt,.ogg) is taken instead,\
  $(if $(filter script/%,$1),scripts are script/NAME.vns.txt or script/NAME.vns (UTF-8),\
  $(if $(filter picture/%,$1),pictures are picture/System/NAME.png or picture/Graphic/NAME.png,\
  sounds are sound/Bgm/N.ogg and sound/Wave/NAME.ogg (or .oga))))
$(foreach f,$(IGNORED),$(info make: ignoring $(f): $(strip $(call why,$(f)))))

all: $(BUILD)/.checked

# Which source each built script comes from, for the findings; remade when the list changes.
$(BUILD)/sources.map: FORCE
	@mkdir -p $(@D)
	@for f in $(SCRIPT_SOURCES); do n=$${f#script/}; \
	  printf 'Script/%s\t%s\n' "$${n%.txt}" "$$f"; done > $@.new
	@if cmp -s $@.new $@; then rm $@.new; else mv $@.new $@; fi

# All scripts converted and linted together in the stage; build/Script only when lint passes.
$(BUILD)/.scripts: $(SCRIPT_SOURCES) $(BUILD)/sources.map
	@$(if $(SCRIPTS),true,echo "make: no scripts: write script/NAME.vns.txt"; exit 1)
	@rm -rf $(STAGE) && mkdir -p $(STAGE)/Script $(BUILD)/Script
	@for f in $(SCRIPT_SOURCES); do n=$${f#script/}; \
	  $(QVTOOL) sjis to-sjis --crlf "$$f" "$(STAGE)/Script/$${n%.txt}" || exit 1; done
	@$(QVTOOL) vns lint --source-map $(BUILD)/sources.map \
	  $(if $(filter %/set.vns,$(SCRIPTS)),--declarations $(STAGE)/Script/set.vns) \
	  $(patsubst $(BUILD)/%,$(STAGE)/%,$(SCRIPTS)) > $(STAGE)/lint.txt \
	  || { cat $(STAGE)/lint.txt; echo "make: build/Script is left as it was"; exit 1; }
	@cp $(patsubst $(BUILD)/%,$(STAGE)/%,$(SCRIPTS)) $(BUILD)/Script/
	@touch $@

$(BUILD)/%.qvg: picture/%.png
	@mkdir -p $(@D)
	$(QVTOOL) qvg encode $< $@

$(BUILD)/Bgm/%.ogg: sound/Bgm/%.ogg
	@mkdir -p $(@D)
	cp $< $@

$(BUILD)/Bgm/%.ogg: sound/Bgm/%.oga
	@mkdir -p $(@D)
	cp $< $@

$(BUILD)/Wave/%: sound/Wave/%
	@mkdir -p $(@D)
	cp $< $@

# Lint's warnings are told here, with everything else the check finds.
$(BUILD)/.checked: $(BUILD)/.scripts $(PICTURES) $(SOUNDS)
	$(QVTOOL) check --source-map $(BUILD)/sources.map $(BUILD)
	@touch $@

run: all
	$(QVPLAY) --dev $(BUILD)

web: all
	$(QVTOOL) web $(BUILD) -o web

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
	  $(STAGE) $(BUILD)/.scripts $(BUILD)/.checked $(BUILD)/sources.map dist web

FORCE:

.PHONY: all run web pack clean FORCE
)";

// Repeats facts fixed elsewhere: --start 0000:1 relies on scene 1 in kFirstScript, the run command
// and build/ on kMakefile, and the picture and sound names on what WritePlaceholders writes.
constexpr const char* kReadme = R"(# A new game for the QV engine

    make                   # builds the game folder build/, lints and checks it
    make run               # builds it and plays it for you: qvplay --dev build
    qvplay --start 0000:1 build   # starts a new game at script 0000, scene 1

While the game runs, Shift+F5 reads the current script again from build/Script and restarts
its scene: edit script/NAME.vns.txt, run make, press Shift+F5. make writes build/Script only
when every script passes lint, so Shift+F5 never reads a script with an error.

- script/set.vns.txt declares the variables; the engine runs only its declarations.
- script/0000.vns.txt is where a new game starts; [脚本交換](1,0) goes on in 0001.vns.txt.
- picture/System/ and picture/Graphic/tai.png, tb1.png ... tb4.png are the engine's own
  pictures: replace them with your own of the same size. Put the pictures your scripts name
  in picture/Graphic/ (a name holds at most 11 characters before .qvg).
- sound/Bgm/N.ogg (or N.oga) is music N (1 plays on the title), sound/Wave/ holds effects and
  voices, .ogg or .oga, named in scripts with their extension (logo.ogg with the logo,
  click.ogg for the menus). make names every file it ignores, and why.

The engine needs every script to end with an empty line, and draws no half-width letters in
messages. `qvtool vns lint` and `qvtool check` (both run by make) report what the engine would
pass over in silence. The commands, the control codes of message text and the files of a game
folder are described in the engine's docs/commands.md.
)";

// The variable declared here is set in kFirstScript and tested in kSecondScript, so a new name is
// needed in all three. The Makefile hands the converted set.vns to lint as its declarations. The
// blank line before the closing delimiter is the empty last line that the README says the engine
// needs; the two story scripts end the same way.
constexpr const char* kSettings = R"(// 変数の宣言。起動のたびに読まれ、宣言と代入だけが実行される。
[変数名称](個別整数, 0, 選んだ道)

)";

// The choice leads to scene 1 (sea) or scene 2 (mountain); each stores its own number in the
// variable and goes on to scene 0 of script 0001. The names bg01.qvg and chara.qvg and music 1
// must match the placeholder files bg01.png, chara.png and Bgm/1.ogg. The text has to stay
// convertible to Shift-JIS, because the Makefile stops at a script that does not convert.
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

// Scene 0 branches on the stored choice. With 2 it goes to scene 1, the mountain text, which runs
// on into scene 2. With 1 it falls through to the sea text, and the jump to scene 2 is then what
// keeps the mountain text from following it.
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

// The path is relative to the new folder and uses forward slashes; the text is a plain C string,
// so it is written up to its first null character.
struct SourceFile {
  const char* path;
  const char* text;
};

// A further file needs just a row here, since Create derives its folder from the path. A script
// must be named script/NAME.vns.txt or script/NAME.vns, or the Makefile ignores it.
constexpr SourceFile kSources[] = {
    {"Makefile", kMakefile},
    {"README.md", kReadme},
    {"script/set.vns.txt", kSettings},
    {"script/0000.vns.txt", kFirstScript},
    {"script/0001.vns.txt", kSecondScript},
};

// Stops at the first failure and leaves in place what was already written, so a second try on the
// same folder is refused until it is emptied.
int Create(const fs::path& dir) {
  std::error_code ec;
  // A missing path passes and is made below. An existing one passes only as an empty folder: a
  // plain file fails the first test, and a folder that cannot be read makes is_empty return false,
  // so it is refused as well.
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
    return Fail(V(), qv::Utf8(dir) + " already exists and is not an empty folder");
  }
  std::string error;
  for (const SourceFile& f : kSources) {
    const fs::path path = dir / f.path;
    // For script/set.vns.txt this makes both the new folder and script/ in it. The error code is
    // not looked at because a folder that could not be made shows up as a failed write on the next
    // line.
    fs::create_directories(path.parent_path(), ec);
    if (!WriteWholeFile(qv::Utf8(path), f.text, error)) return Fail(V(), error);
  }
  // A named object rather than a temporary, so it lives until Create returns and covers the whole
  // of WritePlaceholders, whose labels are drawn with the engine's main font.
  const ScreenSession screen;
  if (!WritePlaceholders(dir, error)) return Fail(V(), error);
  std::printf("made %s: 'make -C %s run' builds and plays it\n", qv::Utf8(dir).c_str(),
              qv::Utf8(dir).c_str());
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a != "--") rest.push_back(a);
  }
  // A folder name with a space must be quoted in the shell: my game arrives as two arguments and
  // is turned down here.
  if (rest.size() != 1) return Misuse(V(), "expected the folder to make");
  return Create(qv::Utf8Path(rest[0]));
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern is what lets the
// rest of the tool link to it.
extern const Verb kNewVerb = {
    "new", "make the sources of a small playable game",
    "usage: qvtool new DIR\n\n"
    "Makes DIR (which must not exist, or be empty) with a Makefile, a README, two scripts\n"
    "and the settings script in UTF-8 (script/), placeholder pictures as PNG (picture/) and\n"
    "sounds as Ogg (sound/) for every file the engine loads itself, a background and a figure.\n"
    "`make -C DIR` builds the game folder DIR/build with qvtool (from the PATH, or QVTOOL),\n"
    "lints the scripts and checks the folder; `make -C DIR run` plays it.\n",
    Run};

}  // namespace qvtool
