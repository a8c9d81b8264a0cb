// QVScript: loading, the declaration run of the settings script and dispatch over the groups.
#include "CLASS/SCRIPT/QVScript.h"

#include <string>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/PassedOver.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

void QVScript::SetContext() { group3_.SetContext(); }

void QVScript::LoadScript(QVMemoryStream& stream) {
  if (settings.devMode != 0) {
    lines_.Compile(text_, stream);
  } else {
    lines_.Clear();
    text_.Compile(stream);
  }
}

void QVScript::RunDeclarations() {
  do {
    text_.Fetch();
    const uint8_t group = text_.GetGroup();
    if (group == 0 || group == 5 || group == 6 || group == 8) ExecuteCurrent();
  } while (text_.GetStatus() == ScriptStatus::Run);
}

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
  text_.Fetch();
  return closed;
}

void QVScript::Dispatch() {
  if (settings.devMode == 0) {
    text_.Fetch();
    ExecuteCurrent();
    return;
  }
  const int32_t record = text_.GetPosition();
  text_.Fetch();
  const int32_t script = group4_.scriptNumber;
  const int line = lines_.LineOf(record);
  CheckBeforeRunning(text_, script, line, record);
  // A jump to a scene the script lacks lands at its top.
  const CommandRow* row = FindCommand(text_.GetGroup(), text_.GetCode());
  const bool jump = row != nullptr && row->word.group != 0 && row->scene.use == SceneUse::Jump &&
                    text_.HasArg(row->scene.index);
  const int32_t scene = jump ? text_.ArgInt(row->scene.index) : -1;
  if (row != nullptr && row->opensText &&
      Is(text_.GetGroup(), text_.GetCode(), command::kMessage) && !BlockIsClosed(record)) {
    TellPassedOver(script, line, record,
                   "[" + SjisToUtf8(row->word.name) +
                       "] has no [/]: every line after it is its text, and nothing is shown");
  }
  const bool missing =
      jump && scene >= 0 && scene < QVText::kSceneCount && !text_.DefinesScene(scene);
  ExecuteCurrent();
  if (missing && text_.GetPosition() == 0) {
    TellPassedOver(script, line, record,
                   "scene " + std::to_string(scene) +
                       " is defined by no [場面番号] of this script; it starts from its top");
  }
}

namespace {

// The command as the trace shows it: its present arguments in UTF-8, separated by commas.
void TraceCommand(const QVText& text) {
  std::string args;
  for (int32_t i = 0; i < QVText::kArgCount; ++i) {
    if (!text.HasArg(i)) continue;
    if (!args.empty()) args += ',';
    args += SjisToUtf8(text.ArgString(i).CStr());
  }
  Trace("command",
        {{"group", int{text.GetGroup()}}, {"code", int{text.GetCode()}}, {"args", args}});
}

}  // namespace

void QVScript::ExecuteCurrent() {
  if (TraceEnabled()) TraceCommand(text_);
  switch (text_.GetGroup()) {
    case 0: group0_.Execute(text_); break;
    case 1:
      group3_.HideWindow();
      group1_.Execute(text_);
      break;
    case 2: group2_.Execute(text_); break;
    case 3:
      // A scene skip runs only through scenes read before.
      if (screenState.sceneSkip == 1 && text_.GetCode() == CodeIn(3, command::kMessage) &&
          !VariableStore().IsSceneRead(group4_.scriptNumber, group4_.sceneNumber)) {
        SetSkipMode(0);
      }
      group3_.Execute(text_);
      break;
    case 4:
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
