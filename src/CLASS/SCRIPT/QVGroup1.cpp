// QVGroup1: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup1.h"

namespace qv {

void QVGroup1::Execute(QVText& text) {
  switch (text.GetCode()) {
    default: break;  // codes 0..9 sprites, 30..33 background, 40..44 screen
  }
}

}  // namespace qv
