// Finding the catalogues beside the game, and the reader's choice among them.
#include "APP/TranslationChoice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Lists the catalogue files found on disk and puts one of them, or the original text, in force
// through the shared translation object. FindTranslations comes first, since it resets this state
// and fills the list the menu is built from. A menu id is a list position plus
// kMenuFirstTranslation, so menu and list must come from the same search. Choices from the menu
// and the settings both pass through ChooseLanguage, which keeps the chosen name, the loaded
// catalogue and the check marks in step.
struct ChoiceState {
  std::vector<TranslationFile> files;
  std::string chosen;         // the language in force; empty for the original
  bool explicitFile = false;  // --translation named the one in force
  bool settingKept = false;   // TRANSLATION is written back
};
ChoiceState state;

std::string Stem(const fs::path& path) { return Utf8(path.stem()); }

bool ReadCatalogue(const std::string& path, std::string& bytes) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool PutInForce(const TranslationFile& file, std::string& why) {
  std::string bytes;
  if (!ReadCatalogue(file.path, bytes)) {
    why = "cannot read " + file.path;
    return false;
  }
  if (!translation.Load(bytes, file.language, why)) {
    why = file.path + ":" + why;
    return false;
  }
  return true;
}

}  // namespace

bool ReadableCatalogue(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadCatalogue(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  // Loaded into a local object, so that testing a file leaves the translation in force as it is.
  Catalogue catalogue;
  if (!catalogue.Load(bytes, error)) {
    error = path + ":" + error;
    return false;
  }
  return true;
}

namespace {

void CheckItems() {
  Host().CheckMenuItem(kMenuOriginalText, state.chosen.empty());
  for (size_t i = 0; i < state.files.size(); ++i) {
    Host().CheckMenuItem(kMenuFirstTranslation + static_cast<int>(i),
                         state.files[i].language == state.chosen);
  }
}

void Scan(const std::string& folder, std::map<std::string, std::string>& found) {
  std::error_code ec;
  // With an error code given, a missing folder yields an empty range instead of an exception, so
  // it simply adds nothing.
  for (const auto& entry : fs::directory_iterator(Utf8Path(folder + "Translation"), ec)) {
    const std::string extension = Utf8(entry.path().extension());
    if (!entry.is_regular_file(ec) || (extension != ".po" && extension != ".mo")) continue;
    const std::string language = Stem(entry.path());
    // A .po beside its .mo is the translator's newer text.
    const auto it = found.find(language);
    if (it != found.end() && extension == ".mo" && it->second.ends_with(".po")) continue;
    // Directory order is unspecified, so both orders must end alike: a .po replaces an .mo stored
    // earlier, and an .mo after a .po was skipped above.
    found[language] = Utf8(entry.path());
  }
}

}  // namespace

bool FindTranslations(const std::string& explicitPath, std::string& error) {
  state = ChoiceState();
  translation.Clear();
  // The map sorts by language, which gives the files, and so the menu ids, their name order.
  std::map<std::string, std::string> found;
  Scan(resources.baseDirectory.CStr(), found);
  // Scanned second, so its en.po replaces the game folder's en.po in the map.
  if (resources.saveDirectoryApart) Scan(resources.saveDirectory.CStr(), found);
  // Added last, so the named file replaces a found one with the same stem and the menu lists that
  // language once.
  if (!explicitPath.empty()) found[Stem(Utf8Path(explicitPath))] = explicitPath;
  for (const auto& [language, path] : found) state.files.push_back({language, path});
  if (explicitPath.empty()) return true;
  const TranslationFile file{Stem(Utf8Path(explicitPath)), explicitPath};
  // On failure the list stays filled, while chosen and explicitFile keep their reset values.
  if (!PutInForce(file, error)) return false;
  state.chosen = file.language;
  state.explicitFile = true;
  Trace("translation", {{"lang", translation.Language()}});
  return true;
}

const std::vector<TranslationFile>& Translations() { return state.files; }

std::vector<MenuItem> LanguageMenu() {
  if (state.files.empty()) return {};
  MenuItem menu{"言語 / Language", 0, false, {}};
  menu.children.push_back(MenuItem{"日本語（原文）", kMenuOriginalText, false, {}});
  for (size_t i = 0; i < state.files.size(); ++i) {
    // With "en" and "fr" listed, en gets 302 and fr 303; ChooseLanguageItem reverses this sum.
    menu.children.push_back(
        MenuItem{state.files[i].language, kMenuFirstTranslation + static_cast<int>(i), false, {}});
  }
  for (MenuItem& item : menu.children) item.radio = true;
  return {menu};
}

void ChooseLanguage(const std::string& language) {
  if (language.empty()) {
    translation.Clear();
    state.chosen.clear();
  } else {
    const auto it = std::find_if(state.files.begin(), state.files.end(),
                                 [&](const TranslationFile& f) { return f.language == language; });
    // This text stands when the language is not listed; PutInForce, reached only for a listed one,
    // replaces it with its own reason.
    std::string why = "no catalogue Translation/" + language + ".po in the game or data folder";
    if (it == state.files.end() || !PutInForce(*it, why)) {
      Warn("translation", why + "; the original is shown");
      // Cleared together with chosen, so a failed load also drops the language that was in force
      // before.
      translation.Clear();
      state.chosen.clear();
    } else {
      state.chosen = language;
    }
  }
  Trace("translation", {{"lang", translation.Language()}});
  if (!state.files.empty()) CheckItems();
}

bool ChooseLanguageItem(int id) {
  const int index = id - kMenuFirstTranslation;
  // 301 gives index -1 and is therefore tested by itself; with two catalogues 302 and 303 are
  // taken and 304 is refused.
  if (id != kMenuOriginalText && (index < 0 || index >= static_cast<int>(state.files.size())))
    return false;
  ChooseLanguage(id == kMenuOriginalText ? "" : state.files[static_cast<size_t>(index)].language);
  // A choice from the menu ends the precedence of the file named on the command line.
  state.explicitFile = false;
  state.settingKept = true;
  return true;
}

bool LanguageSettingKept(std::string& value) {
  value = state.chosen;
  return state.settingKept;
}

void ApplyLanguageSetting(const std::string* value) {
  // Set before the early return, so a key that was present is still written back when the explicit
  // file stays in force.
  if (value != nullptr) state.settingKept = true;
  if (value == nullptr || state.explicitFile) {
    // FindTranslations sets chosen without touching the menu, so the check marks are brought up to
    // date here.
    if (!state.files.empty()) CheckItems();
    return;
  }
  ChooseLanguage(*value);
}

}  // namespace qv
