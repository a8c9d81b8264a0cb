// QVGroup3: the text commands of group 3 and the message window they own.
#pragma once

#include <cstdint>

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup3 {
 public:
  // Sets up the message window once the main window exists.
  void SetContext();
  void Execute(QVText& text);
  // Paints the composed scene over the message window while it is shown.
  void HideWindow();
  // True when the next message starts a fresh page.
  bool IsNewPage() const { return newPage_ != 0; }

 private:
  uint8_t newPage_ = 1;
};

}  // namespace qv
