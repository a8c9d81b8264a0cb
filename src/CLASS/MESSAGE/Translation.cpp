// Looking the shown texts up in the translation in force, falling back to the original's.
#include "CLASS/MESSAGE/Translation.h"

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/ReadableText.h"
#include "PLATFORM/Warning.h"

namespace qv {

// Turns original script text into the text to show. Each lookup first builds a readable form of
// the original, finds the catalogue entry by context and that form, and passes the result through
// one shared check that parses it back into a page. A missing entry, a parse failure or differing
// click waits gives back the original, as does having no catalogue active. Load must succeed
// before lookups change anything.
Translation translation;

std::string PlaceContext(const QVString& scriptFile, int32_t record) {
  std::string stem = scriptFile.CStr() != nullptr ? scriptFile.CStr() : "";
  // The size test keeps a bare ".vns" whole, so the stem never becomes empty here. "0001.vns" with
  // record 1234 gives "0001:1234".
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".vns") == 0)
    stem.resize(stem.size() - 4);
  return stem + ":" + std::to_string(record);
}

bool IsPlaceContext(std::string_view context) {
  // Searching from the right lets the stem hold colons itself. "0001:1234" passes, while "name"
  // has no colon and fails, which keeps name, choice and variable entries out of SavedPage's
  // search.
  const size_t colon = context.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == context.size()) return false;
  for (const char c : context.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool Translation::Load(const std::string& bytes, const std::string& language, std::string& why) {
  // Clearing first means a failed load also drops the previous catalogue and returns the language
  // to "ja".
  Clear();
  if (!catalogue_.Load(bytes, why)) return false;
  active_ = true;
  const std::string header = catalogue_.Language();
  language_ = !language.empty() ? language : (!header.empty() ? header : "und");
  return true;
}

void Translation::Clear() {
  catalogue_ = Catalogue();
  active_ = false;
  language_ = "ja";
}

QVString Translation::Shown(const std::string* translated, const QVString& original,
                            const std::string& where) const {
  if (translated == nullptr) return original;
  QVString page;
  std::string why;
  if (!PageFromReadable(*translated, page, why)) {
    Warn("translation", "translation of " + where + " shows the original: " + why);
    return original;
  }
  // MapPosition carries positions between the two forms by counting these waits, so a page that
  // differs here cannot be shown.
  if (ClickWaits(page) != ClickWaits(original)) {
    Warn("translation", "translation of " + where +
                            " shows the original: its page and message ends differ from it");
    return original;
  }
  return page;
}

QVString Translation::Page(const QVString& scriptFile, int32_t record,
                           const QVString& original) const {
  if (!active_) return original;
  const std::string place = PlaceContext(scriptFile, record);
  return Shown(catalogue_.Find(place, ReadableText(original)), original, place);
}

QVString Translation::SavedPage(const QVString& original) const {
  if (!active_) return original;
  return Shown(catalogue_.FindInAnyContext(ReadableText(original), IsPlaceContext), original,
               "a saved page");
}

QVString Translation::Name(const QVString& original) const {
  if (!active_) return original;
  return Shown(catalogue_.Find(kNameContext, ReadableText(original)), original, "a name");
}

QVString Translation::Choice(const QVString& original) const {
  if (!active_) return original;
  return Shown(catalogue_.Find(kChoiceContext, ReadableText(original)), original, "a choice");
}

QVString Translation::Variable(const QVString& original) const {
  if (!active_) return original;
  return Shown(catalogue_.Find(kVariableContext, ReadableText(original)), original, "a text");
}

namespace {
bool IsClickWait(const ControlCodeRow* row) {
  return row != nullptr &&
         (row->code == ControlCode::PageEnd || row->code == ControlCode::MessageEnd);
}
}  // namespace

// A position between waits falls back to the last one passed: with waits ending at 12 and 25,
// position 30 maps to just after the second wait in the other form.
int32_t Translation::MapPosition(const QVString& from, const QVString& to, int32_t position) {
  int32_t waits = 0;
  WalkPage(from, 0, position, [&](int32_t, const ControlCodeRow* row) {
    if (IsClickWait(row)) ++waits;
  });
  // With no wait passed, only a position at the end of a non-empty page maps to the end; others
  // restart at 0.
  if (waits == 0) return position >= from.Length() && position > 0 ? to.Length() : 0;
  int32_t at = to.Length();
  int32_t seen = 0;
  WalkPage(to, 0, to.Length(), [&](int32_t p, const ControlCodeRow* row) {
    if (IsClickWait(row) && ++seen == waits) at = p + row->Length();
  });
  return at;
}

}  // namespace qv
