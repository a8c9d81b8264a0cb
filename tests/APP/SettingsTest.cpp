// The settings file's round trip through a run of the application, the menu's check items and
// what their switches change.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "APP/QVApp.h"
#include "APP/Settings.h"
#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "RUNTIME/Input.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Runs the application on a headless host and checks how System.ini becomes switches, numbers,
// menu marks and window state, and what is written back. A test writes the file through StartApp,
// then either runs the whole application with a scripted quit or calls LoadSettings and
// SaveSettings itself. The settings are global while the marks are read from the host, so tests
// compare both. These five items stand in the order in which Flags joins their switches, which
// lets the strings from Checks and Flags be compared with the same expected text.
constexpr int kCheckItems[] = {kMenuBgm, kMenuSoundEffects, kMenuVoices, kMenuEffects, kMenuJoypad};

class SettingsTest : public qvtest::AppTest {
 protected:
  // The application goes before the base's teardown, the reverse of StartApp, which calls Start
  // first and builds the application last.
  void TearDown() override {
    app_.reset();
    AppTest::TearDown();
  }
  // A fresh application whose game folder holds System.ini with this text (none when null).
  QVApp& StartApp(const char* ini, const std::string& events = "", HeadlessOptions options = {}) {
    Start(events, options);
    // Null and "" differ: null leaves the folder without the file, while "" writes an empty one.
    if (ini != nullptr) qvtest::WriteFile(IniPath(), ini);
    app_ = std::make_unique<QVApp>();
    theApp = app_.get();
    return *app_;
  }
  // Run with a quit at 20 ms: start-up, settings, loop, shut-down.
  void RunApp(int exitCode = 0) { ASSERT_EQ(app_->Run("x"), exitCode); }
  // Spelt as the engine joins it, with a slash, which its messages show on every host.
  std::filesystem::path IniPath() const { return game_->Path().string() + "/System.ini"; }
  // One digit a switch, 1 for on. The file counts the other way, 0 for on: the defaults "11110"
  // are written as BGM=0, PCM=0, VOICE=0, EFF=0 and JOY=1.
  std::string Flags() const {
    return std::to_string(settings.bgmOn) + std::to_string(settings.pcmOn) +
           std::to_string(settings.voiceOn) + std::to_string(settings.effectsOn) +
           std::to_string(settings.joypadOn);
  }
  // Asks the host rather than the settings, so a switch that changes without its menu mark shows
  // up as a difference from Flags.
  std::string Checks() {
    std::string checks;
    for (const int id : kCheckItems) checks += host().IsMenuItemChecked(id) ? '1' : '0';
    return checks;
  }

  std::unique_ptr<QVApp> app_;
};

TEST_F(SettingsTest, WithoutAFileTheDefaultsAreUsedAndWritten) {
  StartApp(nullptr, "20 quit\n");
  // Has to be checked before the run: loading the settings turns sound effects and voices on as
  // well, which makes "11110".
  EXPECT_EQ(Flags(), "10010") << "the built-in values while the game starts up";
  RunApp();
  EXPECT_EQ(Flags(), "11110");
  EXPECT_EQ(Checks(), "11110");
  EXPECT_EQ(app_->fullScreen, 0);
  EXPECT_EQ(app_->menuShown, 1);
  // A missing file is created with its keys filled in. FULL follows the same rule as the switches,
  // so FULL=1 records the window.
  EXPECT_EQ(qvtest::ReadFile(IniPath()),
            "[SYS]\r\nFULL=1\r\nBGM=0\r\nPCM=0\r\nVOICE=0\r\nEFF=0\r\nJOY=1\r\n" +
                qvtest::DefaultPlayerSettings("\r\n"));
  EXPECT_TRUE(Traced(R"("ev":"write","file":"System.ini","ok":1)"));
}

