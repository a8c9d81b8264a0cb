// Thumbnails of saves: the picture the player saw, shrunk to 160x120, kept as a PNG beside each
// save file and shown at half that size on the save and load screens.
#pragma once

#include "CLASS/SYSTEM/QVString.h"
#include "PLATFORM/PngFile.h"

namespace qv {

inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;

// The screen surface shrunk: each pixel the average, rounded to nearest, of a 4x4 block of its
// channels widened to 8 bits.
RgbaImage CaptureThumbnail();
// The thumbnail's file beside a save file: "save001.dat" has "save001.png".
QVString ThumbnailName(const QVString& saveName);
// Writes the thumbnail of the save file in resources.saveDirectory; false when it cannot.
bool WriteThumbnail(const QVString& saveName, const RgbaImage& thumbnail);
// Draws the save file's thumbnail on the screen surface with its top-left corner at (x, y), at
// half size (each pixel the rounded average of a 2x2 block); false, drawing nothing, when there
// is none or it is not 160x120.
bool DrawThumbnail(const QVString& saveName, int x, int y);

}  // namespace qv
