// QVGroup1: the sprite, background and screen commands.
#include "CLASS/SCRIPT/QVGroup1.h"

#include <cstdint>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/QVSprite.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

// Carries out the current script record when it is a sprite, background or screen command.
// Pictures are read into the shared resources.loadBuffer and handed on at once, because the next
// load reuses that buffer. The sprite and background commands pass their new state to the screen
// code, and the update, fade and wipe commands then compose the slots and bring the result to the
// screen. EffectPassedOver stands apart: it only reports what an effect command would ignore, and
// so has to follow the same argument rules as SpriteEffect and BackgroundEffect.
static_assert(kLastSpriteSlot == QVSprite::kSlots - 1,
              "the command table has the sprite set's slots");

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

// Keeps the low eight bits and does not clamp: 255 stays 255, 256 becomes 0 and -1 becomes 255.
uint8_t ArgByte(const QVText& text, int i) { return static_cast<uint8_t>(text.ArgInt(i)); }

// The file the command's row names.
QVString FileOf(const QVText& text, const CommandRow& row) {
  // The position comes from the command table, so moving the file argument there needs no change
  // here.
  return text.ArgString(row.file.index);
}

// The image, from "Graphic" into resources.loadBuffer.
bool LoadGraphic(const QVString& file) { return LoadResource("Graphic", file); }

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
  // With room 640 and size 200 this gives 220. A size larger than the room gives a negative start,
  // so 800 in 640 gives -80 and both sides overhang equally.
  return static_cast<int>((room - size) / 2 + offset);
}

// Each axis takes a word or a number. Words are worked out once from the size the slot has now,
// and nothing here repeats that if the size changes later.
void PositionSprite(const QVText& text) {
  const int slot = text.ArgInt(0);
  const int width = GetSpriteWidth(slot);
  const int height = GetSpriteHeight(slot);
  const QVString xWord = text.ArgString(1);
  int x = 0;
  if (xWord.Equals(kCentre)) {
    x = Centred(640, width, 0);
  } else if (xWord.Equals(kRightHalf)) {
    // The right half starts at 320, so a sprite 100 wide lands at (320 - 100) / 2 + 320 = 430.
    x = Centred(320, width, 320);
  } else if (xWord.Equals(kLeftHalf)) {
    x = Centred(320, width, 0);
  } else if (text.HasArg(2)) {
    x = text.ArgInt(1);
  } else {
    return;  // a number alone places nothing
  }
  // A word for x may stand alone; y then stays 0, the top edge.
  int y = 0;
  if (text.HasArg(2)) {
    const QVString yWord = text.ArgString(2);
    if (yWord.Equals(kCentre)) {
      y = Centred(480, height, 0);
    } else if (yWord.Equals(kLowerHalf)) {
      // The lower half starts at 240, so a height of 100 gives (240 - 100) / 2 + 240 = 310.
      y = Centred(240, height, 240);
    } else if (yWord.Equals(kUpperHalf)) {
      y = Centred(240, height, 0);
    } else {
      y = text.ArgInt(2);
    }
  }
  SetSpritePosition(slot, x, y);
}

