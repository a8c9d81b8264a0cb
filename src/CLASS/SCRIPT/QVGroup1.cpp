// QVGroup1: the sprite, background and screen commands.
#include "CLASS/SCRIPT/QVGroup1.h"

#include <cstdint>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "CLASS/SYSTEM/Resource.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

// The argument words, in Shift-JIS.
constexpr const char* kCentre = "\x92\x86\x89\x9b";                        // 中央
constexpr const char* kRightHalf = "\x89\x45\x91\xa4";                     // 右側
constexpr const char* kLeftHalf = "\x8d\xb6\x91\xa4";                      // 左側
constexpr const char* kLowerHalf = "\x89\xba\x91\xa4";                     // 下側
constexpr const char* kUpperHalf = "\x8f\xe3\x91\xa4";                     // 上側
constexpr const char* kShadow = "\x89\x65";                                // 影
constexpr const char* kOutline = "\x89\x8f\x8e\xe6\x82\xe8";               // 縁取り
constexpr const char* kNormal = "\x92\xca\x8f\xed";                        // 通常
constexpr const char* kAdditive = "\x89\xc1\x90\x46";                      // 加色
constexpr const char* kSubtractive = "\x8c\xb8\x8e\x5a";                   // 減算
constexpr const char* kMonochrome = "\x94\x92\x8d\x95";                    // 白黒
constexpr const char* kSepia = "\x83\x5a\x83\x73\x83\x41";                 // セピア
constexpr const char* kNegative = "\x94\xbd\x93\x5d";                      // 反転
constexpr const char* kMonoNegative = "\x94\x92\x8d\x95\x94\xbd\x93\x5d";  // 白黒反転

// True when arguments 0 .. count - 1 are all present.
bool HasArgs(const QVText& text, int count) {
  for (int i = 0; i < count; ++i) {
    if (!text.HasArg(i)) return false;
  }
  return true;
}

uint8_t ArgByte(const QVText& text, int i) { return static_cast<uint8_t>(text.ArgInt(i)); }

// The image named by argument i, from "Graphic" into resources.loadBuffer.
bool LoadGraphic(const QVText& text, int i) { return LoadResource("Graphic", text.ArgString(i)); }

// 0 monochrome, 1 sepia, 2 negative, 3 monochrome negative; -1 for any other word.
int ColourEffectOf(const QVString& word) {
  if (word.Equals(kMonochrome)) return 0;
  if (word.Equals(kSepia)) return 1;
  if (word.Equals(kNegative)) return 2;
  if (word.Equals(kMonoNegative)) return 3;
  return -1;
}

// Halves round toward zero; 64 bits, as a zoomed size may be any number.
int Centred(int64_t room, int64_t size, int64_t offset) {
  return static_cast<int>((room - size) / 2 + offset);
}

void PositionSprite(const QVText& text) {
  if (!HasArgs(text, 2)) return;
  const int slot = text.ArgInt(0);
  const int width = GetSpriteWidth(slot);
  const int height = GetSpriteHeight(slot);
  const QVString xWord = text.ArgString(1);
  int x = 0;
  if (xWord.Equals(kCentre)) {
    x = Centred(640, width, 0);
  } else if (xWord.Equals(kRightHalf)) {
    x = Centred(320, width, 320);
  } else if (xWord.Equals(kLeftHalf)) {
    x = Centred(320, width, 0);
  } else if (text.HasArg(2)) {
    x = text.ArgInt(1);
  } else {
    return;  // a number alone places nothing
  }
  int y = 0;
  if (text.HasArg(2)) {
    const QVString yWord = text.ArgString(2);
    if (yWord.Equals(kCentre)) {
      y = Centred(480, height, 0);
    } else if (yWord.Equals(kLowerHalf)) {
      y = Centred(240, height, 240);
    } else if (yWord.Equals(kUpperHalf)) {
      y = Centred(240, height, 0);
    } else {
      y = text.ArgInt(2);
    }
  }
  SetSpritePosition(slot, x, y);
}

void SpriteEffect(const QVText& text) {
  if (!HasArgs(text, 2)) return;
  const int slot = text.ArgInt(0);
  if (text.HasArg(2)) {
    if (HasArgs(text, 5)) {
      SetSpriteTint(slot, ArgByte(text, 1), ArgByte(text, 2), ArgByte(text, 3), ArgByte(text, 4));
    }
    return;
  }
  const QVString word = text.ArgString(1);
  if (word.Equals(kNormal)) {
    SetSpriteNormal(slot);
  } else if (word.Equals(kAdditive)) {
    SetSpriteAdditive(slot);
  } else if (word.Equals(kSubtractive)) {
    SetSpriteSubtractive(slot);
  } else if (const int type = ColourEffectOf(word); type >= 0) {
    SetSpriteEffect(slot, type);
  }
}

