// QVGroup3: dispatch of the text commands and the message window's operations.
#include "CLASS/SCRIPT/QVGroup3.h"

namespace qv {

void QVGroup3::SetContext() {}

void QVGroup3::Execute(QVText& text) {
  switch (text.GetCode()) {
    default: break;  // code 0 文章表示 does nothing, code 1 台詞表示 shows a message block
  }
}

void QVGroup3::HideWindow() {}

}  // namespace qv
