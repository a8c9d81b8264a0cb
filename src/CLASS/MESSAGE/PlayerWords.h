// The player's own words (its headings, buttons, questions and refusals) in the language shown:
// the original Japanese, or English while a translation that is not Japanese is in force.
#pragma once

#include <cstdint>

namespace qv {

enum class PlayerWord : uint8_t {
  SaveHeading,
  LoadHeading,
  UnusedSlot,
  PreviousPage,
  NextPage,
  CannotSave,
  CannotLoad,
  SystemMessage,
  ExitQuestion,
  ExitCaption,
  VersionCaption,
  DataFolderCaption,
  JumpMark,
  JumpQuestion,
};

// Shift-JIS (English is ASCII, which Shift-JIS holds as it is), for drawing and for HostText.
const char* Words(PlayerWord word);

}  // namespace qv
