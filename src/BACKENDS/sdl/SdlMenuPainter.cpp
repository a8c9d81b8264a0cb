// Drawing the menu bar with SDL rectangles and label textures.
#include "BACKENDS/sdl/SdlMenuPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

// Draws the menu strip, its open drop-downs and a one-line notice as filled boxes plus text
// textures. Callers give positions in picture pixels from the menu's origin, and Canvas turns them
// into window pixels. Text goes through LabelTexture, which renders a string once in white at the
// current scale and keeps it in labels_; each draw then tints that texture. The cached textures
// belong to one renderer and one scale, so a new scale drops them, and Reset has to run before the
// renderer goes away.
struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kFace{212, 208, 200};
constexpr Colour kHighlight{10, 36, 106};
constexpr Colour kLight{255, 255, 255};
constexpr Colour kShadow{128, 128, 128};
constexpr Colour kDark{64, 64, 64};
constexpr Colour kText{0, 0, 0};

constexpr int kTextSize = 12;  // the label's cell height in picture pixels
// The factor 16 that turns coverage into alpha in LabelTexture is 256 / (4 * 4), so the two change
// together.
constexpr int kSupersample = 4;

// Pixel art in picture pixels: the check mark, the radio item's dot and the sub-menu arrow.
constexpr const char* kCheckMark[] = {"......#", ".....##", "#...###", "##.###.",
                                      "#####..", ".###...", "..#...."};
constexpr const char* kRadioMark[] = {"..###..", ".#####.", "#######", "#######",
                                      "#######", ".#####.", "..###.."};
constexpr const char* kArrow[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};

// A separator has no text, no command id and no children; DrawPanel draws it as a groove instead
// of a label.
bool IsSeparator(const MenuItem& item) {
  return item.text.empty() && item.id == 0 && item.children.empty();
}

}  // namespace

// Picture pixels to window pixels from the menu's origin; both edges of a box are rounded, so
// neighbouring boxes meet without gaps.
struct SdlMenuPainter::Canvas {
  SDL_Renderer* renderer;
  const WindowLayout& layout;
  int X(int x) const { return layout.menuX + static_cast<int>(std::lround(x * layout.scale)); }
  int Y(int y) const { return layout.menuY + static_cast<int>(std::lround(y * layout.scale)); }
  void Fill(int x, int y, int w, int h, Colour c) const {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    // The size is the difference of the rounded edges, not a rounded size. At scale 1.5, one-pixel
    // boxes at x = 0, 1 and 2 have edges 0, 2, 3 and 5, so they come out 2, 1 and 2 window pixels
    // wide and still touch.
    const SDL_Rect rect{X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y)};
    SDL_RenderFillRect(renderer, &rect);
  }
  template <size_t N>
  void Art(const char* const (&rows)[N], int x, int y, Colour c) const {
    for (size_t row = 0; row < N; ++row) {
      for (int col = 0; rows[row][col] != '\0'; ++col) {
        if (rows[row][col] == '#') Fill(x + col, y + static_cast<int>(row), 1, 1, c);
      }
    }
  }
};

SdlMenuPainter::~SdlMenuPainter() { Reset(); }

