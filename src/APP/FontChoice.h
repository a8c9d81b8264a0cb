// The font the player draws with, settled before the window opens: the named file when it serves,
// else the installed Japanese Gothic.
#pragma once

#include <string>

namespace qv {

// Sets the font every text face opens (SetFontFile). named is --font, else QV_FONT, else empty.
// A named file that cannot be opened, is no regular file or lacks a Japanese glyph the engine
// draws is passed over with a warning saying which, and the installed Japanese Gothic is used.
// False when it comes to the lookup and no installed face has Japanese glyphs.
[[nodiscard]] bool ChooseFont(const std::string& named, std::string& warning);

}  // namespace qv
