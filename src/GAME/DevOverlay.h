// DevOverlay: the author's overlay (F8 in --dev): the current script, scene and page and every
// variable and flag that is not zero, drawn over each presented frame as the game runs.
#pragma once

#include <string>
#include <vector>

#include "CLASS/SCREEN/QVDC16.h"
#include "RUNTIME/Present.h"

namespace qv {

class QVGame;

class DevOverlay {
 public:
  DevOverlay() = default;
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  // Shows it over every present from now on, or stops; the game must outlive it while shown.
  void Toggle(QVGame& game);
  bool Shown() const { return game_ != nullptr; }

  // The overlay's lines for the game as it is, in UTF-8.
  static std::vector<std::string> Lines(QVGame& game);

 private:
  const uint16_t* Draw(const BackBuffer& back);

  QVGame* game_ = nullptr;
  QVDC16 frame_;
  std::vector<std::string> traced_;  // the lines last traced, so only a change is traced
};

}  // namespace qv
