// QVGroup2: the sound commands of group 2: background music and sound effects.
#pragma once

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup2 {
 public:
  void Execute(QVText& text);
};

}  // namespace qv
