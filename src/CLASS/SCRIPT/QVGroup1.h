// QVGroup1: the graphics commands of group 1: sprites, the background and screen transitions.
#pragma once

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup1 {
 public:
  void Execute(QVText& text);
};

}  // namespace qv