TEST_F(SettingsTest, ValuesOtherThanZeroAreOffAndTheRestOfTheFileIsKept) {
  // First case: 2 and -1 are not zero, so they mean off and come back as 1, while x1 is no number
  // and counts as zero, which is on. Second case: section and key names match in either letter
  // case, "bgm = 00" becomes "bgm = 0" with its spacing kept, and missing keys go to the end of
  // their section, before the blank line; FULL=0 under [Other] has no effect. Third case: an empty
  // EFF= also counts as zero.
  const struct {
    const char* ini;
    const char* flags;
    bool entered;         // full screen, left again at shut-down
    const char* written;  // followed by section "QV"
    const char* eol;
  } cases[] = {
      {"[SYS]\r\nFULL=1\r\nBGM=1\r\nPCM=2\r\nVOICE=-1\r\nEFF=x1\r\nJOY=0\r\n", "00011", false,
       "[SYS]\r\nFULL=1\r\nBGM=1\r\nPCM=1\r\nVOICE=1\r\nEFF=0\r\nJOY=0\r\n", "\r\n"},
      {"; the player's notes\n[sys]\nfont=ＭＳ 明朝\nBOLD = 1\nbgm = 00\n\n[Other]\nFULL=0\n",
       "11110", false,
       "; the player's notes\n[sys]\nfont=ＭＳ 明朝\nBOLD = 1\nbgm = 0\nFULL=1\nPCM=0\nVOICE=0\n"
       "EFF=0\nJOY=1\n\n[Other]\nFULL=0\n",
       "\n"},
      {"[SYS]\nFULL=0\nEFF=\n", "11110", true,
       "[SYS]\nFULL=0\nEFF=0\nBGM=0\nPCM=0\nVOICE=0\nJOY=1\n", "\n"},
  };
  for (const auto& c : cases) {
    StartApp(c.ini, "20 quit\n");
    // A wrong exit code ends RunApp but not the test, so the checks below still run and report.
    RunApp();
    EXPECT_EQ(Flags(), c.flags) << c.ini;
    EXPECT_EQ(Checks(), c.flags) << c.ini;
    // Looks in the trace because full screen is left at shut-down, when fullScreen is 0 again.
    EXPECT_EQ(Traced(R"("ev":"fullscreen","on":1)"), c.entered) << c.ini;
    // The added QV section must use the line ends the file already has.
    EXPECT_EQ(qvtest::ReadFile(IniPath()), c.written + qvtest::DefaultPlayerSettings(c.eol))
        << c.ini;
  }
}

TEST_F(SettingsTest, FullZeroSwitchesOnlyWhenItCanAndAClosedFullScreenIsKept) {
  // The large desktop writes FULL=0 although full screen has been left by then: the choice is
  // kept, not the state at exit. A failed switch and a small desktop both write FULL=1 over the
  // file's 0, and differ in whether the menu shows. 641x480 still counts as small, since one more
  // column does not help while the height is no more than 480.
  const struct {
    const char* name;
    int desktopWidth, desktopHeight;
    bool fails;
    uint8_t fullScreen, menuShown, smallScreen;
    const char* fullWritten;
  } cases[] = {
      {"large desktop", 1024, 768, false, 1, 0, 0, "FULL=0"},
      {"the switch fails", 1024, 768, true, 0, 1, 0, "FULL=1"},
      {"640x480 desktop", 640, 480, false, 0, 0, 1, "FULL=1"},
      {"641x480 desktop", 641, 480, false, 0, 0, 1, "FULL=1"},
  };
  for (const auto& c : cases) {
    HeadlessOptions options;
    options.desktopWidth = c.desktopWidth;
    options.desktopHeight = c.desktopHeight;
    StartApp("[SYS]\r\nFULL=0\r\n", "20 quit\n", options);
    // Set before RunApp, because the switch to full screen is tried during the run.
    host().fullScreenFails = c.fails;
    RunApp();
    EXPECT_EQ(app_->smallScreen, c.smallScreen) << c.name;
    EXPECT_EQ(app_->menuShown, c.menuShown) << c.name;
    EXPECT_EQ(app_->fullScreen, 0) << c.name << ": full screen is left at shut-down";
    EXPECT_NE(qvtest::ReadFile(IniPath()).find(c.fullWritten), std::string::npos) << c.name;
    // The table's fullScreen tells whether the mode was entered, not how the run ends; if it was,
    // the trace must also show it being left.
    if (c.fullScreen != 0) {
      EXPECT_TRUE(Traced(R"("ev":"fullscreen","on":0)")) << c.name;
    }
  }
}

