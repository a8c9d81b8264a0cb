// The texts of a game that a translation gives: message pages, speaker names, choice items and
// the texts the scripts assign to string variables, in script order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/QVString.h"
#include "GameScripts.h"

namespace qvtool {

enum class TextKind { Page, Name, Choice, Variable };

struct GameText {
  TextKind kind;
  std::string context;             // the catalogue's msgctxt
  qv::QVString original;           // as the scripts hold it
  std::vector<std::string> where;  // source lines, Script/0001.vns:12; several for shared texts
  std::string note;                // for the translator: the speaker and the page's place
  bool named = false;              // a page with a speaker's name
  qv::QVString speaker;
};

// One text per context and original; a text shared by names, choices or variables comes once.
std::vector<GameText> CollectGameTexts(
    const std::map<std::string, std::unique_ptr<GameScript>>& scripts);

}  // namespace qvtool
