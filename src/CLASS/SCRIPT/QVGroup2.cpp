// QVGroup2: dispatch of the current command by its code.
#include "CLASS/SCRIPT/QVGroup2.h"

namespace qv {

void QVGroup2::Execute(QVText& text) {
  switch (text.GetCode()) {
    default: break;  // codes 0..3 music, 10 and 11 sound effects
  }
}

}  // namespace qv
