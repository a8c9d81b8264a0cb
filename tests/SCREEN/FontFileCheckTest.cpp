// CheckFontFile on this host's rasteriser: a face without Japanese glyphs is refused with the
// character it lacks, in the same words on Linux and Windows (the browser's build has one face).
#if !defined(__EMSCRIPTEN__)
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CLASS/SCREEN/GlyphFace.h"
#include "support/TestSupport.h"

namespace {

// Debian's fonts, which Wine shows on its Z: drive.
#if defined(_WIN32)
const std::string kFonts = "Z:/usr/share/fonts/";
#else
const std::string kFonts = "/usr/share/fonts/";
#endif

// The file with every "DejaVu" of its names, in ASCII and in UTF-16BE, made "QvTest": a face
// that no installed one shares its name with, as GDI sees only the faces a file adds.
std::string RenamedLatinFace() {
  std::string bytes = qvtest::ReadFile(kFonts + "truetype/dejavu/DejaVuSans.ttf");
  const std::string narrow[2] = {"DejaVu", "QvTest"};
  std::string wide[2];
  for (int i = 0; i < 2; ++i) {
    for (const char c : narrow[i]) wide[i] += std::string(1, '\0') + c;
  }
  for (const auto& [from, to] : {std::pair(narrow[0], narrow[1]), std::pair(wide[0], wide[1])}) {
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
      bytes.replace(at, from.size(), to);
    }
  }
  return bytes;
}

TEST(FontFileCheck, AFaceIsTakenOnlyWithEveryJapaneseProbe) {
  qvtest::TempDir dir;
  const std::string latin = RenamedLatinFace();
  ASSERT_FALSE(latin.empty()) << "scripts/setup installs fonts-dejavu-core";
  qvtest::WriteFile(dir / "latin.ttf", latin);
  const struct {
    std::string path;
    qv::FontFileFit fit;
    const char* problem;  // null when the face fits
  } cases[] = {
      {qvtest::Utf8(dir / "latin.ttf"), qv::FontFileFit::LacksGlyph,
       "it has no glyph for \xE3\x81\x82 (U+3042), so Japanese text would not show"},
      {kFonts + "opentype/ipafont-gothic/ipag.ttf", qv::FontFileFit::Fits, nullptr},
      {kFonts + "no-such-font.ttf", qv::FontFileFit::CannotOpen, "missing or not a scalable font"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(qv::CheckFontFile(c.path, problem), c.fit) << c.path;
    if (c.problem != nullptr) {
      EXPECT_EQ(problem, c.problem) << c.path;
    }
  }
}

}  // namespace

#endif
