// QVScript: loading, the declaration run of the settings script and dispatch over the groups.
#include "CLASS/SCRIPT/QVScript.h"

#include <string>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/HeldChecks.h"
#include "CLASS/SCRIPT/PassedOver.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

void QVScript::SetContext() { group3_.SetContext(); }

// In developer mode the compile goes through lines_, which can then tell the source line of a
// record. The observer collects names in unbound_ for ExecuteForAuthor to report; it holds this
// object's address, so the object has to stay where it is.
void QVScript::LoadScript(QVMemoryStream& stream) {
  if (settings.devMode != 0) {
    lines_.Compile(text_, stream);
    group6_.SetUnboundNameObserver(
        [this](const QVString& name) { unbound_.insert(SjisToUtf8(name.CStr())); });
  } else {
    lines_.Clear();
    text_.Compile(stream);
  }
}

// Runs the settings script in one go, until a fetch or a command takes the status away from Run.
// Only groups 0, 5, 6 and 8 are executed; records of other groups are fetched and passed over.
void QVScript::RunDeclarations() {
  const bool author = settings.devMode != 0;
  do {
    // Taken before Fetch, which moves the position on: the reports need the start of this record.
    const int32_t record = text_.GetPosition();
    text_.Fetch();
    const uint8_t group = text_.GetGroup();
    const bool runs = group == 0 || group == 5 || group == 6 || group == 8;
    if (author) {
      TellDeclarationPassedOver(record, runs);
      if (runs) ExecuteForAuthor(kSettingsScript, record);
    } else if (runs) {
      ExecuteCurrent();
    }
  } while (text_.GetStatus() == ScriptStatus::Run);
}

void QVScript::TellDeclarationPassedOver(int32_t record, bool runs) {
  const CommandRow* row = FindCommand(text_.GetGroup(), text_.GetCode());
  // Records that match no known command have no name to report and are passed over silently here.
  if (runs || row == nullptr) return;
  TellPassedOver(kSettingsScript, lines_.LineOf(record), record,
                 "[" + SjisToUtf8(row->word.name) + "] does not run in Script/" + kSettingsScript +
                     ", where only the variable commands do");
}

// Looks ahead from a message already fetched: text records may follow, and the first record of
// another sort decides. Anything but the closing command means the block is open.
bool QVScript::BlockIsClosed(int32_t record) {
  bool closed = false;
  for (;;) {
    text_.Fetch();
    if (Is(text_.GetGroup(), text_.GetCode(), command::kClose)) {
      closed = true;
      break;
    }
    if (!Is(text_.GetGroup(), text_.GetCode(), command::kTextRecord)) break;
  }
  // Back to the block's own record, fetched again.
  text_.SetPosition(record);
  // Setting the position alone isn't enough: group, code and arguments are those of the last
  // record fetched, and ExecuteCurrent would otherwise run the record that ended the search.
  text_.Fetch();
  return closed;
}

// Called only once BlockIsClosed has found the end of the block. Like that method it reads ahead
// and then restores the message as the current command.
void QVScript::TellBlockText(const std::string& file, int32_t record) {
  for (;;) {
    const int32_t at = text_.GetPosition();
    text_.Fetch();
    if (!Is(text_.GetGroup(), text_.GetCode(), command::kTextRecord)) break;
    auto tell = [&](const std::string& what) {
      TellPassedOver(file, lines_.LineOf(at), at, "message text: " + what);
    };
    // A text record shows its first argument only, so a second one means that a comma has split
    // the line.
    if (text_.HasArg(1)) tell("an ASCII comma hides the rest of the line");
    const std::string undrawn = UndrawnBytes(text_.ArgString(0).CStr());
    if (!undrawn.empty()) tell("half-width '" + SjisToUtf8(undrawn.c_str()) + "' is not drawn");
  }
  text_.SetPosition(record);
  text_.Fetch();
}

// Handles one record per call. Both ways end in ExecuteCurrent; the developer way adds reports
// around it.
void QVScript::Dispatch() {
  if (settings.devMode != 0) return DispatchForAuthor();
  text_.Fetch();
  ExecuteCurrent();
}

void QVScript::DispatchForAuthor() {
  const int32_t record = text_.GetPosition();
  text_.Fetch();
  // The file name is formed before the command runs, because a script change alters scriptNumber
  // and the report belongs to the old file.
  ExecuteForAuthor(ScriptFileName(group4_.scriptNumber).CStr(), record);
}

