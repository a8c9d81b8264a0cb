// Lookups in the command table by word and by group and code.
#include "CLASS/SCRIPT/CommandWords.h"

#include <cstring>

namespace qv {

namespace {

static_assert(sizeof(CommandWord) == 15);

// Dispatch finds a command by its group and code, so no two rows may share them, and no row
// may take those of the end record.
constexpr bool IdsAreUnique() {
  for (int32_t a = 0; a < kCommandWordCount; ++a) {
    const CommandWord& w = kCommands[a].word;
    if (Is(w.group, w.code, command::kEndRecord)) return false;
    for (int32_t b = a + 1; b < kCommandWordCount; ++b) {
      if (Is(w.group, w.code, kCommands[b])) return false;
    }
  }
  return true;
}
static_assert(IdsAreUnique());

}  // namespace

int32_t FindCommandWord(const char* word, int32_t rows) {
  if (rows > kCommandWordCount) rows = kCommandWordCount;
  for (int32_t row = 0; row < rows; ++row) {
    if (std::strcmp(kCommands[row].word.name, word) == 0) return row;
  }
  return -1;
}

const CommandRow* FindCommand(uint8_t group, uint8_t code) {
  for (const CommandRow& row : kCommands) {
    if (Is(group, code, row)) return &row;
  }
  return nullptr;
}

bool StartsScene(uint8_t group, uint8_t code) {
  const CommandRow* row = FindCommand(group, code);
  return row != nullptr && row->scene.use == SceneUse::Defines;
}

}  // namespace qv
