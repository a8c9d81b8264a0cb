// QVGroup4: dispatch of the flow commands by their code.
#include "CLASS/SCRIPT/QVGroup4.h"

namespace qv {

void QVGroup4::Execute(QVText& text, QVGroup6& /*variables*/) {
  switch (text.GetCode()) {
    default: break;  // codes 0..3 scenes and jumps, 10 and 11 choice and condition, 20 the end
  }
}

void QVGroup4::ChoiceTick(QVText& /*text*/) {}

void QVGroup4::RedrawChoice(QVText& /*text*/) {}

void QVGroup4::Reset() {}

}  // namespace qv
