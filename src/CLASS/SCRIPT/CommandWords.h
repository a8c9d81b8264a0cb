// The command word table: each bracketed word of a script and the group and code it compiles to.
#pragma once

#include <cstdint>

namespace qv {

// One row: a NUL-padded Shift-JIS word of at most 12 bytes, then its group and code (15 bytes).
struct CommandWord {
  char name[13];
  uint8_t group;
  uint8_t code;
};

constexpr int32_t kCommandWordCount = 49;
extern const CommandWord kCommandWords[kCommandWordCount];

// The first of the first `rows` rows whose name equals the NUL-terminated word; -1 when none does.
int32_t FindCommandWord(const char* word, int32_t rows);
// The name of the first row with that group and code; null when no row has them.
const char* CommandWordName(uint8_t group, uint8_t code);

}  // namespace qv
