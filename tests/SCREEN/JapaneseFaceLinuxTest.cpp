// The Japanese face is asked for by name first: another CJK face that fontconfig would rank above
// it for "MS Gothic" (as a Chinese face does once installed) does not take its place. The face
// is looked up through fontconfig only where the build has it (not in the browser's).
#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CLASS/SCREEN/GlyphFace.h"
#include "support/TestSupport.h"

namespace {

// A private fontconfig configuration over a folder of the test's own, made current while it
// lives; the machine's configuration comes back after it.
class PrivateFonts {
 public:
  PrivateFonts(const std::string& folder, const std::string& rules) {
    previous_ = FcConfigReference(nullptr);
    config_ = FcConfigCreate();
    const std::string xml =
        "<?xml version=\"1.0\"?><fontconfig><dir>" + folder + "</dir>" + rules + "</fontconfig>";
    ok_ = FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                         FcTrue) != FcFalse &&
          FcConfigBuildFonts(config_) != FcFalse && FcConfigSetCurrent(config_) != FcFalse;
  }
  ~PrivateFonts() {
    FcConfigSetCurrent(previous_);
    FcConfigDestroy(previous_);
    FcConfigDestroy(config_);
  }
  bool Ok() const { return ok_; }

 private:
  FcConfig* previous_ = nullptr;
  FcConfig* config_ = nullptr;
  bool ok_ = false;
};

constexpr const char* kGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kOther = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

TEST(JapaneseFace, AnotherCjkFaceRankedFirstDoesNotMoveIt) {
  if (!std::filesystem::exists(kGothic) || !std::filesystem::exists(kOther)) {
    GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  }
  const qvtest::TempDir dir;
  std::filesystem::create_symlink(kGothic, dir / "gothic.ttf");
  std::filesystem::create_symlink(kOther, dir / "other.ttf");
  // The other face preferred for the name the engine asks for, as a newly installed CJK face is.
  const std::string prefer =
      "<alias binding=\"strong\"><family>MS Gothic</family><prefer><family>IPAPGothic</family>"
      "</prefer></alias>";
  const struct {
    const char* rules;
    const char* chosen;  // the file name in the folder
  } cases[] = {
      {"", "gothic.ttf"},
      {prefer.c_str(), "gothic.ttf"},
  };
  for (const auto& c : cases) {
    const PrivateFonts fonts(dir.Path().string(), c.rules);
    ASSERT_TRUE(fonts.Ok());
    std::string path;
    ASSERT_TRUE(qv::FindJapaneseFontFile(path)) << c.rules;
    EXPECT_EQ(std::filesystem::path(path).filename(), c.chosen) << c.rules;
  }
  // Without the named face, the ranking's Japanese face serves.
  std::filesystem::remove(dir / "gothic.ttf");
  const PrivateFonts fonts(dir.Path().string(), prefer);
  ASSERT_TRUE(fonts.Ok());
  std::string path;
  ASSERT_TRUE(qv::FindJapaneseFontFile(path));
  EXPECT_EQ(std::filesystem::path(path).filename(), "other.ttf");
}

}  // namespace

#endif
