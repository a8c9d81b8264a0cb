// Where the rows of a choice and the slots of the save and load screens sit on the screen: their
// frames, texts, click regions and highlights all start from these.
#pragma once

namespace qv {

inline constexpr int kChoiceRows = 5;

// The top of choice row i, 0 to 4.
constexpr int ChoiceRowTop(int i) { return 35 + 53 * i; }

// A page of slots is two columns of six: slots 1 to 6 on the left half of the screen, 7 to 12
// on the right half.
inline constexpr int kSlotsPerColumn = 6;
inline constexpr int kSlotsPerPage = 2 * kSlotsPerColumn;

constexpr bool SlotInRightColumn(int s) { return s > kSlotsPerColumn; }

// The top of slot s, 1 to 12: the right column sits 15 pixels lower.
constexpr int SlotRowTop(int s) {
  return SlotInRightColumn(s) ? 90 + 60 * (s - kSlotsPerColumn - 1) : 75 + 60 * (s - 1);
}

}  // namespace qv