TEST_F(SettingsTest, TheMenuAndF1ChangeWhatIsWrittenAtTheEnd) {
  // The five commands come before the quit at 20, so the file written at shut-down holds them
  // together. Against the defaults, FULL, BGM, PCM, EFF and JOY are flipped; VOICE gets no command
  // and stays 0.
  StartApp(nullptr,
           "5 menu 107\n"
           "6 menu 108\n"
           "7 menu 111\n"
           "8 menu 113\n"
           "9 menu 105\n"
           "20 quit\n");
  RunApp();
  EXPECT_EQ(qvtest::ReadFile(IniPath()),
            "[SYS]\r\nFULL=0\r\nBGM=1\r\nPCM=1\r\nVOICE=0\r\nEFF=1\r\nJOY=0\r\n" +
                qvtest::DefaultPlayerSettings("\r\n"));
}

TEST_F(SettingsTest, ThePlayersNumbersAreReadClampedAppliedAndWrittenBack) {
  // Text that is no whole number gives the default: x7 becomes 40, an empty AUTOWAIT 1500 and 12x
  // 100. Numbers out of range go to the nearest limit: 150 becomes 100, -20 becomes 0, 100000
  // becomes 60000, and the AUTOCHAR too long for 32 bits becomes 1000 instead of wrapping. In the
  // last case the missing keys take their defaults and are added after the ones present.
  const struct {
    const char* ini;
    int32_t textSpeed, autoWait, autoChar, bgm, se, voice, gapless;
    std::vector<int> checked;  // radio items
    const char* written;
  } cases[] = {
      {"[QV]\nTEXTSPEED=80\nAUTOWAIT=3000\nAUTOCHAR=10\nBGMVOLUME=50\nSEVOLUME=0\n"
       "VOICEVOLUME=75\nGAPLESS=0\n",
       80,
       3000,
       10,
       50,
       0,
       75,
       0,
       {131, 141, 153, 161, 174},
       "[QV]\nTEXTSPEED=80\nAUTOWAIT=3000\nAUTOCHAR=10\nBGMVOLUME=50\nSEVOLUME=0\n"
       "VOICEVOLUME=75\nGAPLESS=0\n"},
      {"[qv]\ntextspeed = x7\nAUTOWAIT=\nAUTOCHAR=99999999999999\nBGMVOLUME=150\nSEVOLUME=-20\n"
       "VOICEVOLUME=12x\nGAPLESS=7\n",
       40,
       1500,
       1000,
       100,
       0,
       100,
       1,
       {132, 142, 155, 161, 175},
       "[qv]\ntextspeed = 40\nAUTOWAIT=1500\nAUTOCHAR=1000\nBGMVOLUME=100\nSEVOLUME=0\n"
       "VOICEVOLUME=100\nGAPLESS=1\n"},
      {"[QV]\nTEXTSPEED=33\nAUTOWAIT=100000\nBGMVOLUME=60\n",
       33,
       60000,
       40,
       60,
       100,
       100,
       1,
       {165, 175},  // values no item shows check none
       "[QV]\nTEXTSPEED=33\nAUTOWAIT=60000\nBGMVOLUME=60\nAUTOCHAR=40\nSEVOLUME=100\n"
       "VOICEVOLUME=100\nGAPLESS=1\n"},
  };
  for (const auto& c : cases) {
    StartApp(c.ini);
    LoadSettings(*app_);
    EXPECT_EQ(settings.textSpeed, c.textSpeed) << c.ini;
    EXPECT_EQ(settings.autoWait, c.autoWait) << c.ini;
    EXPECT_EQ(settings.autoChar, c.autoChar) << c.ini;
    EXPECT_EQ(settings.bgmVolume, c.bgm) << c.ini;
    EXPECT_EQ(settings.seVolume, c.se) << c.ini;
    EXPECT_EQ(settings.voiceVolume, c.voice) << c.ini;
    EXPECT_EQ(settings.gapless, c.gapless) << c.ini;
    // Loading must also reach the message window that does the typing, not just the global
    // setting.
    EXPECT_EQ(app_->game.script->Group3().message.Delay(), c.textSpeed) << "the typewriter's";
    std::vector<int> checked;
    // Goes from the first text speed item to the last voice volume item, through the unused ids
    // between the groups, so the exact list also exposes a mark that should not be there.
    for (int id = kMenuTextSpeed; id <= kMenuVoiceVolume + 4; ++id) {
      if (host().IsMenuItemChecked(id)) checked.push_back(id);
    }
    EXPECT_EQ(checked, c.checked) << c.ini;
    ASSERT_TRUE(SaveSettings(*app_));
    const std::string written = qvtest::ReadFile(IniPath());
    // The corrected number replaces the old one in its own line, so "textspeed = x7" comes back as
    // "textspeed = 40", with its spelling and spacing.
    EXPECT_NE(written.find(c.written), std::string::npos) << written;
  }
}