// Works in three steps: check the command as it stands, note what the run will overwrite, then run
// it and compare. Anything a later report needs has to be copied before ExecuteCurrent.
void QVScript::ExecuteForAuthor(const std::string& file, int32_t record) {
  const int line = lines_.LineOf(record);
  auto tell = [&](const std::string& what) { TellPassedOver(file, line, record, what); };
  CheckBeforeRunning(text_, file, line, record);
  const CommandRow* row = FindCommand(text_.GetGroup(), text_.GetCode());
  // A command without a table row still runs, but gets no reports by name.
  if (row == nullptr) return ExecuteCurrent();
  const std::string word = "[" + SjisToUtf8(row->word.name) + "]";
  for (const std::string& what : CheckWhatIsHeld(text_, group3_, group6_, record))
    tell(word + " " + what);
  auto is = [&](const CommandRow& r) { return Is(text_.GetGroup(), text_.GetCode(), r); };
  // What the command is, for after it ran too: running it fetches the records after it.
  const bool message = is(command::kMessage);
  if (message && !BlockIsClosed(record)) {
    tell(word + " has no [/]: every line after it is its text, and nothing is shown");
  } else if (message) {
    TellBlockText(file, record);
  }
  if (is(command::kNarration)) tell(word + " shows nothing: its block is passed over");
  // A choice reads its items itself: one that runs as a command is outside any choice.
  if (is(command::kChoiceTime) || is(command::kChoiceIf)) {
    tell(word + " outside a choice block does nothing");
  }
  // A jump or a script change to a scene the script lacks lands at its top.
  const SceneUse use = row->word.group != 0 ? row->scene.use : SceneUse::None;
  const bool goes =
      (use == SceneUse::Jump || use == SceneUse::NextScript) && text_.HasArg(row->scene.index);
  // -1 stands for no scene to check, and fails the range test below.
  const int32_t scene = goes ? text_.ArgInt(row->scene.index) : -1;
  const bool inRange = scene >= 0 && scene < QVText::kSceneCount;
  // A jump stays in this script, so its scene can be checked now. For a script change the scenes
  // of the target are known only after the run, so that check comes last.
  const bool jumpMissing = use == SceneUse::Jump && inRange && !text_.DefinesScene(scene);
  const int32_t target = use == SceneUse::NextScript && text_.HasArg(row->file.index)
                             ? text_.ArgInt(row->file.index)
                             : -1;
  // The old value is kept so that a page already reported as too long isn't reported again.
  const int32_t fullBefore = group3_.message.FullAt();
  // Drops names gathered earlier, so that only those looked up by this command's own run are
  // reported.
  unbound_.clear();
  ExecuteCurrent();
  for (const std::string& name : unbound_) {
    tell(word + " $" + name + " is declared by no [変数名称]; it reads as 0 and keeps no value");
  }
  // The window gave the rest of the page up.
  const int32_t fullAt = group3_.message.FullAt();
  // A negative FullAt means that nothing was cut. Otherwise it is the place in the page where
  // drawing stopped: 40 in a page of 100 bytes reports the last 60.
  if (message && fullAt >= 0 && fullAt != fullBefore) {
    const QVString& page = group3_.shownText;  // where the window stopped
    tell(word + " the page does not fit the window; not shown: " +
         SjisToUtf8(page.Substring(fullAt, page.Length() - fullAt).CStr()));
  }
  const std::string lacking = "scene " + std::to_string(scene) + " is defined by no [場面番号] of ";
  // A conditional jump may not have been taken; position 0 shows that it was, and that it landed
  // at the top.
  if (jumpMissing && text_.GetPosition() == 0) {
    tell(lacking + "this script; it starts from its top");
  }
  // The script number shows that the change took place, so DefinesScene now answers for the new
  // script.
  if (target >= 0 && inRange && group4_.scriptNumber == target && !text_.DefinesScene(scene)) {
    tell(lacking + "Script/" + ScriptFileName(target).CStr() + "; it starts from its top");
  }
}

namespace {

// The command as the trace shows it: its present arguments in UTF-8, separated by commas.
void TraceCommand(const QVText& text) {
  std::string args;
  for (int32_t i = 0; i < QVText::kArgCount; ++i) {
    // Absent arguments leave no gap, so the trace doesn't show positions: arguments 0 and 2 alone
    // appear as "a,c".
    if (!text.HasArg(i)) continue;
    if (!args.empty()) args += ',';
    args += SjisToUtf8(text.ArgString(i).CStr());
  }
  Trace("command",
        {{"group", int{text.GetGroup()}}, {"code", int{text.GetCode()}}, {"args", args}});
}

}  // namespace

void QVScript::ExecuteCurrent() {
  // Traced before the run, which may fetch further records and replace the arguments.
  if (TraceEnabled()) TraceCommand(text_);
  switch (text_.GetGroup()) {
    case 0: group0_.Execute(text_); break;
    case 1:
      // The window goes before any command of this group, even one that then does nothing.
      group3_.HideWindow();
      group1_.Execute(text_);
      break;
    case 2: group2_.Execute(text_); break;
    case 3:
      // A scene skip runs only through scenes read before.
      if (screenState.sceneSkip == 1 && text_.GetCode() == CodeIn(3, command::kMessage) &&
          !VariableStore().IsSceneRead(group4_.scriptNumber, group4_.sceneNumber)) {
        // The skip ends before the message runs, so the first unread message is already handled
        // without it.
        SetSkipMode(0);
      }
      group3_.Execute(text_, group4_.scriptNumber);
      break;
    case 4:
      // Only a choice that comes at a new page removes the window; otherwise the text shown so far
      // stays up with the choice.
      if (text_.GetCode() == CodeIn(4, command::kChoice) && group3_.IsNewPage()) {
        group3_.HideWindow();
      }
      group4_.Execute(text_, group6_);
      break;
    case 5: group5_.Execute(text_); break;
    case 6: group6_.Execute(text_); break;
    case 7: group7_.Execute(text_); break;
    case 8: group8_.Execute(text_); break;
    default: break;
  }
}

}  // namespace qv
