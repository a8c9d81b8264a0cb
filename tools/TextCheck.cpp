// Checking a catalogue entry by entry: its place in the game, its codes, and its layout.
#include "TextCheck.h"

#include <cstdio>
#include <map>
#include <set>

#include "CLASS/MESSAGE/ReadableText.h"
#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/Catalogue.h"
#include "GameSession.h"
#include "GameTexts.h"
#include "PageFit.h"
#include "ToolFiles.h"

namespace qvtool {

namespace {

// Compares a translation catalogue with the texts of the game's scripts and prints what the player
// could not show as translated. Run loads the catalogue, indexes the game's texts by context and
// readable text, fills the string variables, then looks up each entry and checks its codes, waits
// and layout. Findings are printed as they turn up, and their count decides the exit code. The
// translation and the variable store are shared state, so they must be filled before the first
// entry is laid out.
std::string Ends(const std::string& waits) {
  size_t pages = 0;
  for (const char c : waits) pages += c == 'p' ? 1 : 0;
  return std::to_string(pages) + " page ends and " + std::to_string(waits.size() - pages) +
         " message ends";
}

class TranslationChecker {
 public:
  TranslationChecker(const std::string& gameDir, const std::string& poPath)
      : dir_(gameDir), po_(poPath) {}

  int Run(const std::string& bytes) {
    std::string why;
    // The same bytes are loaded twice: catalogue_ keeps the entries to walk, while qv::translation
    // answers the lookups of names and variable texts.
    if (!catalogue_.Load(bytes, why) || !qv::translation.Load(bytes, "", why)) {
      std::printf("%s:%s\n", po_.c_str(), why.c_str());
      return 1;
    }
    // An unreadable script counts as a finding, but the run goes on with the scripts that did
    // load.
    const auto scripts =
        LoadGameScripts(dir_, ArchiveNames(dir_, "Script"), [&](const std::string& where) {
          std::printf("%s: cannot be read\n", where.c_str());
          ++findings_;
        });
    texts_ = CollectGameTexts(scripts);
    for (const GameText& t : texts_) {
      // Context and id are joined by the byte 4, as gettext joins them. When two texts share a
      // key, the later one replaces the earlier. The context alone is kept too, to tell a changed
      // text from a vanished place.
      byKey_[t.context + '\x04' + qv::ReadableText(t.original)] = &t;
      places_.insert(t.context);
    }
    FillStringVariables();
    for (const qv::CatalogueEntry& e : catalogue_.Entries()) {
      if (e.id.empty() && !e.hasContext) continue;  // the header
      CheckEntry(e);
    }
    qv::translation.Clear();
    return findings_ == 0 ? 0 : 1;
  }

 private:
  void Report(const qv::CatalogueEntry& e, const std::string& what) {
    std::printf("%s:%d: %s\n", po_.c_str(), e.line, what.c_str());
    ++findings_;
  }

  // A "T:" code stands for the text whose translation is longest.
  void FillStringVariables() {
    qv::QVString longest;
    // Starting at -1 lets even an empty text be taken. On a tie the first stays: lengths 4, 9, 9
    // pick the second text.
    int32_t length = -1;
    for (const GameText& t : texts_) {
      if (t.kind != TextKind::Variable) continue;
      const int32_t shown = qv::translation.Variable(t.original).Length();
      if (shown > length) {
        length = shown;
        longest = t.original;
      }
    }
    for (int32_t i = 0; i < 100; ++i) qv::VariableStore().SetString(i, longest);
  }

  // Each failed step returns, so an entry gets at most one finding and the later steps can rely on
  // the earlier ones.
  void CheckEntry(const qv::CatalogueEntry& e) {
    if (!e.hasContext) {
      Report(e, "the entry has no msgctxt, so the player never shows it");
      return;
    }
    const auto it = byKey_.find(e.context + '\x04' + e.id);
    if (it == byKey_.end()) {
      // Only a context that is a place can show whether the place is gone or just its text has
      // changed.
      if (!qv::IsPlaceContext(e.context)) {
        Report(e, "msgctxt \"" + e.context + "\": the game no longer has this text");
      } else if (places_.count(e.context) != 0) {
        Report(e, "msgctxt \"" + e.context +
                      "\": the game's text there has changed (merge the catalogue with a new "
                      "template)");
      } else {
        Report(e, "msgctxt \"" + e.context + "\" no longer exists in the game");
      }
      return;
    }
    // This comes after the lookup, so an entry the game no longer has is reported even when it is
    // untranslated.
    if (e.fuzzy || e.text.empty()) return;  // the player shows the original
    const GameText& t = *it->second;
    qv::QVString shown;
    std::string why;
    if (!qv::PageFromReadable(e.text, shown, why)) {
      Report(e, "the player shows the original: " + why);
      return;
    }
    const std::string waits = qv::ClickWaits(shown);
    const std::string originalWaits = qv::ClickWaits(t.original);
    // The order counts as well as the numbers: a page end followed by a message end differs from
    // the reverse.
    if (waits != originalWaits) {
      Report(e, "the player shows the original: the translation has " + Ends(waits) +
                    " in that order where the original has " + Ends(originalWaits));
      return;
    }
    if (t.kind == TextKind::Page) {
      const qv::QVString name = qv::translation.Name(t.speaker);
      const std::string problem = PageFitProblem(t.named ? &name : nullptr, shown, true);
      if (!problem.empty()) Report(e, problem);
    }
    if (t.kind == TextKind::Choice && !ChoiceFits(shown)) {
      Report(e, "the choice item is wider than its row");
    }
  }

  std::string dir_;
  std::string po_;
  qv::Catalogue catalogue_;
  std::vector<GameText> texts_;
  // Points into texts_, which must not change once this map is filled.
  std::map<std::string, const GameText*> byKey_;
  std::set<std::string> places_;
  int findings_ = 0;
};

}  // namespace

int CheckTranslation(const std::string& gameDir, const std::string& poPath) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(poPath, bytes, error)) {
    std::fprintf(stderr, "qvtool text: %s\n", error.c_str());
    return 1;
  }
  // The session needs a name: a temporary would be destroyed before Run starts.
  const GameSession session(gameDir);
  return TranslationChecker(gameDir, poPath).Run(bytes);
}

}  // namespace qvtool
