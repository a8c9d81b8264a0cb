// QVGroup4: the flow commands of group 4: scene labels, jumps, script changes, choices, the end.
#pragma once

#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup4 {
 public:
  // variables evaluates the conditions of 条件分岐 and of the choice items.
  void Execute(QVText& text, QVGroup6& variables);
};

}  // namespace qv
