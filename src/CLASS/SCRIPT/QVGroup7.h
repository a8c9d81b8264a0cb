// QVGroup7: the wait commands of group 7: wait for a click, wait for a time.
#pragma once

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup7 {
 public:
  void Execute(QVText& text);
};

}  // namespace qv
