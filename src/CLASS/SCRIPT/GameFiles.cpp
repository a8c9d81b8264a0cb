// GameFiles: the checks of the pictures the engine lays out at a fixed size.
#include "CLASS/SCRIPT/GameFiles.h"

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/Warning.h"

namespace qv {

namespace {

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::string PictureMisfit(const QVMemoryStream& loaded, const std::string& path, int width,
                          int height) {
  int32_t w = 0;
  int32_t h = 0;
  bool alpha = false;
  // A width of 0 is told as unreadable even when QvgSize succeeds, so no size is printed for it.
  if (!QVDIB16::QvgSize(loaded, w, h, alpha) || w == 0) {
    return path + " is not a picture the engine reads; nothing is drawn";
  }
  // Both sides must match exactly: a System/c01.qvg of 24x20 is told as "24x20, not the 20x20".
  if (w == width && h == height) return {};
  return path + " is " + Size(w, h) + ", not the " + Size(width, height) +
         " the engine lays out; it is drawn cropped or misplaced";
}

void TellEngineFilesAmiss() {
  for (const EngineFile& f : kEngineFiles) {
    const std::string path = std::string(f.folder) + "/" + f.name;
    std::string amiss;
    // The check below reads the picture out of resources.loadBuffer, so this load has to come
    // right before it.
    if (!LoadResource(f.folder, f.name)) {
      amiss = path + " is missing";
    } else if (f.width != 0) {
      // Scripts and sounds have width 0 in the table and only need to be present.
      amiss = PictureMisfit(*resources.loadBuffer, path, f.width, f.height);
    }
    if (!amiss.empty()) Warn(amiss + ": " + f.role);
  }
}

}  // namespace qv
