// The text feed for readers' tools: each page's text as it completes and each choice as it
// appears, in the language shown, to the --text-out file (JSON lines), the clipboard and speech.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

struct TextFeedState {
  uint8_t clipboard = 0;  // 1: each page goes to the clipboard
  uint8_t speech = 0;     // 1: each page, choice item and highlighted row is read aloud
};
extern TextFeedState textFeed;

// Opens the file --text-out names (a FIFO waits for its reader); false with the reason.
[[nodiscard]] bool OpenTextOut(const std::string& path, std::string& error);
void CloseTextOut();

// The shown page from one position to another as a reader's tool takes it: UTF-8, inserted texts
// put in, ruby readings and every other code left out, "LL" a line feed.
std::string PlainPageText(const QVString& page, int32_t from, int32_t to, bool singleBytes);

// A page has completed: {"ms":N,"script":"0001","name":"…","text":"…","lang":"…"} to the file,
// NAME「TEXT」 (or the text alone) to the clipboard and speech where they are on. translated: the
// page shows the translation's text, so its language; else the original's, "ja".
void FeedPage(const QVString& scriptFile, const QVString& shownName, const std::string& text,
              bool translated);
// A choice has appeared: {"ms":N,"choice":["…","…"]}, its items read aloud.
void FeedChoice(const std::vector<std::string>& items);
// A row of a menu or a choice is highlighted: read aloud where speech is on.
void FeedHighlight(const std::string& text);

}  // namespace qv