void SdlMenuPainter::Reset() {
  for (auto& [label, texture] : labels_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  labels_.clear();
}

// The cache key is the label alone, so a change of scale has to empty the cache before the lookup.
SDL_Texture* SdlMenuPainter::LabelTexture(SDL_Renderer* renderer, const std::string& label,
                                          double scale) {
  if (scale != scale_) {
    Reset();
    scale_ = scale;
  }
  if (const auto it = labels_.find(label); it != labels_.end()) return it->second;
  // The reference points into the map entry, so the result is stored as it is assigned. A texture
  // that could not be made stays there as null and is not tried again until Reset.
  SDL_Texture*& texture = labels_[label];
  const int cell = std::max(1, static_cast<int>(std::lround(kTextSize * scale)));
  const int big = cell * kSupersample;
  // The face is reopened only when the large cell size changes. After a failed open, -1 stops
  // further attempts, and labels come out fully transparent at their usual size.
  if (faceCell_ != big && faceCell_ != -1) {
    faceCell_ = face_.Open(big) ? big : -1;
  }
  const int width = std::max(1, static_cast<int>(std::lround(MenuBar::LabelWidth(label) * scale)));
  // Each window pixel counts the lit pixels of its 4x4 block of the large rendering.
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * cell, 0);
  if (faceCell_ == big) {
    // At scale 1.5 the cell is 18 window pixels and the large cell 72, so a glyph gets 148 columns
    // in 19 bytes per row.
    const int glyphWidth = 2 * big + kSupersample;
    const int rowBytes = (glyphWidth + 7) / 8;
    std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * big);
    int pen = 0;  // picture pixels
    for (size_t i = 0; i < label.size();) {
      const uint32_t c = NextUtf8Char(label, i);
      // The start is in large pixels, so a glyph can begin between window pixels: pen 7 at scale
      // 1.5 gives 42, which is window pixel 10 and a half.
      const int left = static_cast<int>(std::lround(pen * scale * kSupersample));
      // One buffer serves the whole label, so the previous character's bits are cleared first.
      std::fill(bits.begin(), bits.end(), 0);
      face_.Render(c, bits.data(), rowBytes, glyphWidth, big);
      for (int y = 0; y < big; ++y) {
        for (int x = 0; x < glyphWidth; ++x) {
          // The leftmost pixel is the highest bit of each byte.
          if ((bits[static_cast<size_t>(y * rowBytes + x / 8)] & (0x80 >> (x % 8))) == 0) continue;
          const int px = (left + x) / kSupersample;
          if (px < width) ++coverage[static_cast<size_t>(y / kSupersample * width + px)];
        }
      }
      // NextUtf8Char has moved i past the character. Measuring the whole prefix keeps the glyphs
      // in step with the texture's width and the underline, which also come from LabelWidth.
      pen = MenuBar::LabelWidth(label.substr(0, i));
    }
  }
  std::vector<uint32_t> pixels(coverage.size());
  for (size_t i = 0; i < coverage.size(); ++i) {
    // A full block of 16 lit pixels would give 256 and is held at 255; 8 lit pixels give 128.
    const uint32_t alpha = std::min<uint32_t>(255, coverage[i] * 16u);
    // The colour is pure white so that the colour modulation at drawing time yields exactly the
    // wanted colour, and one texture serves normal, highlighted and greyed text.
    pixels[i] = alpha << 24 | 0xFFFFFFu;
  }
  texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, cell);
  if (texture != nullptr) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  return texture;
}

void SdlMenuPainter::DrawLabel(Canvas& canvas, const std::string& text, int x, int y,
                               bool highlighted, bool enabled) {
  int access = -1;
  const std::string label = MenuBar::Label(text, access);
  // Disabled wins over highlighted.
  const Colour c = !enabled ? kShadow : highlighted ? kLight : kText;
  if (SDL_Texture* texture = LabelTexture(canvas.renderer, label, canvas.layout.scale)) {
    int w = 0;
    int h = 0;
    // The texture is already in window pixels, so it is copied at its own size and not scaled
    // again.
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    const SDL_Rect rect{canvas.X(x), canvas.Y(y), w, h};
    SDL_RenderCopy(canvas.renderer, texture, nullptr, &rect);
  }
  if (access >= 0) {
    const std::string before(label, 0, static_cast<size_t>(access));
    // Access is a byte offset into the label; stepping over one whole UTF-8 character makes the
    // underline span it even when it takes several bytes.
    size_t next = static_cast<size_t>(access);
    (void)NextUtf8Char(label, next);
    const int left = MenuBar::LabelWidth(before);
    const int width = MenuBar::LabelWidth(std::string(label, 0, next)) - left;
    canvas.Fill(x + left, y + kTextSize, width, 1, c);
  }
}

