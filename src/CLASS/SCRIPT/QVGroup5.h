// QVGroup5: the reserved group of 脚本実行, whose commands are accepted and do nothing.
#pragma once

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup5 {
 public:
  void Execute(QVText& /*text*/) {}
};

}  // namespace qv
