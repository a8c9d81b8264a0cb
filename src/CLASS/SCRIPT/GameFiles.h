// The files of a game folder that the engine itself loads, whatever the scripts say, and the
// sizes its layout assumes of those and of the pictures some commands load.
#pragma once

#include <string>
#include <string_view>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// The resource folders; each may instead be an archive of the same name with ".pak".
inline constexpr const char* kResourceFolders[] = {"Script", "System", "Graphic", "Bgm", "Wave"};

// Whether a resource folder's archive stores its files as they are: the sounds, so that the
// decoder streams them in place (Ogg does not shrink); the rest is compressed.
inline bool StoredUncompressed(std::string_view folder) {
  return folder == "Bgm" || folder == "Wave";
}

struct EngineFile {
  const char* folder;
  const char* name;
  const char* role;
  int width;  // pictures: the size the engine's layout expects; 0 for scripts and sounds
  int height;
};

inline constexpr EngineFile kEngineFiles[] = {
    {"Script", "set.vns", "the settings script, whose declarations run at start-up", 0, 0},
    {"Script", "0000.vns", "the script a new game starts with", 0, 0},
    {"System", "logo.qvg", "the opening picture", 640, 480},
    {"System", "win.qvg", "the message window, drawn at (0, 320)", 640, 160},
    {"System", "c01.qvg", "the click-wait icon", 20, 20},
    {"System", "sen.qvg", "the frame of a choice item", 420, 40},
    {"System", "count.qvg", "the countdown dial of a timed choice", 94, 94},
    {"System", "sysm.qvg", "the system menu's picture", 640, 480},
    {"System", "save01.qvg", "the background of the save and load screens", 640, 480},
    {"System", "save02.qvg", "the frame of a save slot", 300, 40},
    {"Graphic", "tai.qvg", "the title picture", 640, 480},
    {"Graphic", "tb1.qvg", "the title's start button, lit from its tenth row down", 240, 66},
    {"Graphic", "tb2.qvg", "the title's second button (no action)", 240, 66},
    {"Graphic", "tb3.qvg", "the title's third button (no action)", 240, 66},
    {"Graphic", "tb4.qvg", "the title's fourth button (no action)", 240, 66},
    {"Bgm", "1.ogg", "the title music", 0, 0},
    {"Wave", "logo.ogg", "the sound of the opening picture", 0, 0},
    {"Wave", "click.ogg", "the click of the title, the system menu and the save screens", 0, 0},
};

// Pictures a command loads whose size the engine assumes: another size is drawn cropped or
// misplaced (a rule image of another size, or with alpha, is not used at all).
struct CommandPicture {
  const CommandRow& row;
  const char* role;
  int width;
  int height;
  bool opaque;  // a picture with an alpha plane is refused
};

inline constexpr CommandPicture kCommandPictures[] = {
    {command::kBackgroundLoad, "a background, drawn at (0, 0)", 640, 480, false},
    {command::kRuleWipe, "a rule image", 640, 480, true},
    {command::kRuleColourWipe, "a rule image", 640, 480, true},
};

// What is amiss with a picture just loaded from path for a layout of width x height: empty when
// it fits, else that the engine cannot read it or that it is of another size.
std::string PictureMisfit(const QVMemoryStream& loaded, const std::string& path, int width,
                          int height);

// For authors: each engine file that is missing, or a picture of another size than its layout's,
// told as a warning with its role.
void TellEngineFilesAmiss();

}  // namespace qv
