// HeldChecks: one row per command whose silent cases depend on what the engine holds.
#include "CLASS/SCRIPT/HeldChecks.h"

#include "CLASS/SCREEN/QVEffect16.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/GameFiles.h"
#include "CLASS/SCRIPT/QVGroup1.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

struct Held {
  QVText& text;
  const QVGroup3& message;
  QVGroup6& variables;
  const CommandRow& row;
};

std::string Utf8(const QVString& s) { return SjisToUtf8(s.CStr()); }

// A wipe through a picture LoadRule refuses keeps the thresholds of the wipe before.
std::string RuleImage(Held& h) {
  const QVString file = h.text.ArgString(h.row.file.index);
  if (!LoadResource("Graphic", file) || QVEffect16::IsRule(*resources.loadBuffer)) return {};
  return "Graphic/" + Utf8(file) + " is not a " + std::to_string(QVEffect16::kWidth) + "x" +
         std::to_string(QVEffect16::kHeight) +
         " rule image without alpha; the wipe keeps the rule it had before";
}

// A picture a command lays out at a fixed size, of another size.
std::string SizedPicture(Held& h) {
  const QVString file = h.text.ArgString(h.row.file.index);
  if (!LoadResource("Graphic", file)) return {};
  for (const CommandPicture& p : kCommandPictures) {
    if (&p.row != &h.row) continue;
    return PictureMisfit(*resources.loadBuffer, "Graphic/" + Utf8(file), p.width, p.height);
  }
  return {};
}

std::string SpriteEffect(Held& h) { return EffectPassedOver(h.text, false); }
std::string BackgroundEffect(Held& h) { return EffectPassedOver(h.text, true); }

// A block that goes on with the page on screen keeps the name the page has.
std::string NameOnAPageGoingOn(Held& h) {
  if (!h.text.HasArg(0) || h.message.IsNewPage()) return {};
  return "the name " + Utf8(h.text.ArgString(0)) +
         " is ignored: the page on screen goes on (no ># before), with its own name";
}

// What a save keeps of a caption or a choice item's text, when it keeps less than all of it.
std::string SavedCut(const QVString& text, int32_t bytes, const char* what) {
  if (text.Length() <= bytes) return {};
  return "a save keeps only the first " + std::to_string(bytes) + " bytes of " + what + " " +
         Utf8(text);
}

// The caption is 場面番号's second argument, 選択分岐's first.
std::string Caption(Held& h) {
  const int32_t at = &h.row == &command::kSceneNumber ? 1 : 0;
  if (!h.text.HasArg(at)) return {};
  return SavedCut(h.text.ArgString(at), command::kCaptionBytes, "the caption");
}

// The choice reads its own records up to [/]: an item without its arguments or a hidden one
// shows nothing, the rows end at the fifth shown, and any other record abandons the choice.
std::string ChoiceBlock(Held& h) {
  QVText& text = h.text;
  int32_t items = 0;
  std::string found;
  std::string cut;  // of the first item a save cuts
  for (;;) {
    text.Fetch();
    const uint8_t group = text.GetGroup();
    const uint8_t code = text.GetCode();
    if (Is(group, code, command::kClose)) break;
    if (items == QVGroup4::kChoiceCount) {
      found = "shows " + std::to_string(items) +
              " items at most; what follows the fifth up to [/] is passed over";
      break;
    }
    const bool complete = text.HasRequiredArgs();
    if (Is(group, code, command::kChoiceItem)) {
      if (complete) ++items;
      if (complete && cut.empty())
        cut = SavedCut(text.ArgString(0), command::kChoiceTextBytes, "the item");
    } else if (Is(group, code, command::kChoiceIf)) {
      if (complete && h.variables.Condition(text.ArgString(command::kChoiceIf.condition))) ++items;
      if (complete && cut.empty())
        cut = SavedCut(text.ArgString(1), command::kChoiceTextBytes, "the item");
    } else if (!Is(group, code, command::kChoiceTime)) {
      const CommandRow* inside = FindCommand(group, code);
      found = inside == nullptr ? "has no [/]; the choice is not shown"
                                : "[" + SjisToUtf8(inside->word.name) +
                                      "] inside the block ends it: the choice is not shown, and "
                                      "that command does not run";
      break;
    }
  }
  if (found.empty() && items == 0) found = "has no item to show; it does nothing";
  return found.empty() ? cut : found;
}

// A copy of a slot onto itself changes nothing.
std::string SelfCopy(Held& h) {
  if (h.text.ArgInt(0) != h.text.ArgInt(1)) return {};
  return "sprite slot " + std::to_string(h.text.ArgInt(0)) + " onto itself does nothing";
}

// A kind word the table lacks declares nothing; an index past the store's keeps no value.
std::string Declaration(Held& h) {
  const QVString kind = h.text.ArgString(0);
  const int32_t count = QVGroup6::IndexesOfKind(QVGroup6::KindOfWord(kind));
  if (count == 0) return "kind " + Utf8(kind) + " is not a kind of variable; it declares nothing";
  const int32_t index = h.text.ArgInt(1);
  if (index >= 0 && index < count) return {};
  return "index " + std::to_string(index) + " is outside 0.." + std::to_string(count - 1) +
         " for " + Utf8(kind) + "; the variable keeps no value";
}

struct HeldRow {
  const CommandRow& command;
  std::string (*check)(Held&);
};

const HeldRow kHeldRows[] = {
    {command::kBackgroundLoad, SizedPicture},        // of another size
    {command::kRuleWipe, RuleImage},                 // refused as a rule
    {command::kRuleColourWipe, RuleImage},           // refused as a rule
    {command::kSpriteCopy, SelfCopy},                // onto itself
    {command::kSpriteEffect, SpriteEffect},          // unknown, short or second
    {command::kBackgroundEffect, BackgroundEffect},  // unknown, short or second
    {command::kSceneNumber, Caption},                // cut by a save
    {command::kMessage, NameOnAPageGoingOn},         // a name ignored
    {command::kChoice, Caption},                     // cut by a save
    {command::kChoice, ChoiceBlock},                 // the block as the choice reads it
    {command::kDeclare, Declaration},                // a kind or index the store lacks
};

}  // namespace

std::vector<std::string> CheckWhatIsHeld(QVText& text, const QVGroup3& message, QVGroup6& variables,
                                         int32_t record) {
  std::vector<std::string> found;
  // A command short of its arguments does nothing, and is told so already.
  if (!text.HasRequiredArgs()) return found;
  for (const HeldRow& r : kHeldRows) {
    if (!Is(text.GetGroup(), text.GetCode(), r.command)) continue;
    Held held{text, message, variables, r.command};
    std::string what = r.check(held);
    text.SetPosition(record);
    text.Fetch();
    if (!what.empty()) found.push_back(std::move(what));
  }
  return found;
}

}  // namespace qv
