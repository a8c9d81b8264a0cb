// The player's actions: each one's name, what it does, and the keys, pad buttons and mouse that
// do it, for the key lists of the README and the help.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qv {

// A row is added here for a new action; the lists follow from the table.
struct PlayerActionRow {
  const char* name;   // upper case, as a key settings line names it
  const char* keys;   // its keys, comma-separated key names, "" for none
  const char* pad;    // its pad buttons, comma-separated, "" for none
  const char* mouse;  // what the mouse does it with, "" for nothing
  const char* what;   // what it does
};

std::span<const PlayerActionRow> PlayerActions();

// The table as lines of the help: two spaces, the name in a column, then what it does and its
// keys, pad buttons and mouse.
std::string KeyListText();
// The table as the README's Markdown table, header included, each line ending in a newline.
std::string KeyListMarkdown();

}  // namespace qv
