// Placeholder pictures and sounds for a new game: one for each file the engine loads itself,
// of the size its layout expects, and a background and a figure for the first scene.
#pragma once

#include <filesystem>
#include <string>

namespace qvtool {

// Writes picture/FOLDER/NAME.png and sound/FOLDER/NAME.ogg under dir; needs the screen module
// (a ScreenSession) for the labels. False with a message when a file cannot be written.
[[nodiscard]] bool WritePlaceholders(const std::filesystem::path& dir, std::string& error);

}  // namespace qvtool
