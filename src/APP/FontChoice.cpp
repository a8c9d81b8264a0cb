// Checking the named font and the installed Japanese Gothic before anything is drawn.
#include "APP/FontChoice.h"

#include "CLASS/SCREEN/GlyphFace.h"

namespace qv {

bool ChooseFont(const std::string& named, std::string& warning) {
  warning.clear();
  if (!named.empty()) {
    std::string problem;
    const FontFileFit fit = CheckFontFile(named, problem);
    if (fit == FontFileFit::Fits) {
      SetFontFile(named);
      return true;
    }
    warning = std::string(fit == FontFileFit::CannotOpen ? "cannot open" : "cannot use") +
              " the font file '" + named + "' (" + problem +
              "); using the installed Japanese Gothic";
  }
  SetFontFile("");
  std::string installed;
  return FindJapaneseFontFile(installed);
}

}  // namespace qv