// The reader's aids are on until the file turns them off; each is written only once the file
// has it or it is off, so a file that never named them stays as it was.
TEST_F(SettingsTest, TheReadersAidsAreReadClampedAndWrittenOnlyOnceChosen) {
  // In the last case 7 is clamped to 1, -3 to 0, and x gives the default 1; these three keys are
  // in the file, so they are written back corrected. TITLEHIGHLIGHT and BACKLOGCOVER are absent
  // and on, so they must stay out.
  const struct {
    const char* ini;
    int32_t titleHighlight, introSkip, backlogCover, wheelDown, confirm;
    // The first list holds keys with their values, the second bare names, so that a key written
    // with whatever value is caught.
    std::vector<const char*> written, notWritten;
  } cases[] = {
      {"",
       1,
       1,
       1,
       1,
       1,
       {},
       {"TITLEHIGHLIGHT", "INTROSKIP", "BACKLOGCOVER", "WHEELDOWN", "CONFIRM"}},
      {"[QV]\nTITLEHIGHLIGHT=0\nINTROSKIP=0\nBACKLOGCOVER=0\nWHEELDOWN=0\nCONFIRM=0\n",
       0,
       0,
       0,
       0,
       0,
       {"TITLEHIGHLIGHT=0", "INTROSKIP=0", "BACKLOGCOVER=0", "WHEELDOWN=0", "CONFIRM=0"},
       {}},
      {"[QV]\nWHEELDOWN=7\nCONFIRM=-3\nINTROSKIP=x\n",
       1,
       1,
       1,
       1,
       0,
       {"WHEELDOWN=1", "CONFIRM=0", "INTROSKIP=1"},
       {"TITLEHIGHLIGHT", "BACKLOGCOVER"}},
  };
  for (const auto& c : cases) {
    // An empty text in the table stands for no file, so it is turned into null; passed on as it
    // is, it would create an empty file.
    StartApp(c.ini[0] != '\0' ? c.ini : nullptr);
    LoadSettings(*app_);
    EXPECT_EQ(settings.titleHighlight, c.titleHighlight) << c.ini;
    EXPECT_EQ(settings.introSkip, c.introSkip) << c.ini;
    EXPECT_EQ(settings.backlogCover, c.backlogCover) << c.ini;
    EXPECT_EQ(settings.wheelDownReads, c.wheelDown) << c.ini;
    EXPECT_EQ(settings.confirm, c.confirm) << c.ini;
    ASSERT_TRUE(SaveSettings(*app_));
    const std::string written = qvtest::ReadFile(IniPath());
    for (const char* part : c.written) EXPECT_NE(written.find(part), std::string::npos) << written;
    for (const char* part : c.notWritten)
      EXPECT_EQ(written.find(part), std::string::npos) << written;
  }
}

