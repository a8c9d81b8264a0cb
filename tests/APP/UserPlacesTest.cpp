// The host's own words where the player names a place or a remedy.
#include <gtest/gtest.h>

#include <string>

#include "APP/UserPlaces.h"

namespace qv {
namespace {

// The message when no face has Japanese characters sends the player to the host's own remedy.
TEST(UserPlaces, TheNoFontMessageNamesTheHostsOwnRemedy) {
  const std::string text = NoJapaneseFontText();
#ifndef _WIN32
  EXPECT_EQ(text,
            "No installed font has Japanese characters, so the game's text could not be shown.\n"
            "Install one, for example with the Debian package fonts-ipafont-gothic (or\n"
            "fonts-noto-cjk), or name a font file with --font.");
#else
  for (const char* part :
       {"No installed font has Japanese characters", "Japanese Supplemental Fonts", "--font"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  for (const char* other : {"Debian", "fonts-", "fontconfig"}) {
    EXPECT_EQ(text.find(other), std::string::npos) << other << "\n" << text;
  }
#endif
}

}  // namespace
}  // namespace qv
