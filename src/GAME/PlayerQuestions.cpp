// The player's questions and their texts.
#include "GAME/PlayerQuestions.h"

#include "PLATFORM/Platform.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {

struct QuestionRow {
  PlayerQuestion question;
  const char* textUtf8;
};

constexpr QuestionRow kQuestions[] = {
    {PlayerQuestion::OverwriteSlot, "このスロットに上書きしますか？"},
    {PlayerQuestion::LoadOverGame, "ロードしますか？ 今の続きは失われます。"},
    {PlayerQuestion::BackToTitle, "タイトルに戻りますか？"},
};
constexpr const char* kCaption = "確認";

}  // namespace

bool Confirmed(PlayerQuestion question) {
  // With confirmation off the step goes on at once, with no message box.
  if (settings.confirm == 0) return true;
  for (const QuestionRow& row : kQuestions) {
    if (row.question == question) {
      return Host().ShowMessageBox(row.textUtf8, kCaption, MessageBoxKind::OkCancel);
    }
  }
  // Reached only by a question without a row in kQuestions: its step goes on unasked, so a new
  // PlayerQuestion needs its text there.
  return true;
}

}  // namespace qv
