// The translations a reader can choose: the catalogues Translation/LANG.po (or .mo) of the game
// folder and of the data folder, the file --translation names, the 言語 / Language menu over
// them and the TRANSLATION key of section "QV".
#pragma once

#include <string>
#include <vector>

#include "PLATFORM/Platform.h"

namespace qv {

inline constexpr int kMenuOriginalText = 301;      // the original's own text
inline constexpr int kMenuFirstTranslation = 302;  // then one per catalogue, in name order

struct TranslationFile {
  std::string language;  // the file's stem, "en"
  std::string path;      // host path
};

// Looks for the catalogues (the paths must be set up); a language found in both folders is the
// data folder's, which the reader may have put there. The explicit file (empty: none) joins the
// list under its stem and is put in force; false with the reason when it cannot be read.
[[nodiscard]] bool FindTranslations(const std::string& explicitPath, std::string& error);
// Whether the file reads as a catalogue; false with the reason ("PATH:LINE: what").
[[nodiscard]] bool ReadableCatalogue(const std::string& path, std::string& error);
const std::vector<TranslationFile>& Translations();

// The 言語 / Language drop-down, 301 and one item per catalogue; nothing when there is none.
std::vector<MenuItem> LanguageMenu();

// Puts the catalogue of that language in force ("" for the original) and checks its item;
// a language with no catalogue, or one that cannot be read, keeps the original with a warning.
void ChooseLanguage(const std::string& language);
// Menu items 301 onwards: chooses their language, which the settings then keep. False for
// other ids.
bool ChooseLanguageItem(int id);

// The TRANSLATION value to write, and whether to write it at all: only once the setting was read
// or a language was chosen from the menu, so a reader who never chose keeps the file as it was.
bool LanguageSettingKept(std::string& value);
// The value read from the settings file (nullptr when the key is absent); the file
// --translation named stays in force.
void ApplyLanguageSetting(const std::string* value);

}  // namespace qv
