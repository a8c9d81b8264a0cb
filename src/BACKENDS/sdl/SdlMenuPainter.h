// SdlMenuPainter: draws a MenuBar's strip and open drop-downs on an SDL renderer at the
// picture's scale, in the grey of a classic desktop menu, with labels from the Japanese Gothic.
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "BACKENDS/common/MenuBar.h"
#include "BACKENDS/common/WindowLayout.h"
#include "PLATFORM/LabelFace.h"

namespace qv {

class SdlMenuPainter {
 public:
  // The painter keeps the face, which outlives it.
  explicit SdlMenuPainter(LabelFace& face) : face_(face) {}
  SdlMenuPainter(const SdlMenuPainter&) = delete;
  SdlMenuPainter& operator=(const SdlMenuPainter&) = delete;
  ~SdlMenuPainter();

  // Forgets the label textures; call before the renderer is destroyed.
  void Reset();
  // The strip spans stripWidth picture pixels from the layout's menu origin.
  void Draw(SDL_Renderer* renderer, const MenuBar& bar, const WindowLayout& layout, int stripWidth);
  // A line of text in a box along the picture's bottom edge, cut at the picture's right edge.
  void DrawNote(SDL_Renderer* renderer, const WindowLayout& layout, const std::string& text);

 private:
  struct Canvas;
  // A white label whose alpha is the text's coverage; null when it cannot be made.
  SDL_Texture* LabelTexture(SDL_Renderer* renderer, const std::string& label, double scale);
  // A greyed label is drawn in the shadow colour.
  void DrawLabel(Canvas& canvas, const std::string& text, int x, int y, bool highlighted,
                 bool enabled = true);
  void DrawPanel(Canvas& canvas, const MenuBar::Panel& panel);

  LabelFace& face_;
  int faceCell_ = 0;  // the cell the face was opened at; -1 after a failed open
  double scale_ = 0;  // the scale the cached labels were made at
  std::map<std::string, SDL_Texture*> labels_;
};

}  // namespace qv
