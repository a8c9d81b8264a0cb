// QVGroup7: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup7.h"

namespace qv {

void QVGroup7::Execute(QVText& text) {
  switch (text.GetCode()) {
    default: break;  // code 0 入力待機, code 1 時間待機; 2..7 do nothing
  }
}

}  // namespace qv
