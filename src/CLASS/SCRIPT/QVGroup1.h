// QVGroup1: the graphics commands of group 1: sprites, the background and screen transitions.
#pragma once

#include <string>

#include "CLASS/SCRIPT/QVText.h"

namespace qv {

// What the current 妖精効果 (or 背景効果, on the background) would pass over: a word it does not
// know, a tint without all its numbers, or a picture that has its one effect already; empty when
// it does what it says.
std::string EffectPassedOver(const QVText& text, bool background);

class QVGroup1 {
 public:
  void Execute(QVText& text);
};

}  // namespace qv
