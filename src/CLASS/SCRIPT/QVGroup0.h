// QVGroup0: the records the compiler writes itself, and the choice items met outside a choice.
#pragma once

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup0 {
 public:
  // The end record (code 0) ends the script; close, text and choice-item records do nothing.
  void Execute(QVText& text) {
    if (text.GetCode() == CodeIn(0, command::kEndRecord)) text.SetStatus(ScriptStatus::End);
  }
};

}  // namespace qv
