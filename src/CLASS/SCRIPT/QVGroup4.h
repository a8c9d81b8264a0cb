// QVGroup4: the flow commands of group 4: scene labels, jumps, script changes, choices, the end.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The file of a script number: four digits at least, then ".vns" (7 is "0007.vns").
QVString ScriptFileName(int32_t number);

// The choice item under the pointer, kept across choices: 1 while one is lit, and its region
// index, -1 when none.
struct ChoiceHover {
  uint8_t hoverActive = 0;
  int32_t hoverIndex = -1;
  int32_t spokenIndex = -1;  // the lit item last read aloud

  // Back to the start-up values: nothing lit.
  void Reset();
};
extern ChoiceHover choiceHover;

// Jumps go through the scene index: scene n moves the program counter to the 場面番号 record
// that defines it, 0 when none does; numbers outside 0..255 leave it where it is. The scene
// being read is marked as read in the variable store when the next one starts or the script
// ends. The fields are the state that saves record and restore. Choices draw with the screen
// module and wait frame by frame through the status Choice.
class QVGroup4 {
 public:
  static constexpr int32_t kChoiceCount = kChoiceRows;
  static constexpr int32_t kMaxSeconds = command::kChoiceMaxSeconds;

  QVGroup4();

  // variables evaluates the conditions of 条件分岐 and of the choice items.
  void Execute(QVText& text, QVGroup6& variables);
  // Per-frame handler of the status Choice: hover, click and the countdown.
  void ChoiceTick(QVText& text);
  // Draws the choice again while the status is Choice (after the system menu or a load).
  void RedrawChoice(QVText& text);
  // Caption, script and scene numbers cleared; no scene being read.
  void Reset();
  // A new game (0) or a loaded one.
  void SetScriptNumber(int32_t n);
  // A loaded game: the scene is also the one being read.
  void SetSceneNumber(int32_t n);
  // True while the choice on screen has a time limit.
  bool HasTimer() const { return timerOn != 0; }

  // Items 0..4; other indexes read as empty and 0 and are not written.
  QVString ChoiceText(int32_t i) const;
  void SetChoiceText(int32_t i, const QVString& choice);
  int32_t ChoiceTarget(int32_t i) const;
  void SetChoiceTarget(int32_t i, int32_t scene);

  QVString caption;  // the place in the story a save shows
  int32_t scriptNumber = 0;
  int32_t sceneNumber = 0;
  int32_t readScript = 0;
  int32_t readScene = -1;  // -1: none
  QVString choiceText[kChoiceCount];
  int32_t choiceTarget[kChoiceCount] = {};
  int32_t choiceCount = 0;
  QVClickableMap choiceMap;
  uint8_t timerOn = 0;
  uint32_t timerStart = 0;  // NowMs when the choice appeared
  int32_t timerSeconds = 0;
  int32_t timeoutTarget = 0;

 private:
  void Jump(QVText& text, int32_t scene);
  void ChangeScript(QVText& text, int32_t script, int32_t scene);
  void Choose(QVText& text, QVGroup6& variables);
  void DrawChoices(int32_t n);
  void DrawChoiceTexts(int32_t n, uint8_t r, uint8_t g, uint8_t b);
  void Select(QVText& text, int32_t i);
  void DrawDial(uint32_t elapsed, uint32_t limit);
};

}  // namespace qv
