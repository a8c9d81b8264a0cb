// QVGroup8: a reserved group whose commands are accepted and do nothing.
#pragma once

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup8 {
 public:
  void Execute(QVText& /*text*/) {}
};

}  // namespace qv
