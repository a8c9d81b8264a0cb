// QVGroup4: scene bookkeeping, jumps, the change of script file and the choice with its dial.
#include "CLASS/SCRIPT/QVGroup4.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CLASS/MESSAGE/TextFeed.h"
#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

// Moves the story along: it records which scenes were read, jumps between scenes and script files,
// and runs choices. Execute handles a single record, except that Choose fetches the rest of its
// block itself, draws the rows and sets the status to Choice. ChoiceTick then runs each frame
// until a row is picked or the time is over, and either way jumps and sets the status back to Run.
// readScript and readScene hold the scene to be marked as read when the next scene record or the
// script's end is reached.
QVString ScriptFileName(int32_t number) {
  char name[32];
  // Fills up to four digits: 7 gives 0007.vns, 42 gives 0042.vns and 12345 stays 12345.vns.
  // Negative numbers get no zeros.
  const char* pad = number >= 0 && number <= 9       ? "000"
                    : number >= 10 && number <= 99   ? "00"
                    : number >= 100 && number <= 999 ? "0"
                                                     : "";
  std::snprintf(name, sizeof name, "%s%d.vns", pad, static_cast<int>(number));
  return QVString(name);
}

// Shared by the drawing and the frame handler: PickItem updates it through references, and
// DrawChoices resets it.
ChoiceHover choiceHover;

void ChoiceHover::Reset() { *this = ChoiceHover(); }

namespace {

// The same numbers serve the click areas, the drawing and the restored rectangles, so they must
// change together. 110 centres a row of 420 on a screen 640 wide.
constexpr int32_t kItemX = 110;
constexpr int32_t kItemWidth = 420;
constexpr int32_t kItemHeight = 40;
constexpr int32_t kRowsHeight = 280;  // all five rows, y 35 to 315
constexpr int32_t kDial = 5;          // left and top of the countdown dial
// The dial ends at 5 + 94 = 99, left of the rows at 110, so redrawing it each frame never touches
// them.
constexpr int32_t kDialSize = 94;     // its width and height

// Row i lit from the highlight copy; -1 all rows plain; any other value all rows lit.
void Highlight(int32_t i) {
  if (i >= 0 && i < QVGroup4::kChoiceCount) {
    // Relies on the two pictures DrawChoices left behind, lit rows in next and plain rows in prev;
    // nothing else may overwrite them while the choice is open.
    RestoreRectFromNext(kItemX, ChoiceRowTop(i), kItemWidth, kItemHeight);
    PresentRect(kItemX, ChoiceRowTop(i), kItemWidth, kItemHeight);
    return;
  }
  if (i == -1) {
    RestoreRectFromPrev(kItemX, ChoiceRowTop(0), kItemWidth, kRowsHeight);
  } else {
    RestoreRectFromNext(kItemX, ChoiceRowTop(0), kItemWidth, kRowsHeight);
  }
  PresentRect(kItemX, ChoiceRowTop(0), kItemWidth, kRowsHeight);
}

}  // namespace

QVGroup4::QVGroup4() { choiceMap.Reserve(256); }

void QVGroup4::Execute(QVText& text, QVGroup6& variables) {
  if (!text.HasRequiredArgs()) return;
  switch (text.GetCode()) {
    case CodeIn(4, command::kSceneNumber):  // scene, caption
      caption = text.HasArg(1) ? text.ArgString(1) : QVString("");
      // A scene counts as read only when the following scene record arrives: the record of scene 4
      // marks scene 3. -1 means there is nothing to mark yet.
      if (readScene != -1) VariableStore().MarkSceneRead(readScript, readScene);
      sceneNumber = text.ArgInt(command::kSceneNumber.scene.index);
      readScript = scriptNumber;
      readScene = sceneNumber;
      break;
    case CodeIn(4, command::kSceneJump):
      Jump(text, text.ArgInt(command::kSceneJump.scene.index));
      break;
    case CodeIn(4, command::kInputJump):  // only when a click came since the last frame
      if (TakeLeftClick()) Jump(text, text.ArgInt(command::kInputJump.scene.index));
      break;
    case CodeIn(4, command::kScriptChange):
      ChangeScript(text, text.ArgInt(command::kScriptChange.file.index),
                   text.ArgInt(command::kScriptChange.scene.index));
      break;
    case CodeIn(4, command::kChoice): Choose(text, variables); break;  // caption
    case CodeIn(4, command::kConditionalJump):
      if (variables.Condition(text.ArgString(command::kConditionalJump.condition))) {
        Jump(text, text.ArgInt(command::kConditionalJump.scene.index));
      }
      break;
    case CodeIn(4, command::kScriptEnd):
      // No later scene record will follow, so the last scene is marked here.
      if (readScene != -1) VariableStore().MarkSceneRead(readScript, readScene);
      text.SetStatus(ScriptStatus::End);
      break;
    default: break;
  }
}

// Remembers the scene being left before sceneNumber changes, so that the target's scene record can
// mark it as read.
void QVGroup4::Jump(QVText& text, int32_t scene) {
  readScript = scriptNumber;
  readScene = sceneNumber;
  text.JumpToScene(scene);
  sceneNumber = scene;
}

