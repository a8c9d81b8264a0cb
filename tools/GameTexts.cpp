// Walking every script's records for the texts a reader sees, as the interpreter meets them.
#include "GameTexts.h"

#include <set>

#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qvtool {

namespace {

constexpr int32_t kGameStringKind = 3;  // 個別文字, the kind "T:" codes insert

// Keeps the texts in the order they are first met, with an index from context and text to the
// position in the vector, which stays valid when the vector grows.
class Collector {
 public:
  // A repeated text only gains another source line; its kind and note stay those of the first
  // find. The returned pointer holds only until the next Add, which may move the vector's
  // elements.
  GameText* Add(TextKind kind, const std::string& context, const qv::QVString& original,
                const std::string& where, const std::string& note) {
    if (original.Length() == 0) return nullptr;
    // The separator keeps "ab" with "c" from giving the same key as "a" with "bc".
    const std::string key = context + '\x04' + original.CStr();
    // The size before the push is the position the new text will take; for a key already present
    // emplace changes nothing.
    const auto [it, added] = index_.emplace(key, texts_.size());
    if (added)
      texts_.push_back(GameText{kind, context, original, {}, note, false, qv::QVString("")});
    texts_[it->second].where.push_back(where);
    return &texts_[it->second];
  }
  // Empties texts_ but not index_, so nothing may be added afterwards.
  std::vector<GameText> Take() { return std::move(texts_); }

 private:
  std::vector<GameText> texts_;
  std::map<std::string, size_t> index_;
};

// The names every script declares as per-game strings.
std::set<std::string> StringVariables(
    const std::map<std::string, std::unique_ptr<GameScript>>& scripts) {
  std::set<std::string> names;
  for (const auto& [name, s] : scripts) {
    qv::QVText& text = *s->text;
    text.SetPosition(0);
    for (text.Fetch(); !qv::Is(text.GetGroup(), text.GetCode(), qv::command::kEndRecord);
         text.Fetch()) {
      // The first argument is the kind word and the third the variable's name.
      if (qv::Is(text.GetGroup(), text.GetCode(), qv::command::kDeclare) && text.HasArg(2) &&
          qv::QVGroup6::KindOfWord(text.ArgString(0)) == kGameStringKind) {
        names.insert(text.ArgString(2).CStr());
      }
    }
  }
  return names;
}

}  // namespace

std::vector<GameText> CollectGameTexts(
    const std::map<std::string, std::unique_ptr<GameScript>>& scripts) {
  // Gathered from all scripts beforehand, so an assignment counts even when the declaration stands
  // in a script later in name order.
  const std::set<std::string> strings = StringVariables(scripts);
  Collector found;
  for (const auto& [name, s] : scripts) {
    qv::QVText& text = *s->text;
    text.SetPosition(0);
    int32_t scene = -1;
    int messages = 0;
    auto place = [&] {
      return scene < 0 ? std::string("before any scene") : "scene " + std::to_string(scene);
    };
    for (;;) {
      text.Fetch();
      // The offset of the record just fetched, which is the key lineOf uses.
      const int32_t at = text.RecordStart();
      const uint8_t group = text.GetGroup();
      const uint8_t code = text.GetCode();
      if (qv::Is(group, code, qv::command::kEndRecord)) break;
      const std::string where = s->At(at);
      if (qv::Is(group, code, qv::command::kSceneNumber) && text.HasArg(0)) {
        scene = text.ArgInt(0);
      } else if (qv::Is(group, code, qv::command::kChoiceItem) && text.HasArg(1)) {
        found.Add(TextKind::Choice, qv::kChoiceContext, text.ArgString(0), where,
                  "choice item, " + place());
      } else if (qv::Is(group, code, qv::command::kChoiceIf) && text.HasArg(2)) {
        found.Add(TextKind::Choice, qv::kChoiceContext, text.ArgString(1), where,
                  "choice item, " + place());
      } else if (qv::Is(group, code, qv::command::kAssign) && text.HasArg(1) &&
                 strings.count(text.ArgString(0).CStr()) != 0 &&
                 text.ArgString(1).ByteAt(0) != '$') {
        found.Add(TextKind::Variable, qv::kVariableContext, text.ArgString(1), where,
                  "text of the string variable " + qv::SjisToUtf8(text.ArgString(0).CStr()));
      } else if (qv::Is(group, code, qv::command::kMessage) && text.HasRequiredArgs()) {
        // Read before the loop below, whose fetches replace the current record's arguments.
        const bool named = text.HasArg(0);
        const qv::QVString speaker = text.ArgString(0);
        // The block's lines up to its [/], each cut at its first comma as the window cuts it.
        std::string page;
        bool closed = false;
        for (;;) {
          // Remembered so that a record which is neither text nor the close can be put back. The
          // outer loop then handles it, and still meets the end record if the block runs into it.
          const int32_t next = text.GetPosition();
          text.Fetch();
          if (qv::Is(text.GetGroup(), text.GetCode(), qv::command::kClose)) {
            closed = true;
            break;
          }
          if (!qv::Is(text.GetGroup(), text.GetCode(), qv::command::kTextRecord)) {
            text.SetPosition(next);
            break;
          }
          if (text.HasArg(0)) page += text.ArgString(0).CStr();
        }
        // Added even when the block is never closed, and ahead of its page.
        if (named) found.Add(TextKind::Name, qv::kNameContext, speaker, where, "speaker's name");
        if (!closed) continue;  // never shown
        // Counts through the whole script without restarting at a new scene, and counts empty
        // pages too, so a note may read "scene 12, message 30".
        ++messages;
        std::string note = place() + ", message " + std::to_string(messages);
        if (named) note = "speaker: " + qv::SjisToUtf8(speaker.CStr()) + "; " + note;
        // The context comes from the script's name and the record offset, so equal pages at
        // different places stay separate texts.
        GameText* t = found.Add(TextKind::Page, qv::PlaceContext(qv::QVString(name.c_str()), at),
                                qv::QVString(page.c_str()), where, note);
        // Null when the block held no text.
        if (t != nullptr) {
          t->named = named;
          t->speaker = speaker;
        }
      }
    }
  }
  return found.Take();
}

}  // namespace qvtool
