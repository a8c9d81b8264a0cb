// QVScript: the interpreter: it owns the compiler with the running script and the nine command
// groups, and runs one command at a time.
#pragma once

#include <set>
#include <string>

#include "CLASS/SCRIPT/PassedOver.h"
#include "CLASS/SCRIPT/QVGroup0.h"
#include "CLASS/SCRIPT/QVGroup1.h"
#include "CLASS/SCRIPT/QVGroup2.h"
#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVGroup5.h"
#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVGroup7.h"
#include "CLASS/SCRIPT/QVGroup8.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

class QVScript {
 public:
  // The script of the declarations, in Script.
  static constexpr const char* kSettingsScript = "set.vns";

  QVScript() = default;
  QVScript(const QVScript&) = delete;
  QVScript& operator=(const QVScript&) = delete;

  // Hands the main window to the groups once it exists (the message window is set up here).
  void SetContext();
  // Compiles the script in stream; the status is Run and the program counter 0. In the author's
  // mode the source line of each record is kept, and each command is checked before it runs for
  // what it would pass over in silence.
  void LoadScript(QVMemoryStream& stream);
  // Runs the groups that cannot touch screen, sound or flow (0, 5, 6, 8) and passes over every
  // other command, until the status leaves Run: the settings script's declarations.
  void RunDeclarations();
  // Fetches the command at the program counter and runs it.
  void Dispatch();

  ScriptStatus GetStatus() const { return text_.GetStatus(); }
  void SetStatus(ScriptStatus status) { text_.SetStatus(status); }

  QVText& Text() { return text_; }
  QVGroup3& Group3() { return group3_; }
  QVGroup4& Group4() { return group4_; }
  QVGroup6& Group6() { return group6_; }

 private:
  void ExecuteCurrent();
  // Dispatch in the author's mode: the command checked before it runs, and where it took the
  // script after.
  void DispatchForAuthor();
  // Runs the current command, fetched at record of that file of Script, checked as above.
  void ExecuteForAuthor(const std::string& file, int32_t record);
  // Tells a command of the settings script that the declaration run passes over.
  void TellDeclarationPassedOver(int32_t record, bool runs);
  // Whether the text block whose record is at that offset (the current command) has its [/]
  // after its text records; the record is fetched again afterwards.
  bool BlockIsClosed(int32_t record);
  // Tells each text line of the block whose record is at that offset (the current command) for
  // what of it the window does not draw; the record is fetched again afterwards.
  void TellBlockText(const std::string& file, int32_t record);

  QVText text_;
  LineTable lines_;
  // In the author's mode, the names the running command looked up and found undeclared.
  std::set<std::string> unbound_;
  QVGroup0 group0_;
  QVGroup1 group1_;
  QVGroup2 group2_;
  QVGroup3 group3_;
  QVGroup4 group4_;
  QVGroup5 group5_;
  QVGroup6 group6_;
  QVGroup7 group7_;
  QVGroup8 group8_;
};

}  // namespace qv
