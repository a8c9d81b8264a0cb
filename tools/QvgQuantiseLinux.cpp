// Palette quantisation through libimagequant, dithered.
#include <libimagequant.h>

#include "QvgQuantise.h"

namespace qvtool {

// Wraps the caller's pixels in a libimagequant image, quantises them to at most 256 colours and
// remaps each pixel to an index. A step that fails leaves ok false, and success and failure share
// one cleanup path, which skips an image or result that was not made.
bool Quantise(std::vector<uint8_t>& rgb, int width, int height, Indexed& out, std::string& error) {
  liq_attr* attr = liq_attr_create();
  liq_image* image = liq_image_create_rgba(attr, rgb.data(), width, height, 0);
  liq_result* result = nullptr;
  bool ok = false;
  if (image != nullptr && liq_set_max_colors(attr, 256) == LIQ_OK &&
      liq_image_quantize(image, attr, &result) == LIQ_OK) {
    liq_set_dithering_level(result, 1.0f);
    out.indexes.resize(static_cast<size_t>(width) * height);
    ok = liq_write_remapped_image(result, image, out.indexes.data(), out.indexes.size()) == LIQ_OK;
    // The palette is read after remapping because libimagequant may refine it while it writes the
    // indexes. Entries from count up keep what the caller had there.
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; ok && i < palette->count; ++i) {
      out.palette[0][i] = palette->entries[i].r;
      out.palette[1][i] = palette->entries[i].g;
      out.palette[2][i] = palette->entries[i].b;
    }
  }
  if (!ok) error = "cannot quantise the picture";
  if (result != nullptr) liq_result_destroy(result);
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attr);
  return ok;
}

}  // namespace qvtool