void QVGroup4::ChangeScript(QVText& text, int32_t script, int32_t scene) {
  if (script < 0) return;
  // A script that is not there leaves the running one in place.
  if (!LoadResource("Script", ScriptFileName(script))) return;
  // The old script number is kept with the old scene, so the scene left behind is later marked
  // under its own script.
  readScript = scriptNumber;
  readScene = sceneNumber;
  // The new script must be compiled before the jump, which looks for the scene in it.
  text.Compile(*resources.loadBuffer);
  text.JumpToScene(scene);
  scriptNumber = script;
  sceneNumber = scene;
}

// Clears the previous choice, then collects up to kChoiceCount rows. An abandoned or empty block
// leaves the status alone, so the script simply goes on.
void QVGroup4::Choose(QVText& text, QVGroup6& variables) {
  caption = text.HasArg(0) ? text.ArgString(0) : QVString("");
  for (int32_t i = 0; i < kChoiceCount; ++i) {
    choiceText[i] = "";
    choiceTarget[i] = -1;
  }
  choiceCount = 0;
  timerOn = 0;
  int32_t items = 0;
  // When all rows are filled the loop ends without fetching the close record; the remaining
  // records then run as ordinary ones.
  while (items < kChoiceCount) {
    text.Fetch();
    // Anything but the block's own records abandons the choice; that record is consumed.
    const uint8_t group = text.GetGroup();
    const uint8_t code = text.GetCode();
    if (Is(group, code, command::kClose)) break;
    // An item without all its arguments is skipped and does not abandon the choice.
    const bool complete = text.HasRequiredArgs();
    if (Is(group, code, command::kChoiceItem)) {  // text, scene
      if (complete) {
        choiceText[items] = text.ArgString(0);
        choiceTarget[items++] = text.ArgInt(command::kChoiceItem.scene.index);
      }
    } else if (Is(group, code, command::kChoiceTime)) {  // seconds, scene
      if (complete) {
        // A negative time limit means none: the arithmetic would never let it run out.
        const int32_t seconds = text.ArgInt(0);
        timerSeconds = std::min(seconds, kMaxSeconds);
        timeoutTarget = text.ArgInt(command::kChoiceTime.scene.index);
        timerOn = seconds >= 0 ? 1 : 0;
      }
    } else if (Is(group, code, command::kChoiceIf)) {  // condition, text, scene
      // The condition is tested once, while the block is read. An item that fails takes no index,
      // so if the second of three fails, the third becomes row 1 and no gap is left.
      if (complete && variables.Condition(text.ArgString(command::kChoiceIf.condition))) {
        choiceText[items] = text.ArgString(1);
        choiceTarget[items++] = text.ArgInt(command::kChoiceIf.scene.index);
      }
    } else {
      return;
    }
  }
  if (items == 0) return;
  choiceCount = items;
  Trace("choice", {{"items", items}, {"seconds", timerOn != 0 ? timerSeconds : -1}});
  DrawChoices(choiceCount);
  std::vector<std::string> shown;
  for (int32_t i = 0; i < std::clamp(choiceCount, 0, kChoiceCount); ++i) {
    shown.push_back(SjisToUtf8(translation.Choice(choiceText[i]).CStr()));
  }
  FeedChoice(shown);
  // Taken after the drawing, so the time spent on that is not counted against the reader.
  timerStart = NowMs();
  text.SetStatus(ScriptStatus::Choice);
  SetSkipMode(0);
}

// Prepares both looks of the rows in advance, so that moving the highlight only copies rectangles.
// Choose calls it for a new choice and RedrawChoice for one already open.
void QVGroup4::DrawChoices(int32_t n) {
  // A count from a damaged save draws no more rows than there are items.
  n = std::clamp(n, 0, kChoiceCount);
  choiceMap.Clear();
  for (int32_t i = 0; i < n; ++i) {
    // The index stored with the area is what PickItem reports and Select takes.
    choiceMap.Add(kItemX, ChoiceRowTop(i), kItemX + kItemWidth, ChoiceRowTop(i) + kItemHeight, i);
  }
  // All rows are drawn plain, so no row counts as lit any more.
  choiceHover.Reset();
  SaveScreenToPrev();  // the screen without the choice
  DrawChoiceFramesLit(n);
  DrawChoiceTexts(n, 255, 128, 128);
  SaveScreenToNext();  // the highlighted picture
  // Brings back the bare screen, so the plain rows are not drawn over the lit ones.
  RestoreFromPrev();
  DrawChoiceFrames(n);
  DrawChoiceTexts(n, 255, 255, 255);
  SaveScreenToPrev();  // the plain picture
  PresentScreen();
}

void QVGroup4::DrawChoiceTexts(int32_t n, uint8_t r, uint8_t g, uint8_t b) {
  for (int32_t i = 0; i < n; ++i) {
    mainText().DrawString(screenSurface(), kItemX + 8, ChoiceRowTop(i) + 10,
                          translation.Choice(choiceText[i]), r, g, b);
  }
}

