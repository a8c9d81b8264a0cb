// The command table: each bracketed word of a script, the group and code it compiles to, and
// what the compiler, the group handlers and the script tools need to know of its arguments.
#pragma once

#include <climits>
#include <cstdint>

namespace qv {

// One word row as the compiler searches it: a NUL-padded Shift-JIS word of at most 12 bytes,
// then its group and code (15 bytes).
struct CommandWord {
  char name[13];
  uint8_t group;
  uint8_t code;
};

// What a command does with the scene number in one of its arguments.
enum class SceneUse : uint8_t {
  None,
  Defines,     // the record starts that scene: the scene index points at it
  Jump,        // goes to that scene of the running script
  NextScript,  // goes to that scene of the script the command loads
};

// What kind of file one argument of a command names.
enum class FileKind : uint8_t {
  None,
  Image,   // a picture of "Graphic"
  Sound,   // a sound effect
  Voice,   // a voice line
  Script,  // a script number: the file of its four-digit name and ".vns"
};

struct SceneArg {
  int8_t index = -1;
  SceneUse use = SceneUse::None;
};

struct FileArg {
  int8_t index = -1;
  FileKind kind = FileKind::None;
};

// What the engine does with a number outside an argument's range.
enum class OutOfRange : uint8_t {
  Nothing,   // the command does nothing
  Clamped,   // it takes the nearest end of the range
  Wraps,     // it keeps the low 8 bits
  Unsigned,  // it reads the 32 bits as a number from 0 up: -1 is 4294967295
};

// The range of one numeric argument, and what a number outside it does.
struct ArgRange {
  int8_t index = -1;
  const char* what = "";  // how messages name the argument: "sprite slot"
  int32_t low = 0;
  int32_t high = 0;
  OutOfRange effect = OutOfRange::Nothing;
};

// An argument that, as a number (not one of its words), counts only with the next argument
// present: without it the command does nothing.
struct NumberNeedsNext {
  int8_t index = -1;
  const char* what = "";  // "x"
  const char* next = "";  // "y"
};

inline constexpr int32_t kLastSpriteSlot = 31;
inline constexpr ArgRange kSlotArg{0, "sprite slot", 0, kLastSpriteSlot};
// A colour level or a weight at an argument.
constexpr ArgRange ByteArg(int8_t index, const char* what) {
  return {index, what, 0, 255, OutOfRange::Wraps};
}
// A transition's time in milliseconds: a negative one runs for weeks, with the game deaf to the
// reader all the while.
constexpr ArgRange TimeArg(int8_t index) {
  return {index, "time", 0, INT32_MAX, OutOfRange::Unsigned};
}

// One command: its word row and the facts about its arguments. Argument indexes count from 0;
// -1 stands for none.
struct CommandRow {
  CommandWord word;
  uint8_t minArgs = 0;  // arguments that must be present before the command does anything
  SceneArg scene{};
  FileArg file{};
  int8_t condition = -1;    // the argument holding a condition on variables
  int8_t music = -1;        // the argument holding a music number N, Bgm/N.ogg (0 and below: none)
  bool opensText = false;   // the lines that follow are message text up to [/]
  ArgRange ranges[5] = {};  // the numeric arguments' ranges; unused ones have index -1
  NumberNeedsNext numberNeedsNext{};
};

namespace command {

// Choice block items (the close record [/] ends text blocks too).
inline constexpr CommandRow kClose{.word = {"/", 0, 1}};
inline constexpr CommandRow kChoiceItem{.word = {"\x95\xb6\x8f\xcd", 0, 2},  // 文章
                                        .minArgs = 2,
                                        .scene = {1, SceneUse::Jump}};
// The longest time limit of a choice, in seconds.
inline constexpr int32_t kChoiceMaxSeconds = 50;
inline constexpr CommandRow kChoiceTime{
    .word = {"\x8e\x9e\x8a\xd4", 0, 3},  // 時間
    .minArgs = 2,
    .scene = {1, SceneUse::Jump},
    // A negative limit means none.
    .ranges = {{0, "time limit", INT32_MIN, kChoiceMaxSeconds, OutOfRange::Clamped}}};
inline constexpr CommandRow kChoiceIf{.word = {"\x89\x42\x95\xc1", 0, 4},  // 隠蔽
                                      .minArgs = 3,
                                      .scene = {2, SceneUse::Jump},
                                      .condition = 0};
// What a save keeps of a choice item's text (an item's first argument, 隠蔽's second), in
// Shift-JIS bytes; the rest is cut.
inline constexpr int32_t kChoiceTextBytes = 40;

// Sprites, the background and the screen.
inline constexpr CommandRow kSpriteLoad{
    .word = {"\x97\x64\x90\xb8\x91\x95\x93\x55", 1, 0},  // 妖精装填
    .minArgs = 2,
    .file = {1, FileKind::Image},
    .ranges = {kSlotArg}};
inline constexpr CommandRow kSpriteSwap{
    .word = {"\x97\x64\x90\xb8\x8c\xf0\x8a\xb7", 1, 1},  // 妖精交換
    .minArgs = 2,
    .file = {1, FileKind::Image},
    .ranges = {kSlotArg}};
inline constexpr CommandRow kSpriteCopy{
    .word = {"\x97\x64\x90\xb8\x95\xa1\x90\xbb", 1, 2},  // 妖精複製
    .minArgs = 2,
    .ranges = {kSlotArg, {1, "sprite slot", 0, kLastSpriteSlot}}};
inline constexpr CommandRow kSpriteText{
    .word = {"\x97\x64\x90\xb8\x95\xb6\x8e\x9a", 1, 3},  // 妖精文字
    .minArgs = 6,
    .ranges = {kSlotArg, ByteArg(3, "red"), ByteArg(4, "green"), ByteArg(5, "blue")}};
inline constexpr CommandRow kSpriteShow{
    .word = {"\x97\x64\x90\xb8\x89\xc2\x8e\x8b", 1, 4},  // 妖精可視
    .minArgs = 1,
    .ranges = {kSlotArg}};
inline constexpr CommandRow kSpriteHide{
    .word = {"\x97\x64\x90\xb8\x89\x42\x95\xc1", 1, 5},  // 妖精隠蔽
    .minArgs = 1,
    .ranges = {{0, "sprite slot", -1, kLastSpriteSlot}}};  // -1 hides every slot
inline constexpr CommandRow kSpriteLevel{
    .word = {"\x97\x64\x90\xb8\x93\xa7\x93\x78", 1, 6},  // 妖精透度
    .minArgs = 2,
    .ranges = {kSlotArg, ByteArg(1, "level")}};
inline constexpr CommandRow kSpritePosition{
    .word = {"\x97\x64\x90\xb8\x88\xca\x92\x75", 1, 7},  // 妖精位置
    .minArgs = 2,
    .ranges = {kSlotArg},
    .numberNeedsNext = {1, "x", "y"}};
inline constexpr CommandRow kSpriteZoom{
    .word = {"\x97\x64\x90\xb8\x8a\x67\x91\xe5", 1, 8},  // 妖精拡大
    .minArgs = 3,
    .ranges = {kSlotArg}};
inline constexpr CommandRow kSpriteEffect{
    .word = {"\x97\x64\x90\xb8\x8c\xf8\x89\xca", 1, 9},  // 妖精効果
    .minArgs = 2,
    .ranges = {kSlotArg}};
inline constexpr CommandRow kBackgroundLoad{
    .word = {"\x94\x77\x8c\x69\x91\x95\x93\x55", 1, 30},  // 背景装填
    .minArgs = 1,
    .file = {0, FileKind::Image}};
inline constexpr CommandRow kBackgroundColour{
    .word = {"\x94\x77\x8c\x69\x92\x50\x90\x46", 1, 31},  // 背景単色
    .minArgs = 3,
    .ranges = {ByteArg(0, "red"), ByteArg(1, "green"), ByteArg(2, "blue")}};
inline constexpr CommandRow kBackgroundOff{
    .word = {"\x94\x77\x8c\x69\x96\xb3\x8c\xf8", 1, 32}};  // 背景無効
inline constexpr CommandRow kBackgroundEffect{
    .word = {"\x94\x77\x8c\x69\x8c\xf8\x89\xca", 1, 33},  // 背景効果
    .minArgs = 1};
inline constexpr CommandRow kScreenUpdate{
    .word = {"\x89\xe6\x96\xca\x8d\x58\x90\x56", 1, 40}};  // 画面更新
inline constexpr CommandRow kScreenFade{
    .word = {"\x89\xe6\x96\xca\x90\xd8\x91\xd6", 1, 41},  // 画面切替
    .minArgs = 1,
    .music = 1,
    .ranges = {TimeArg(0)}};
inline constexpr CommandRow kScreenColourFade{
    .word = {"\x89\xe6\x96\xca\x90\x46\x93\x5d", 1, 42},  // 画面色転
    .minArgs = 4,
    .music = 4,
    .ranges = {ByteArg(0, "red"), ByteArg(1, "green"), ByteArg(2, "blue"), TimeArg(3)}};
inline constexpr CommandRow kRuleWipe{
    .word = {"\x8b\x4b\x91\xa5\x90\xd8\x91\xd6", 1, 43},  // 規則切替
    .minArgs = 2,
    .file = {0, FileKind::Image},
    .music = 2,
    .ranges = {TimeArg(1)}};
inline constexpr CommandRow kRuleColourWipe{
    .word = {"\x8b\x4b\x91\xa5\x90\x46\x93\x5d", 1, 44},  // 規則色転
    .minArgs = 5,
    .file = {0, FileKind::Image},
    .music = 5,
    .ranges = {ByteArg(1, "red"), ByteArg(2, "green"), ByteArg(3, "blue"), TimeArg(4)}};

// Music and sound effects.
inline constexpr CommandRow kMusicPlay{
    .word = {"\x8a\x79\x8b\xc8\x89\x89\x91\x74", 2, 0},  // 楽曲演奏
    .minArgs = 1,
    .music = 0,
    .ranges = {{0, "music", 1, INT32_MAX}}};
inline constexpr CommandRow kMusicStop{
    .word = {"\x8a\x79\x8b\xc8\x92\xe2\x8e\x7e", 2, 1}};  // 楽曲停止
inline constexpr CommandRow kMusicCrossFade{
    .word = {"\x8a\x79\x8b\xc8\x90\xd8\x91\xd6", 2, 2},  // 楽曲切替
    .minArgs = 2,
    .music = 1};
inline constexpr CommandRow kMusicWait{
    .word = {"\x8a\x79\x8b\xc8\x91\xd2\x8b\x40", 2, 3},  // 楽曲待機
    .minArgs = 1};
inline constexpr CommandRow kSoundPlay{
    .word = {"\x89\xb9\x94\x67\x8d\xc4\x90\xb6", 2, 10},  // 音波再生
    .minArgs = 1,
    .file = {0, FileKind::Sound}};
inline constexpr CommandRow kSoundStop{
    .word = {"\x89\xb9\x94\x67\x92\xe2\x8e\x7e", 2, 11}};  // 音波停止

// Text blocks.
inline constexpr CommandRow kNarration{
    .word = {"\x95\xb6\x8f\xcd\x95\x5c\x8e\xa6", 3, 0},  // 文章表示
    .opensText = true};
inline constexpr CommandRow kMessage{
    .word = {"\x91\xe4\x8e\x8c\x95\x5c\x8e\xa6", 3, 1},  // 台詞表示
    .file = {1, FileKind::Voice},
    .opensText = true};

// Flow.
inline constexpr CommandRow kSceneNumber{
    .word = {"\x8f\xea\x96\xca\x94\xd4\x8d\x86", 4, 0},  // 場面番号
    .minArgs = 1,
    .scene = {0, SceneUse::Defines}};
inline constexpr CommandRow kSceneJump{
    .word = {"\x8f\xea\x96\xca\x92\xb5\x96\xf4", 4, 1},  // 場面跳躍
    .minArgs = 1,
    .scene = {0, SceneUse::Jump}};
inline constexpr CommandRow kInputJump{
    .word = {"\x93\xfc\x97\xcd\x92\xb5\x96\xf4", 4, 2},  // 入力跳躍
    .minArgs = 1,
    .scene = {0, SceneUse::Jump}};
inline constexpr CommandRow kScriptChange{
    .word = {"\x8b\x72\x96\x7b\x8c\xf0\x8a\xb7", 4, 3},  // 脚本交換
    .minArgs = 2,
    .scene = {1, SceneUse::NextScript},
    .file = {0, FileKind::Script}};
inline constexpr CommandRow kChoice{
    .word = {"\x91\x49\x91\xf0\x95\xaa\x8a\xf2", 4, 10}};  // 選択分岐
// What a save keeps of the caption, the place in the story that 場面番号's second argument and
// 選択分岐's first set, in Shift-JIS bytes; the rest is cut.
inline constexpr int32_t kCaptionBytes = 46;
inline constexpr CommandRow kConditionalJump{
    .word = {"\x8f\xf0\x8c\x8f\x95\xaa\x8a\xf2", 4, 11},  // 条件分岐
    .minArgs = 2,
    .scene = {1, SceneUse::Jump},
    .condition = 0};
inline constexpr CommandRow kScriptEnd{
    .word = {"\x8b\x72\x96\x7b\x8f\x49\x97\xb9", 4, 20}};  // 脚本終了

// 脚本実行 is reserved: every row of it is accepted and does nothing, and only the first is ever
// matched.
inline constexpr CommandRow kReserved50{.word = {"\x8b\x72\x96\x7b\x8e\xc0\x8d\x73", 5, 0}};
inline constexpr CommandRow kReserved51{.word = {"\x8b\x72\x96\x7b\x8e\xc0\x8d\x73", 5, 1}};
inline constexpr CommandRow kReserved80{.word = {"\x8b\x72\x96\x7b\x8e\xc0\x8d\x73", 8, 0}};
inline constexpr CommandRow kReserved81{.word = {"\x8b\x72\x96\x7b\x8e\xc0\x8d\x73", 8, 1}};

// Variables.
inline constexpr CommandRow kDeclare{
    .word = {"\x95\xcf\x90\x94\x96\xbc\x8f\xcc", 6, 0},  // 変数名称
    .minArgs = 3};
inline constexpr CommandRow kAssign{.word = {"\x95\xcf\x90\x94\x91\xe3\x93\xfc", 6, 1},  // 変数代入
                                    .minArgs = 2};
inline constexpr CommandRow kAssignRandom{
    .word = {"\x97\x90\x90\x94\x91\xe3\x93\xfc", 6, 2},  // 乱数代入
    .minArgs = 2,
    // No number lies in 0 .. n - 1 for n below 1.
    .ranges = {{1, "range", 1, INT32_MAX}}};
inline constexpr CommandRow kAssignDateTime{
    .word = {"\x93\xfa\x8e\x9e\x91\xe3\x93\xfc", 6, 3},  // 日時代入
    .minArgs = 2};
inline constexpr CommandRow kErase{.word = {"\x95\xcf\x90\x94\x8f\xc1\x8b\x8e", 6, 4},  // 変数消去
                                   .minArgs = 1};

// Waits.
inline constexpr CommandRow kWaitInput{
    .word = {"\x93\xfc\x97\xcd\x91\xd2\x8b\x40", 7, 0}};  // 入力待機
inline constexpr CommandRow kWaitTime{
    .word = {"\x8e\x9e\x8a\xd4\x91\xd2\x8b\x40", 7, 1},  // 時間待機
    .minArgs = 1,
    .ranges = {{0, "wait", 0, INT32_MAX}}};

// Records the compiler writes itself: the end of every script, and each line of a text block,
// which shares the group and code of the choice item; the block that reads it gives it its
// meaning.
inline constexpr CommandRow kEndRecord{.word = {"", 0, 0}};
inline constexpr const CommandRow& kTextRecord = kChoiceItem;

}  // namespace command

constexpr int32_t kCommandWordCount = 49;

// Every command, in the order the compiler searches the words.
inline constexpr CommandRow kCommands[kCommandWordCount] = {
    command::kClose,
    command::kChoiceItem,
    command::kChoiceTime,
    command::kChoiceIf,
    command::kSpriteLoad,
    command::kSpriteSwap,
    command::kSpriteCopy,
    command::kSpriteText,
    command::kSpriteShow,
    command::kSpriteHide,
    command::kSpriteLevel,
    command::kSpritePosition,
    command::kSpriteZoom,
    command::kSpriteEffect,
    command::kBackgroundLoad,
    command::kBackgroundColour,
    command::kBackgroundOff,
    command::kBackgroundEffect,
    command::kScreenUpdate,
    command::kScreenFade,
    command::kScreenColourFade,
    command::kRuleWipe,
    command::kRuleColourWipe,
    command::kMusicPlay,
    command::kMusicStop,
    command::kMusicCrossFade,
    command::kMusicWait,
    command::kSoundPlay,
    command::kSoundStop,
    command::kNarration,
    command::kMessage,
    command::kSceneNumber,
    command::kSceneJump,
    command::kInputJump,
    command::kScriptChange,
    command::kChoice,
    command::kConditionalJump,
    command::kScriptEnd,
    command::kReserved50,
    command::kReserved51,
    command::kDeclare,
    command::kAssign,
    command::kAssignRandom,
    command::kAssignDateTime,
    command::kErase,
    command::kWaitInput,
    command::kWaitTime,
    command::kReserved80,
    command::kReserved81,
};

// The first of the first `rows` rows whose word equals the NUL-terminated word; -1 when none does.
int32_t FindCommandWord(const char* word, int32_t rows);
// The row of that group and code; null when none has them (the end record among them).
const CommandRow* FindCommand(uint8_t group, uint8_t code);

// True for the record that starts a scene, whose offset the scene index keeps.
bool StartsScene(uint8_t group, uint8_t code);

constexpr bool Is(uint8_t group, uint8_t code, const CommandRow& row) {
  return group == row.word.group && code == row.word.code;
}

void CommandOfAnotherGroup();  // never defined: a call to it in a constant stops the build

// The code of a command that the handler of `group` runs; a row of another group stops the build.
consteval uint8_t CodeIn(uint8_t group, const CommandRow& row) {
  if (row.word.group != group) CommandOfAnotherGroup();
  return row.word.code;
}

}  // namespace qv
