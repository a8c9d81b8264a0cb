// The player's actions with their keys, and the key lists made from them.
#include "RUNTIME/PlayerActions.h"

namespace qv {

namespace {

// Holds the table of player actions and turns it into two key lists, plain text and Markdown. Both
// walk the rows in table order and format keys and pad buttons through Listed, so a new row
// appears in both. The table only describes the actions; no input is handled here. Absent entries
// must be "" and not null, since the first character is read.
constexpr PlayerActionRow kActions[] = {
    {"ADVANCE", "enter,space", "pad_a,pad_y", "left click",
     "read on, complete the page being typed, pick the lit item"},
    {"MENU", "esc", "pad_b", "right click",
     "open the system menu; leave it, the backlog and the slot screens"},
    {"FASTFORWARD", "ctrl", "pad_x", "", "fast-forward while held, to the next choice"},
    {"AUTO", "", "", "", "auto-advance on or off (from the menu bar)"},
    {"SCENESKIP", "", "", "", "skip the scenes read before (from the menu bar)"},
    {"BACKLOG", "pageup", "", "wheel up", "read the pages again"},
    {"HIDE", "delete,h", "", "middle click", "hide the message window until a click or a key"},
    {"BACK", "backspace", "", "", "go back to the previous page"},
    {"QUICKSAVE", "f5", "", "", "save to the quick save"},
    {"QUICKLOAD", "f9", "", "", "load the quick save"},
    {"SCREENSHOT", "f12", "", "", "write the picture to the screenshots folder"},
    {"FULLSCREEN", "f1,alt+enter", "", "", "full screen or the window"},
};

// "a,b" as "a, b"; "-" for none.
std::string Listed(const char* names) {
  if (names[0] == '\0') return "-";
  std::string out;
  for (const char* p = names; *p != '\0'; ++p) {
    out += *p;
    // Only commas separate names, so "f1,alt+enter" becomes "f1, alt+enter".
    if (*p == ',') out += ' ';
  }
  return out;
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const PlayerActionRow> PlayerActions() { return kActions; }

std::string KeyListText() {
  std::string out;
  for (const PlayerActionRow& a : kActions) {
    std::string line = std::string("  ") + a.name;
    // This pads to column 15 but would also cut a longer line: after the two spaces, a name of up
    // to 12 characters still leaves a gap. FASTFORWARD takes 11.
    line.resize(15, ' ');
    out += line + a.what + "\n";
    std::string keys = Listed(a.keys);
    // MENU gives "esc; pad_b; right click". Keys are listed even when there are none, so AUTO
    // gives "-".
    if (a.pad[0] != '\0') keys += "; " + Listed(a.pad);
    if (a.mouse[0] != '\0') keys += "; " + std::string(a.mouse);
    out += std::string(15, ' ') + keys + "\n";
  }
  return out;
}

std::string KeyListMarkdown() {
  std::string out =
      "| action | what it does | keys | pad | mouse |\n"
      "|---|---|---|---|---|\n";
  for (const PlayerActionRow& a : kActions) {
    // Cells go in unescaped, so a "|" in a row's text would split its column.
    out += std::string("| `") + a.name + "` | " + a.what + " | " + Listed(a.keys) + " | " +
           Listed(a.pad) + " | " + (a.mouse[0] != '\0' ? a.mouse : "-") + " |\n";
  }
  return out;
}

}  // namespace qv