void QVGroup4::ChoiceTick(QVText& text) {
  const int32_t picked =
      PickItem(choiceMap, choiceHover.hoverActive, choiceHover.hoverIndex, Highlight);
  const int32_t lit = choiceHover.hoverActive != 0 ? choiceHover.hoverIndex : -1;
  // The last announced row is remembered so that it is fed once, not every frame. Leaving the rows
  // stores -1, and coming back announces the row again.
  if (lit != choiceHover.spokenIndex) {
    choiceHover.spokenIndex = lit;
    if (lit >= 0 && lit < std::min(choiceCount, kChoiceCount)) {
      FeedHighlight(SjisToUtf8(translation.Choice(choiceText[lit]).CStr()));
    }
  }
  if (picked != -1) {
    Select(text, picked);
    return;  // no countdown in this frame
  }
  if (timerOn != 1) return;
  // Unsigned subtraction stays right if a 32-bit clock wraps: from 4294967000 to 200 gives 496.
  const uint32_t elapsed = NowMs() - timerStart;
  const uint32_t limit = static_cast<uint32_t>(timerSeconds) * 1000u;
  // At exactly the limit the dial is still drawn, showing 0. DrawDial can rely on elapsed never
  // being above limit.
  if (elapsed > limit) {
    Trace("chosen", {{"item", -1}, {"scene", timeoutTarget}});
    text.JumpToScene(timeoutTarget);
    text.SetStatus(ScriptStatus::Run);
    choiceCount = 0;
    timerOn = 0;
    sceneNumber = timeoutTarget;
  } else {
    DrawDial(elapsed, limit);
  }
}

void QVGroup4::DrawDial(uint32_t elapsed, uint32_t limit) {
  // Whole seconds, rounded down: 2500 ms into a limit of 10000 shows 7, with a level of 7 * 256 /
  // 60 = 29. At 60 seconds the level would be 256, so it is clamped to 255.
  const auto remaining = static_cast<int32_t>((limit - elapsed) / 1000u);
  const int32_t level = std::clamp(remaining * 256 / 60, 0, 255);
  // Removes the digits and dial of the previous frame before the new ones are drawn.
  RestoreRectFromPrev(kDial, kDial, kDialSize, kDialSize);
  DrawCountdown(static_cast<uint8_t>(level));
  const QVString digits(std::to_string(remaining).c_str());
  QVTextOut16& font = mainText();
  font.DrawStringOutlined(screenSurface(), (kDialSize - font.TextWidth(digits)) / 2 + kDial,
                          (kDialSize - font.LineHeight()) / 2 + kDial, digits, 255, 255, 255);
  PresentRect(kDial, kDial, kDialSize, kDialSize);
}

void QVGroup4::Select(QVText& text, int32_t i) {
  if (i < 0 || i >= kChoiceCount) return;
  Trace("chosen", {{"item", i}, {"scene", choiceTarget[i]}});
  // As in Jump, the scene being left is noted before sceneNumber takes the target.
  readScript = scriptNumber;
  readScene = sceneNumber;
  text.JumpToScene(choiceTarget[i]);
  text.SetStatus(ScriptStatus::Run);
  choiceCount = 0;
  // The countdown ends with its choice: a choice restored later from a save must not take it up.
  timerOn = 0;
  sceneNumber = choiceTarget[i];
}

void QVGroup4::RedrawChoice(QVText& text) {
  // Outside a choice this must do nothing, since DrawChoices overwrites both the prev and next
  // pictures.
  if (text.GetStatus() == ScriptStatus::Choice) DrawChoices(choiceCount);
}

void QVGroup4::Reset() {
  caption = "";
  scriptNumber = 0;
  sceneNumber = 0;
  readScript = 0;
  // With -1 the first scene record after a reset marks nothing as read.
  readScene = -1;
}

void QVGroup4::SetScriptNumber(int32_t n) {
  scriptNumber = n;
  // Keeps the pair used for marking in step with the script now set.
  readScript = n;
}

void QVGroup4::SetSceneNumber(int32_t n) {
  sceneNumber = n;
  // The scene set here is the one the next scene record will mark as read.
  readScene = n;
}

QVString QVGroup4::ChoiceText(int32_t i) const {
  return i >= 0 && i < kChoiceCount ? choiceText[i] : QVString("");
}

void QVGroup4::SetChoiceText(int32_t i, const QVString& choice) {
  if (i >= 0 && i < kChoiceCount) choiceText[i] = choice;
}

int32_t QVGroup4::ChoiceTarget(int32_t i) const {
  // Outside the rows the answer is 0, whereas Choose leaves -1 in a row it did not fill.
  return i >= 0 && i < kChoiceCount ? choiceTarget[i] : 0;
}

void QVGroup4::SetChoiceTarget(int32_t i, int32_t scene) {
  if (i >= 0 && i < kChoiceCount) choiceTarget[i] = scene;
}

}  // namespace qv
