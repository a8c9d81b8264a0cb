// Writing the text feed: the JSON lines of --text-out, the clipboard and the voice.
#include "CLASS/MESSAGE/TextFeed.h"

#include <cstdio>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"

namespace qv {

// Sends what the reader sees out of the program as UTF-8: pages to a file of JSON lines, the
// clipboard and speech, choices to the file and speech, highlighted items to speech alone. The
// file is written while textOut is open, whereas the flags in textFeed switch the other two.
// PlainPageText makes the kind of plain text that FeedPage passes on.
TextFeedState textFeed;

namespace {

std::FILE* textOut = nullptr;

void WriteLine(const std::string& json) {
  if (textOut == nullptr) return;
  std::fputs(json.c_str(), textOut);
  std::fputc('\n', textOut);
  std::fflush(textOut);  // a reader's tool sees each line as it comes
}

std::string Utf8Of(const QVString& sjis) {
  // A null CStr is replaced because a string view cannot be built from a null pointer.
  return SjisToUtf8(sjis.CStr() != nullptr ? sjis.CStr() : "");
}

}  // namespace

bool OpenTextOut(const std::string& path, std::string& error) {
  // Closing first releases an earlier file, even when the new one then fails to open.
  CloseTextOut();
#ifdef _WIN32
  // Windows needs the wide call for a UTF-8 path; binary mode keeps each line end a single '\n'.
  textOut = _wfopen(Utf8Path(path).c_str(), L"wb");
#else
  textOut = std::fopen(path.c_str(), "wb");
#endif
  if (textOut == nullptr) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void CloseTextOut() {
  if (textOut != nullptr) std::fclose(textOut);
  // Cleared so that a second close does nothing and WriteLine drops its lines.
  textOut = nullptr;
}

std::string PlainPageText(const QVString& page, int32_t from, int32_t to, bool singleBytes) {
  // Two passes: the first drops ruby readings and fills in variables, the second decodes. From
  // here on positions count in kept, not in page.
  const QVString kept = PageTextBetween(page, from, to, singleBytes);
  std::string out;
  WalkPage(kept, 0, kept.Length(), [&](int32_t p, const ControlCodeRow* row) {
    if (row != nullptr) {
      out += row->code == ControlCode::LineBreak ? std::string("\n") : std::string(row->bytes, 2);
    } else if (TwoByteAt(kept, p)) {
      out += SjisToUtf8(std::string_view(kept.CStr() + p, 2));
    } else if (kept.ByteAt(p) != 0x7F) {
      out += static_cast<char>(kept.ByteAt(p));
    }
  });
  return out;
}

void FeedPage(const QVString& scriptFile, const QVString& shownName, const std::string& text,
              bool translated) {
  const std::string language = translated ? translation.Language() : "ja";
  std::string script = scriptFile.CStr() != nullptr ? scriptFile.CStr() : "";
  // The last four bytes go whatever they are: "ev01.vns" becomes "ev01", and a name of four bytes
  // or fewer stays whole.
  if (script.size() > 4) script.resize(script.size() - 4);  // without ".vns"
  const std::string name = Utf8Of(shownName);
  if (textOut != nullptr) {
    std::string line = "{\"ms\":" + std::to_string(NowMs()) + ",\"script\":" + JsonString(script);
    if (!name.empty()) line += ",\"name\":" + JsonString(name);
    line += ",\"text\":" + JsonString(text) + ",\"lang\":" + JsonString(language) + "}";
    WriteLine(line);
  }
  if (textFeed.clipboard == 0 && textFeed.speech == 0) return;
  // A name comes first; the brackets are put round a text that does not open with its own.
  std::string said = text;
  if (!name.empty()) {
    // With the name A, both はい and 「はい」 come out as A「はい」.
    const bool bracketed = text.rfind("「", 0) == 0 || text.rfind("『", 0) == 0;
    said = bracketed ? name + text : name + "「" + text + "」";
  }
  if (textFeed.clipboard != 0) Host().SetClipboardText(said);
  if (textFeed.speech != 0) Host().Speak(said, language);
}

void FeedChoice(const std::vector<std::string>& items) {
  if (textOut != nullptr) {
    std::string list;
    // The comma goes before each item but the first, so an empty list still gives a valid "[]".
    for (const std::string& item : items) list += (list.empty() ? "" : ",") + JsonString(item);
    WriteLine("{\"ms\":" + std::to_string(NowMs()) + ",\"choice\":[" + list + "]}");
  }
  if (textFeed.speech == 0) return;
  std::string said;
  for (const std::string& item : items) said += (said.empty() ? "" : "\n") + item;
  Host().Speak(said, translation.Language());
}

void FeedHighlight(const std::string& text) {
  if (textFeed.speech != 0 && !text.empty()) Host().Speak(text, translation.Language());
}

}  // namespace qv
