// Checking the named font and the installed Japanese Gothic before anything is drawn.
#include "APP/FontChoice.h"

#include "CLASS/SCREEN/GlyphFace.h"

namespace qv {

bool ChooseFont(const std::string& named, std::string& warning) {
  warning.clear();
  if (!named.empty()) {
    if (CanOpenFontFile(named)) {
      SetFontFile(named);
      return true;
    }
    warning = "cannot open the font file '" + named +
              "' (missing or not a scalable font); using the installed Japanese Gothic";
  }
  SetFontFile("");
  std::string installed;
  return FindJapaneseFontFile(installed);
}

}  // namespace qv
