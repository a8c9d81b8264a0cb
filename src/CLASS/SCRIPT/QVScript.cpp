// QVScript: loading, the declaration run of the settings script and dispatch over the groups.
#include "CLASS/SCRIPT/QVScript.h"

#include <string>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"

namespace qv {

void QVScript::SetContext() { group3_.SetContext(); }

void QVScript::LoadScript(QVMemoryStream& stream) { text_.Compile(stream); }

void QVScript::RunDeclarations() {
  do {
    text_.Fetch();
    const uint8_t group = text_.GetGroup();
    if (group == 0 || group == 5 || group == 6 || group == 8) ExecuteCurrent();
  } while (text_.GetStatus() == ScriptStatus::Run);
}

void QVScript::Dispatch() {
  text_.Fetch();
  ExecuteCurrent();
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