void SdlMenuPainter::DrawPanel(Canvas& canvas, const MenuBar::Panel& panel) {
  const MenuBar::Box& f = panel.frame;
  canvas.Fill(f.x, f.y, f.w, f.h, kFace);
  // Raised edges: light above and left, shadow and dark below and right.
  canvas.Fill(f.x + 1, f.y + 1, f.w - 2, 1, kLight);
  canvas.Fill(f.x + 1, f.y + 1, 1, f.h - 2, kLight);
  canvas.Fill(f.x + 1, f.y + f.h - 2, f.w - 2, 1, kShadow);
  canvas.Fill(f.x + f.w - 2, f.y + 1, 1, f.h - 2, kShadow);
  // The dark edges come last and take the corners they share with the face fill.
  canvas.Fill(f.x, f.y + f.h - 1, f.w, 1, kDark);
  canvas.Fill(f.x + f.w - 1, f.y, 1, f.h, kDark);
  for (size_t i = 0; i < panel.rows.size(); ++i) {
    const MenuItem& item = (*panel.items)[i];
    const MenuBar::Box& row = panel.rows[i];
    if (IsSeparator(item)) {
      canvas.Fill(row.x + 1, row.y + 3, row.w - 2, 1, kShadow);
      canvas.Fill(row.x + 1, row.y + 4, row.w - 2, 1, kLight);
      continue;
    }
    const bool highlighted = static_cast<int>(i) == panel.highlighted;
    if (highlighted) canvas.Fill(row.x, row.y, row.w, row.h, kHighlight);
    const Colour mark = highlighted ? kLight : kText;
    if (item.checked) canvas.Art(item.radio ? kRadioMark : kCheckMark, row.x + 6, row.y + 5, mark);
    if (!item.children.empty()) canvas.Art(kArrow, row.x + row.w - 12, row.y + 5, mark);
    DrawLabel(canvas, item.text, row.x + MenuBar::kMarkColumn, row.y + 3, highlighted,
              item.enabled);
  }
}

void SdlMenuPainter::Draw(SDL_Renderer* renderer, const MenuBar& bar, const WindowLayout& layout,
                          int stripWidth) {
  Canvas canvas{renderer, layout};
  canvas.Fill(0, 0, stripWidth, MenuBar::kHeight, kFace);
  const std::vector<MenuBar::Box>& boxes = bar.BarBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    const MenuBar::Box& box = boxes[i];
    const bool highlighted = static_cast<int>(i) == bar.BarHighlight();
    if (highlighted) canvas.Fill(box.x, box.y + 1, box.w, box.h - 2, kHighlight);
    DrawLabel(canvas, bar.Items()[i].text, box.x + MenuBar::kBarPadding,
              (MenuBar::kHeight - kTextSize) / 2, highlighted);
  }
  // Panels come after the strip, and a later panel covers an earlier one where they overlap.
  for (const MenuBar::Panel& panel : bar.Panels()) DrawPanel(canvas, panel);
}

void SdlMenuPainter::DrawNote(SDL_Renderer* renderer, const WindowLayout& layout,
                              const std::string& text) {
  constexpr int kPadding = 6;
  constexpr int kHeight = kTextSize + 2 * kPadding;
  Canvas canvas{renderer, layout};
  // The picture's corners in the menu's coordinates.
  const int left = static_cast<int>(std::lround((layout.pictureX - layout.menuX) / layout.scale));
  const int bottom = static_cast<int>(
      std::lround((layout.pictureY + layout.pictureHeight - layout.menuY) / layout.scale));
  const int width = std::min(MenuBar::LabelWidth(text) + 2 * kPadding, WindowLayout::kPictureWidth);
  const SDL_Rect picture{layout.pictureX, layout.pictureY, layout.pictureWidth,
                         layout.pictureHeight};
  // The box's width is limited but the text texture's is not, so the clip cuts long text at the
  // picture's edge.
  SDL_RenderSetClipRect(renderer, &picture);
  canvas.Fill(left, bottom - kHeight, width, kHeight, kFace);
  canvas.Fill(left, bottom - kHeight, width, 1, kLight);
  canvas.Fill(left + width - 1, bottom - kHeight, 1, kHeight, kDark);
  if (SDL_Texture* texture = LabelTexture(renderer, text, layout.scale)) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureColorMod(texture, kText.r, kText.g, kText.b);
    const SDL_Rect rect{canvas.X(left + kPadding), canvas.Y(bottom - kHeight + kPadding), w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &rect);
  }
  // The clip stays set on the renderer, so without this later drawing outside the picture, such as
  // the menu strip, would be cut off.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace qv