TEST_F(SettingsTest, RadioItemsSetTheirNumberAndMoveTheMark) {
  // The expected numbers all differ from the built-in ones (40, 1500 and 100), so the mark has to
  // leave the item in the last column.
  const struct {
    int id;
    // Points into the global settings, so it stays valid when StartApp builds the next
    // application.
    int32_t* value;
    int32_t expected;
    int unchecked;  // the built-in value's item
  } cases[] = {
      {131, &settings.textSpeed, 80, 132},   {133, &settings.textSpeed, 20, 132},
      {134, &settings.textSpeed, 0, 132},    {141, &settings.autoWait, 3000, 142},
      {143, &settings.autoWait, 700, 142},   {151, &settings.bgmVolume, 0, 155},
      {153, &settings.bgmVolume, 50, 155},   {162, &settings.seVolume, 25, 165},
      {174, &settings.voiceVolume, 75, 175},
  };
  for (const auto& c : cases) {
    StartApp(nullptr);
    LoadSettings(*app_);
    // Sent as a menu command through the window procedure, the same way a choice in the menu
    // arrives, with the item's id in the last field.
    app_->WindowProc(Message{MessageId::Command, 0, 0, c.id});
    EXPECT_EQ(*c.value, c.expected) << c.id;
    EXPECT_TRUE(host().IsMenuItemChecked(c.id)) << c.id;
    EXPECT_FALSE(host().IsMenuItemChecked(c.unchecked)) << c.id;
  }
  SCOPED_TRACE("the text speed holds from the page in progress on");
  StartApp(nullptr);
  LoadSettings(*app_);
  app_->WindowProc(Message{MessageId::Command, 0, 0, 131});
  // No second load takes place: the command itself must hand the new delay to the script's message
  // window.
  EXPECT_EQ(app_->game.script->Group3().message.Delay(), 80);
}

