// Screenshots: the picture written as a PNG into "screenshots" in the save folder, named by the
// local date and time.
#pragma once

#include <ctime>
#include <string>

namespace qv {

// "YYYYMMDD-HHMMSS.png", or with "-2", "-3" ... before ".png" for the later shots of a second.
std::string ScreenshotName(const std::tm& local, int sequence);
// Writes the screen surface (640x480, each channel widened to 8 bits by repeating its top bits)
// under the first name of this second that is free, creating the folder, and traces it; false,
// with a warning saying why, when it cannot be written.
bool TakeScreenshot();

}  // namespace qv