// The argument count chooses the form: slot and word for a named effect, or slot and four numbers
// for a tint.
void SpriteEffect(const QVText& text) {
  const int slot = text.ArgInt(0);
  if (text.HasArg(2)) {
    if (text.ArgCount() >= 5) {
      SetSpriteTint(slot, ArgByte(text, 1), ArgByte(text, 2), ArgByte(text, 3), ArgByte(text, 4));
    }
    // Returns even when the tint is incomplete, so its first number is never looked up as an
    // effect word.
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

// There is no slot argument, so each position is one lower than in SpriteEffect and a full tint
// has four arguments. The normal, additive and subtractive words have no meaning here.
void BackgroundEffect(const QVText& text) {
  if (text.HasArg(1)) {
    if (text.ArgCount() >= 4) {
      SetBackgroundTint(ArgByte(text, 0), ArgByte(text, 1), ArgByte(text, 2), ArgByte(text, 3));
    }
    return;
  }
  if (const int type = ColourEffectOf(text.ArgString(0)); type >= 0) SetBackgroundEffect(type);
}

// Composes the slots into nextBuffer and fades to it, over the time at timeArg, with the music
// after it when present.
void FadeToComposition(const QVText& text, int timeArg) {
  // The slots are composed first, then the target picture, and only then does the fade start, so
  // it has a finished picture to go to.
  ComposeSprites();
  ComposeToNext();
  const auto duration = static_cast<uint32_t>(text.ArgInt(timeArg));
  if (text.HasArg(timeArg + 1)) {
    CrossFadeWithMusic(duration, text.ArgInt(timeArg + 1));
  } else {
    CrossFade(duration);
  }
}

// The rule file the command names, the time at timeArg and the music after it; nothing happens
// when the rule file is missing.
void WipeToComposition(const QVText& text, const CommandRow& row, int timeArg) {
  // Loading comes before composing, so a missing rule file returns with the composition untouched.
  if (!LoadGraphic(FileOf(text, row))) return;
  ComposeSprites();
  ComposeToNext();
  const auto duration = static_cast<uint32_t>(text.ArgInt(timeArg));
  if (text.HasArg(timeArg + 1)) {
    // The buffer still holds the rule picture from the load above; another load in between would
    // replace it.
    RuleTransitionWithMusic(duration, *resources.loadBuffer, text.ArgInt(timeArg + 1));
  } else {
    RuleTransition(duration, *resources.loadBuffer);
  }
}

// Every slot hidden and the background a plain colour from arguments first .. first + 2.
void ClearToColour(const QVText& text, int first) {
  // Here -1 means every slot, not a slot number.
  HideSprite(-1);
  SetBackgroundColour(ArgByte(text, first), ArgByte(text, first + 1), ArgByte(text, first + 2));
}

// Any word other than these two gives 0, so an unknown style is not an error.
int TextStyleOf(const QVString& word) {
  if (word.Equals(kShadow)) return 1;
  if (word.Equals(kOutline)) return 2;
  return 0;
}

}  // namespace

// Follows the branches of the two effect functions without changing anything. It is meant to be
// asked before the command runs, while SpriteHasEffect still tells of the earlier state.
std::string EffectPassedOver(const QVText& text, bool background) {
  const int first = background ? 0 : 1;
  // SpriteHasEffect answers for the background under slot 0.
  const int slot = background ? 0 : text.ArgInt(0);
  if (text.HasArg(first + 1)) {
    // This makes 5 arguments for a sprite and 4 for the background, the same limits the effect
    // functions test.
    if (text.ArgCount() < first + 4)
      return "a tint needs red, green, blue and a weight; it does nothing";
  } else {
    const QVString word = text.ArgString(first);
    // The blend words return before the check for an existing effect, so they are never reported
    // as ignored.
    if (!background &&
        (word.Equals(kNormal) || word.Equals(kAdditive) || word.Equals(kSubtractive))) {
      return {};
    }
    if (ColourEffectOf(word) < 0) {
      return "effect " + SjisToUtf8(word.CStr()) + " is not one the command knows; it does nothing";
    }
  }
  if (!SpriteHasEffect(slot)) return {};
  return std::string(background ? "the background" : "sprite slot " + std::to_string(slot)) +
         " has its effect already; until a new picture is loaded, this one is ignored";
}

// The check for required arguments comes first, so the cases test only optional ones with HasArg.
// A code without a case does nothing.
void QVGroup1::Execute(QVText& text) {
  if (!text.HasRequiredArgs()) return;
  switch (text.GetCode()) {
    case CodeIn(1, command::kSpriteLoad):
      // The load is part of the condition, so a missing file leaves the slot as it was.
      if (const QVString file = FileOf(text, command::kSpriteLoad); LoadGraphic(file)) {
        LoadSprite(text.ArgInt(0), file, *resources.loadBuffer);
      }
      break;
    case CodeIn(1, command::kSpriteSwap):
      if (const QVString file = FileOf(text, command::kSpriteSwap); LoadGraphic(file)) {
        SwapSprite(text.ArgInt(0), file, *resources.loadBuffer);
      }
      break;
    case CodeIn(1, command::kSpriteCopy): CopySprite(text.ArgInt(0), text.ArgInt(1)); break;
    case CodeIn(1, command::kSpriteText):
      SetTextSprite(text.ArgInt(0), text.ArgString(1), TextStyleOf(text.ArgString(2)),
                    ArgByte(text, 3), ArgByte(text, 4), ArgByte(text, 5));
      break;
    case CodeIn(1, command::kSpriteShow): ShowSprite(text.ArgInt(0)); break;
    case CodeIn(1, command::kSpriteHide): HideSprite(text.ArgInt(0)); break;
    case CodeIn(1, command::kSpriteLevel): SetSpriteLevel(text.ArgInt(0), text.ArgInt(1)); break;
    case CodeIn(1, command::kSpritePosition): PositionSprite(text); break;
    case CodeIn(1, command::kSpriteZoom):
      ZoomSprite(text.ArgInt(0), text.ArgInt(1), text.ArgInt(2));
      break;
    case CodeIn(1, command::kSpriteEffect): SpriteEffect(text); break;
    case CodeIn(1, command::kBackgroundLoad):
      if (const QVString file = FileOf(text, command::kBackgroundLoad); LoadGraphic(file)) {
        LoadBackground(file, *resources.loadBuffer);
      }
      break;
    case CodeIn(1, command::kBackgroundColour):
      SetBackgroundColour(ArgByte(text, 0), ArgByte(text, 1), ArgByte(text, 2));
      break;
    case CodeIn(1, command::kBackgroundOff): HideBackground(); break;
    case CodeIn(1, command::kBackgroundEffect): BackgroundEffect(text); break;
    case CodeIn(1, command::kScreenUpdate):
      // Shows the new scene at once, without a transition; the slots must be composed before the
      // scene is shown and presented.
      ComposeSprites();
      ShowComposition();
      PresentScreen();
      break;
    case CodeIn(1, command::kScreenFade): FadeToComposition(text, 0); break;
    case CodeIn(1, command::kScreenColourFade):
      // Arguments 0 to 2 are the colour, 3 is the time and 4 the optional music. The clearing must
      // come first, as the fade composes whatever is set by then.
      ClearToColour(text, 0);
      FadeToComposition(text, 3);
      break;
    case CodeIn(1, command::kRuleWipe): WipeToComposition(text, command::kRuleWipe, 1); break;
    case CodeIn(1, command::kRuleColourWipe):
      // The colour takes arguments 1 to 3, which moves the time to 4 and the music to 5. The
      // clearing is done whether or not the rule file loads.
      ClearToColour(text, 1);
      WipeToComposition(text, command::kRuleColourWipe, 4);
      break;
    default: break;
  }
}

}  // namespace qv