TEST_F(SettingsTest, FreeScalingIsACheckItemWhereTheWindowScales) {
  StartApp("[QV]\r\nSCALE=2\r\nFIT=1\r\n");
  // Giving the host a scale makes it one whose window scales. The 1 differs from the file's 2, so
  // the check of steps below shows that the file was applied.
  host().windowScale = WindowScale{1, false};
  LoadSettings(*app_);
  EXPECT_TRUE(host().IsMenuItemChecked(kMenuFit));
  app_->WindowProc(Message{MessageId::Command, 0, 0, kMenuFit});
  EXPECT_FALSE(host().windowScale->free);
  EXPECT_FALSE(host().IsMenuItemChecked(kMenuFit));
  app_->WindowProc(Message{MessageId::Command, 0, 0, kMenuFit});
  EXPECT_TRUE(host().windowScale->free);
  // Switching free scaling off and on must not lose the number of steps read from the file.
  EXPECT_EQ(host().windowScale->steps, 2);
  SCOPED_TRACE("a host without a scaling window keeps the item unchecked");
  StartApp("[QV]\r\nFIT=1\r\n");
  LoadSettings(*app_);
  // No scale is given to this host, so neither FIT=1 in the file nor the command may set the mark.
  app_->WindowProc(Message{MessageId::Command, 0, 0, kMenuFit});
  EXPECT_FALSE(host().IsMenuItemChecked(kMenuFit));
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
  // 2 << 20 is 2097152, so the file is a little over two megabytes, and loading refuses it. Its
  // BGM=1 would turn the music off, so the flags "11110" prove that none of it was used.
  const std::string large = "[SYS]\nBGM=1\n" + std::string(2 << 20, ';');
  StartApp(nullptr, "20 quit\n");
  qvtest::WriteFile(IniPath(), large);
  // The run ends with 1 because the settings cannot be saved: writing the defaults over a file
  // that was not read would destroy what the player has in it.
  RunApp(1);
  EXPECT_EQ(Flags(), "11110") << "the defaults";
  EXPECT_EQ(qvtest::ReadFile(IniPath()), large);
  EXPECT_TRUE(Traced(R"("ev":"write","file":"System.ini","ok":0)"));
  EXPECT_TRUE(
      Traced(R"("ev":"warning","text":"cannot read )" + qvtest::AsInJson(IniPath().string())));
}

TEST_F(SettingsTest, AWindowThatScalesKeepsItsScaleInASectionOfItsOwn) {
  // The state at exit differs from the one read, so what is written must come from the window and
  // not from the old text. Names of filters are read in either letter case and written in small
  // letters, and an unknown one such as "blurry" gives sharp, which then replaces it in the file.
  const struct {
    const char* ini;
    WindowScale read;
    WindowScale atExit;
    const char* written;
  } cases[] = {
      // No scale of its own: the window fits the desktop (steps 0), sharp.
      {"", {0, false}, {3, true, PictureFilter::Smooth}, "[SYS]\r\n"},
      {"[QV]\r\nSCALE=2\r\nFIT=1\r\n", {2, true}, {2, false}, "[QV]\r\nSCALE=2\r\nFIT=0\r\n"},
      {"[QV]\r\nFILTER=nearest\r\n",
       {0, false, PictureFilter::Nearest},
       {1, false, PictureFilter::Nearest},
       "[QV]\r\nFILTER=nearest\r\nSCALE=1\r\n"},
      {"[QV]\r\nSCALE=1\r\nFILTER=Smooth\r\n",
       {1, false, PictureFilter::Smooth},
       {1, false, PictureFilter::Sharp},
       "[QV]\r\nSCALE=1\r\nFILTER=sharp\r\n"},
      {"[QV]\r\nFILTER=blurry\r\n", {0, false}, {1, false}, "[QV]\r\nFILTER=sharp\r\n"},
  };
  for (const auto& c : cases) {
    StartApp(c.ini);
    // No case expects 5 steps after loading, so a scale that LoadSettings left alone would be
    // noticed, even where the file names none.
    host().windowScale = WindowScale{5, false, PictureFilter::Smooth};
    LoadSettings(*app_);
    EXPECT_EQ(host().windowScale->steps, c.read.steps) << c.ini;
    EXPECT_EQ(host().windowScale->free, c.read.free) << c.ini;
    EXPECT_EQ(host().windowScale->filter, c.read.filter) << c.ini;
    // The filter items follow the order of the enumeration, so its value is the distance from the
    // first item.
    EXPECT_TRUE(host().IsMenuItemChecked(kMenuFilter + static_cast<int>(c.read.filter))) << c.ini;
    host().windowScale = c.atExit;
    ASSERT_TRUE(SaveSettings(*app_));
    const std::string written = qvtest::ReadFile(IniPath());
    // rfind with position 0 can match just at the start, so this asks whether the file begins with
    // the text.
    EXPECT_EQ(written.rfind(c.written, 0), 0u) << written;
    const std::string section = written.substr(written.find("[QV]\r\n"));
    // The line ends on both sides make this match whole lines: SCALE=1 does not pass for SCALE=10.
    // Searching from [QV] on leaves out what stands before that section.
    for (const std::string& line : {"SCALE=" + std::to_string(c.atExit.steps),
                                    std::string("FIT=") + (c.atExit.free ? "1" : "0"),
                                    "FILTER=" + std::string(NameOf(c.atExit.filter))}) {
      EXPECT_NE(section.find("\n" + line + "\r\n"), std::string::npos) << line << " in " << written;
    }
  }
}

TEST_F(SettingsTest, TheFilterIsARadioGroupWhereTheWindowScales) {
  const struct {
    int id;
    PictureFilter filter;
  } cases[] = {{kMenuFilter, PictureFilter::Nearest},
               {kMenuFilter + 1, PictureFilter::Sharp},
               {kMenuFilter + 2, PictureFilter::Smooth}};
  for (const auto& c : cases) {
    StartApp("[QV]\r\nSCALE=2\r\n");
    // One step here and 2 in the file: the check of the size below also shows that choosing a
    // filter leaves the loaded scale alone.
    host().windowScale = WindowScale{1, false};
    LoadSettings(*app_);
    app_->WindowProc(Message{MessageId::Command, 0, 0, c.id});
    EXPECT_EQ(host().windowScale->filter, c.filter) << c.id;
    EXPECT_EQ(host().windowScale->steps, 2) << "the window keeps its size";
    // Looks at all three items, since a radio group that moves its mark must also clear the old
    // one.
    for (int id = kMenuFilter; id < kMenuFilter + 3; ++id) {
      EXPECT_EQ(host().IsMenuItemChecked(id), id == c.id) << c.id << " " << id;
    }
  }
  SCOPED_TRACE("a host without a scaling window marks none");
  StartApp("[QV]\r\nFILTER=smooth\r\n");
  LoadSettings(*app_);
  // Neither the file's FILTER=smooth nor this command may set a mark when the host has no scale.
  app_->WindowProc(Message{MessageId::Command, 0, 0, kMenuFilter});
  for (int id = kMenuFilter; id < kMenuFilter + 3; ++id) EXPECT_FALSE(host().IsMenuItemChecked(id));
}

TEST_F(SettingsTest, EachCheckItemFlipsItsMarkAndItsSwitch) {
  const struct {
    int id;
    uint8_t* flag;
  } cases[] = {{kMenuBgm, &settings.bgmOn},
               {kMenuSoundEffects, &settings.pcmOn},
               {kMenuVoices, &settings.voiceOn},
               {kMenuEffects, &settings.effectsOn},
               {kMenuJoypad, &settings.joypadOn}};
  for (const auto& c : cases) {
    StartApp(nullptr);
    LoadSettings(*app_);
    const std::string before = Flags();
    // Every switch but the joypad starts on.
    const uint8_t first = c.id == kMenuJoypad ? 1 : 0;
    // Two commands bring a switch back to where it began: the music goes from 1 to 0 to 1, the
    // joypad from 0 to 1 to 0. That is why the flags can be compared with those from before the
    // loop.
    for (const uint8_t expected : {first, static_cast<uint8_t>(1 - first)}) {
      app_->WindowProc(Message{MessageId::Command, 0, 0, c.id});
      EXPECT_EQ(*c.flag, expected) << c.id;
      EXPECT_EQ(host().IsMenuItemChecked(c.id), expected == 1) << c.id;
      EXPECT_TRUE(Traced(R"("ev":"menucheck","id":)" + std::to_string(c.id) + R"(,"checked":)" +
                         std::to_string(expected)))
          << c.id;
    }
    EXPECT_EQ(Flags(), before) << "only its own switch changed and came back: " << c.id;
  }
}

TEST_F(SettingsTest, TheMusicStopsAndStartsAgainFromItsBeginning) {
  StartApp(nullptr);
  std::filesystem::create_directories(game_->Path() / "Bgm");
  // Makes a four-second tone, long enough that it is still playing after the first wait of 1500
  // ms. The name 3.ogg matches the number given to PlayBgm. The test needs sox at this path.
  const qvtest::ProcessResult made = qvtest::RunProcess(
      "/usr/bin/sox", {"-n", "-r", "44100", "-c", "2", (game_->Path() / "Bgm/3.ogg").string(),
                       "synth", "4", "sine", "440", "vol", "0.3"});
  ASSERT_EQ(made.exitCode, 0) << "sox (from the setup script) makes the music: " << made.err;
  // Starts just the parts needed for music instead of a whole run, so the test must also end them
  // itself at the bottom, the sound before the variable store.
  SetUpPaths();
  CreateVariableStore();
  InitSound();
  LoadSettings(*app_);
  PlayBgm(3);
  host().SleepMs(1500);
  // After 1500 ms of waiting, 1000 leaves half a second for the sound to start.
  EXPECT_GE(GetBgmPosition(), 1000);
  ToggleSetting(kMenuBgm);
  EXPECT_EQ(GetBgmPosition(), -1) << "stopped at once";
  EXPECT_TRUE(Traced(R"("ev":"sound","call":"StopBgm")"));
  host().SleepMs(500);
  ToggleSetting(kMenuBgm);
  EXPECT_TRUE(Traced(R"("ev":"sound","call":"PlayBgm","number":3)"));
  host().SleepMs(800);
  // The music had passed 1000 ms when it was stopped, so going on from there would give more than
  // the 800 allowed. From the beginning, 800 ms of waiting can give at most 800, and the lower
  // limit of 400 allows for a slow start.
  const int position = GetBgmPosition();
  EXPECT_GE(position, 400);
  EXPECT_LE(position, 800) << "started again from its beginning, not from where it stopped";
  ExitSound();
  ReleaseShared();
  DestroyVariableStore();
}

TEST_F(SettingsTest, TheTextSpeedTimesTheTypewriterOfTheGamesMessageWindow) {
  // The text has three characters, so 80 ms each takes 240 ms, 0 takes none, and the default of 40
  // takes 120.
  for (const auto& [ini, ms] : {std::pair{"[QV]\r\nTEXTSPEED=80\r\n", 240u},
                                std::pair{"[QV]\r\nTEXTSPEED=0\r\n", 0u}, std::pair{"", 120u}}) {
    StartApp(ini);
    InitScreen();
    app_->game.script->SetContext();
    LoadSettings(*app_);
    // This is the script's own window, the one LoadSettings passes the speed to; a separately made
    // one would not show that.
    QVMessageOut& text = app_->game.script->Group3().message;
    const uint32_t before = host().NowMs();
    EXPECT_EQ(text.ShowText("\x82\xa0\x82\xa2\x82\xa4>#", true), TextStop::MessageEnd);  // あいう
    const uint32_t took = host().NowMs() - before;
    EXPECT_GE(took, ms) << ini;
    // The margin of 20 ms is less than one character's delay at 40 or 80 ms, so a wait too many
    // fails the test.
    EXPECT_LT(took, ms + 20) << ini;
    ExitScreen();
  }
}

TEST_F(SettingsTest, ScreenEffectsOffMakesTransitionsAndTheTypewriterInstant) {
  StartApp(nullptr);
  InitScreen();
  LoadSettings(*app_);
  // The animated pass must come first: effects are on after loading, and the single toggle in the
  // second pass turns them off.
  for (const int animated : {1, 0}) {
    if (animated == 0) ToggleSetting(kMenuEffects);
    // A new window for each pass, so text from the first cannot affect the timing of the second.
    QVMessageOut text;
    text.SetArea(84, 343, 566, 450, 10, 40);
    text.Reset();
    uint32_t before = host().NowMs();
    EXPECT_EQ(text.ShowText("\x82\xa0\x82\xa2\x82\xa4>#", true), TextStop::MessageEnd);  // あいう
    // Compares two truth values: the three characters must take 120 ms or more with effects on,
    // and less with them off.
    EXPECT_EQ(host().NowMs() - before >= 120, animated == 1) << "40 ms a character";
    before = host().NowMs();
    CrossFade(100);
    // The animated value is part of the text looked for, so the first pass's entry cannot satisfy
    // the second.
    EXPECT_TRUE(Traced(R"("ev":"transition","kind":"fade","ms":100,"music":-1,"animated":)" +
                       std::to_string(animated)));
    EXPECT_EQ(host().NowMs() - before >= 100, animated == 1);
  }
  ExitScreen();
}

}  // namespace
}  // namespace qv