void BackgroundEffect(const QVText& text) {
  if (!text.HasArg(0)) return;
  if (text.HasArg(1)) {
    if (HasArgs(text, 4)) {
      SetBackgroundTint(ArgByte(text, 0), ArgByte(text, 1), ArgByte(text, 2), ArgByte(text, 3));
    }
    return;
  }
  if (const int type = ColourEffectOf(text.ArgString(0)); type >= 0) SetBackgroundEffect(type);
}

// Composes the slots into nextBuffer and fades to it, over the time at timeArg, with the music
// after it when present.
void FadeToComposition(const QVText& text, int timeArg) {
  ComposeSprites();
  ComposeToNext();
  const auto duration = static_cast<uint32_t>(text.ArgInt(timeArg));
  if (text.HasArg(timeArg + 1)) {
    CrossFadeWithMusic(duration, text.ArgInt(timeArg + 1));
  } else {
    CrossFade(duration);
  }
}

// The rule file at argument 0, the time at timeArg and the music after it; nothing happens when
// the rule file is missing.
void WipeToComposition(const QVText& text, int timeArg) {
  if (!LoadGraphic(text, 0)) return;
  ComposeSprites();
  ComposeToNext();
  const auto duration = static_cast<uint32_t>(text.ArgInt(timeArg));
  if (text.HasArg(timeArg + 1)) {
    RuleTransitionWithMusic(duration, *resources.loadBuffer, text.ArgInt(timeArg + 1));
  } else {
    RuleTransition(duration, *resources.loadBuffer);
  }
}

// Every slot hidden and the background a plain colour from arguments first .. first + 2.
void ClearToColour(const QVText& text, int first) {
  HideSprite(-1);
  SetBackgroundColour(ArgByte(text, first), ArgByte(text, first + 1), ArgByte(text, first + 2));
}

int TextStyleOf(const QVString& word) {
  if (word.Equals(kShadow)) return 1;
  if (word.Equals(kOutline)) return 2;
  return 0;
}

}  // namespace

void QVGroup1::Execute(QVText& text) {
  switch (text.GetCode()) {
    case 0:  // 妖精装填
      if (HasArgs(text, 2) && LoadGraphic(text, 1)) {
        LoadSprite(text.ArgInt(0), text.ArgString(1), *resources.loadBuffer);
      }
      break;
    case 1:  // 妖精交換
      if (HasArgs(text, 2) && LoadGraphic(text, 1)) {
        SwapSprite(text.ArgInt(0), text.ArgString(1), *resources.loadBuffer);
      }
      break;
    case 2:  // 妖精複製
      if (HasArgs(text, 2)) CopySprite(text.ArgInt(0), text.ArgInt(1));
      break;
    case 3:  // 妖精文字
      if (HasArgs(text, 6)) {
        SetTextSprite(text.ArgInt(0), text.ArgString(1), TextStyleOf(text.ArgString(2)),
                      ArgByte(text, 3), ArgByte(text, 4), ArgByte(text, 5));
      }
      break;
    case 4:  // 妖精可視
      if (HasArgs(text, 1)) ShowSprite(text.ArgInt(0));
      break;
    case 5:  // 妖精隠蔽
      if (HasArgs(text, 1)) HideSprite(text.ArgInt(0));
      break;
    case 6:  // 妖精透度
      if (HasArgs(text, 2)) SetSpriteLevel(text.ArgInt(0), text.ArgInt(1));
      break;
    case 7: PositionSprite(text); break;  // 妖精位置
    case 8:                               // 妖精拡大
      if (HasArgs(text, 3)) ZoomSprite(text.ArgInt(0), text.ArgInt(1), text.ArgInt(2));
      break;
    case 9: SpriteEffect(text); break;  // 妖精効果
    case 30:                            // 背景装填
      if (HasArgs(text, 1) && LoadGraphic(text, 0)) {
        LoadBackground(text.ArgString(0), *resources.loadBuffer);
      }
      break;
    case 31:  // 背景単色
      if (HasArgs(text, 3))
        SetBackgroundColour(ArgByte(text, 0), ArgByte(text, 1), ArgByte(text, 2));
      break;
    case 32: HideBackground(); break;        // 背景無効
    case 33: BackgroundEffect(text); break;  // 背景効果
    case 40:                                 // 画面更新
      ComposeSprites();
      ShowComposition();
      PresentScreen();
      break;
    case 41:  // 画面切替
      if (HasArgs(text, 1)) FadeToComposition(text, 0);
      break;
    case 42:  // 画面色転
      if (HasArgs(text, 4)) {
        ClearToColour(text, 0);
        FadeToComposition(text, 3);
      }
      break;
    case 43:  // 規則切替
      if (HasArgs(text, 2)) WipeToComposition(text, 1);
      break;
    case 44:  // 規則色転
      if (HasArgs(text, 5)) {
        ClearToColour(text, 1);
        WipeToComposition(text, 4);
      }
      break;
    default: break;
  }
}

}  // namespace qv
