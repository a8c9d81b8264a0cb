// qvtool qvg: converts PNG pictures to the engine's palettized .qvg images and back.
#include <map>
#include <string>
#include <vector>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "PLATFORM/PngFile.h"
#include "QvgQuantise.h"
#include "SurfacePng.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Turns a PNG into a .qvg and a .qvg back into a PNG. Encode splits the picture: its colours, made
// opaque, become a palette and one index per pixel, exact when they fit in 256 and quantised
// otherwise, while the opacity goes inverted into a plane at the end of the file. Decode lets the
// engine's own loader read the image and saves the surface it gets. Run checks the arguments and
// picks one of the two.
extern const Verb kQvgVerb;

namespace {

const Verb& V() { return kQvgVerb; }

// Pictures of at most 256 colours keep them exactly, in the order they first appear.
bool ExactPalette(const std::vector<uint8_t>& rgb, Indexed& out) {
  std::map<uint32_t, uint8_t> seen;
  out.indexes.resize(rgb.size() / 4);
  for (size_t i = 0; i < out.indexes.size(); ++i) {
    // The key packs the colour without its alpha: levels 1, 2, 3 give 0x010203.
    const uint32_t c = rgb[4 * i] << 16 | rgb[4 * i + 1] << 8 | rgb[4 * i + 2];
    auto it = seen.find(c);
    if (it == seen.end()) {
      // Tested only for a new colour, so exactly 256 colours still pass and the 257th gives up.
      // This also keeps the index within a byte. On false, out is left partly filled.
      if (seen.size() == 256) return false;
      const auto index = static_cast<uint8_t>(seen.size());
      for (int k = 0; k < 3; ++k) out.palette[k][index] = rgb[4 * i + k];
      it = seen.emplace(c, index).first;
    }
    out.indexes[i] = it->second;
  }
  return true;
}

int Encode(const std::string& in, const std::string& outPath) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(in, bytes, error)) return Fail(V(), error);
  qv::RgbaImage png;
  if (!qv::ReadPngFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), png,
                             qv::QVDIB16::kMaxImagePixels)) {
    return Fail(V(), in + ": not a PNG file, or cut short, or larger than 8192 x 8192 pixels");
  }
  // Colours are quantised as opaque: transparency goes to its own plane, exactly.
  std::vector<uint8_t> rgb = png.pixels;
  bool transparent = false;
  for (size_t i = 3; i < rgb.size(); i += 4) {
    transparent |= rgb[i] != 255;
    // Hidden colours would otherwise use up palette entries; now all invisible pixels share one
    // black.
    if (rgb[i] == 0) rgb[i - 3] = rgb[i - 2] = rgb[i - 1] = 0;  // invisible: any colour will do
    rgb[i] = 255;
  }
  Indexed picture;
  if (!ExactPalette(rgb, picture) && !Quantise(rgb, png.width, png.height, picture, error)) {
    return Fail(V(), in + ": " + error);
  }
  // The header takes 12 bytes: magic, alpha flag, two zeros, width and height. The 768 palette
  // bytes follow, all reds first, then greens and blues, then the indexes. An opaque 2 x 2 picture
  // makes 12 + 768 + 4 = 784 bytes.
  std::string file;
  file += static_cast<char>(qv::QVDIB16::kQvgMagic);
  file += static_cast<char>(transparent ? 1 : 0);
  file += std::string(2, '\0');
  qv::AppendLe32(file, static_cast<uint32_t>(png.width));
  qv::AppendLe32(file, static_cast<uint32_t>(png.height));
  for (const auto& levels : picture.palette)
    file.append(reinterpret_cast<const char*>(levels), 256);
  file.append(picture.indexes.begin(), picture.indexes.end());
  if (transparent) {
    // Read from png.pixels because the alpha in rgb has been overwritten. The file stores
    // transparency, so opacity 255 becomes 0.
    for (size_t i = 3; i < png.pixels.size(); i += 4)
      file += static_cast<char>(255 - png.pixels[i]);
  }
  if (!WriteWholeFile(outPath, file, error)) return Fail(V(), error);
  return 0;
}

int Decode(const std::string& in, const std::string& outPath) {
  std::string bytes, error;
  if (!ReadWholeFile(in, bytes, error)) return Fail(V(), error);
  qv::QVMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  qv::QVDIBBuf16 image;
  if (!image.LoadFromStream(stream)) {
    return Fail(V(), in + ": not a .qvg image (wrong magic byte, cut short or too large)");
  }
  // A load can succeed and still leave no picture, so the width is checked before saving.
  if (image.GetWidth() == 0) return Fail(V(), in + ": empty image or unknown image type");
  if (!WriteSurfacePng(image, outPath)) return Fail(V(), "cannot write " + outPath);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a != "--") rest.push_back(a);
  }
  if (rest.empty()) return Misuse(V(), "missing command");
  if (rest[0] != "encode" && rest[0] != "decode") {
    return Misuse(V(), "unknown command '" + rest[0] + "'");
  }
  if (rest.size() != 3) return Misuse(V(), "wrong arguments for " + rest[0]);
  return rest[0] == "encode" ? Encode(rest[1], rest[2]) : Decode(rest[1], rest[2]);
}

}  // namespace

extern const Verb kQvgVerb = {
    "qvg", "convert PNG pictures to .qvg images and back",
    "usage: qvtool qvg encode IN.png OUT.qvg\n"
    "       qvtool qvg decode IN.qvg OUT.png\n\n"
    "encode  writes a 256-colour .qvg (colours kept exactly when there are no more than 256,\n"
    "        else quantised); a picture with any transparency gets an alpha plane\n"
    "decode  reads a .qvg as the engine does and writes an RGBA PNG of what it shows\n",
    Run};

}  // namespace qvtool
