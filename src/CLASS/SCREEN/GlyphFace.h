// GlyphFace: one face of the host's fonts at four times the text size, rendering 1-bit glyphs
// (FreeType and fontconfig on Linux, GDI on Windows).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The font file every face opens instead of the host's font lookup (the player's --font or
// QV_FONT); an empty path restores the lookup.
void SetFontFile(const std::string& path);
// Characters every Japanese face the engine draws with must have: kana, a kanji, punctuation.
struct JapaneseProbe {
  char32_t code;
  const char* utf8;
};
inline constexpr JapaneseProbe kJapaneseProbes[] = {{0x3042, "\xE3\x81\x82"},
                                                    {0x30A2, "\xE3\x82\xA2"},
                                                    {0x6F22, "\xE6\xBC\xA2"},
                                                    {0x3001, "\xE3\x80\x81"}};
// What CheckFontFile tells of a face without that character, in the same words on every host.
inline std::string MissingGlyphProblem(const JapaneseProbe& probe) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(probe.code));
  return std::string("it has no glyph for ") + probe.utf8 + " (" + code +
         "), so Japanese text would not show";
}
// What CheckFontFile found of a font file.
enum class FontFileFit { Fits, NotRegular, CannotOpen, LacksGlyph };
// True, with CheckFontFile's words in problem, when the font file is there but is not a regular
// file: a FIFO or a device would block or never end the read before any window opens.
inline bool IsFontFileNotRegular(const std::string& path, std::string& problem) {
  const HostKind kind = HostKindOf(path);
  if (kind == HostKind::Missing || kind == HostKind::Regular) return false;
  problem = "it is not a regular file";
  return true;
}
// Fits when the file is a regular file that the host's rasteriser opens as a scalable face with
// every one of kJapaneseProbes; else problem says why in words ("it is not a regular file",
// "missing or not a scalable font", "it has no glyph for ...").
[[nodiscard]] FontFileFit CheckFontFile(const std::string& path, std::string& problem);
// The installed face that the host's font lookup ranks first for the Japanese Gothic and that
// covers kana and kanji: its file, or on Windows its face name; false when there is none.
[[nodiscard]] bool FindJapaneseFontFile(std::string& path);

// The rasteriser behind every face of this build: "FreeType" or "GDI". Their glyphs differ, so
// pictures with text match only pictures drawn by the same one.
const char* GlyphSource();

class GlyphFace {
 public:
  GlyphFace() = default;
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;
  ~GlyphFace();

  // Opens the font for a Shift-JIS face name so that its cell (ascent plus descent) is
  // cellPixels high; the Japanese Gothic faces resolve to an installed Japanese Gothic. False
  // when no font file can be opened; the face is then closed and draws nothing.
  [[nodiscard]] bool Open(const QVString& face, int cellPixels, bool bold);
  void Close();

  // ORs the monochrome glyph into a bitmap of height rows of rowBytes bytes (most significant bit
  // first, width valid pixels per row), pen at the left edge and the cell's top at row 0.
  void Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width, int height) const;
  // The advance in whole pixels of the rendered size; 0 without a glyph.
  int Advance(uint32_t codePoint) const;

 private:
  struct Host;  // the host's font objects, null while closed
  Host* host_ = nullptr;
};

}  // namespace qv
