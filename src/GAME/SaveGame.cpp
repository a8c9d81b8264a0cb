// The snapshot of a running game: gathered for a save, checked and put back for a load.
#include "GAME/SaveGame.h"

#include <cstring>
#include <memory>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/History.h"
#include "GAME/SaveData.h"
#include "GAME/Scene.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

bool ShowsPage(ScriptStatus status) {
  return status == ScriptStatus::PageWait || status == ScriptStatus::MessageWait;
}

// The snapshot fields as a new game has them; the variables keep their values.
void ResetSnapshot(QVFlag& store) {
  store.SetStatus(ScriptStatus::Run);
  store.SetScriptNumber(0);
  store.SetBytecodePosition(0);
  store.SetSceneNumber(0);
  store.SetTitle("");
  store.SetPageText("");
  store.SetSpeakerName("");
  store.SetTextPosition(0);
  store.SetNewPage(1);
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    store.SetChoiceText(i, "");
    store.SetChoiceTarget(i, 0);
  }
  store.SetChoiceCount(0);
  store.SetBgmNumber(0);
  store.SetLoopSeName("");
}

void GatherPage(QVGroup3& text, QVFlag& store) {
  store.SetPageText(text.pageText);
  store.SetSpeakerName(text.SpeakerName());
}

void GatherChoice(QVGroup4& flow, QVFlag& store) {
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    store.SetChoiceText(i, flow.choiceText[i]);
    store.SetChoiceTarget(i, flow.choiceTarget[i]);
  }
  store.SetChoiceCount(flow.choiceCount);
}

void RestorePage(const QVFlag& store, QVGroup3& text) {
  text.pageText = store.GetPageText();
  text.SetSpeakerName(store.GetSpeakerName());
  text.TranslateRestoredPage();
}

void RestoreChoice(const QVFlag& store, QVGroup4& flow) {
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    flow.choiceText[i] = store.GetChoiceText(i);
    flow.choiceTarget[i] = store.GetChoiceTarget(i);
  }
  const int32_t count = store.GetChoiceCount();
  flow.choiceCount = count < 0 ? 0 : (count > QVFlag::kChoiceCount ? QVFlag::kChoiceCount : count);
  flow.timerOn = 0;  // the time limit is not saved: a restored choice waits
}

// Far more than the pictures of any game take together (32 full-screen images with alpha take
// under 30 MiB), far less than a crafted record of 32 huge fills would claim.
constexpr int64_t kSpriteBudgetBytes = int64_t{256} << 20;

QVSpriteRecord SavedSprite(QVFlag& store, int32_t slot) {
  QVSpriteRecord record;
  std::memcpy(&record, store.SpriteRecord(slot), sizeof record);
  return record;
}

// The image file of an image slot, loaded into loadBuffer; null when there is none.
QVMemoryStream* SavedImage(const QVSpriteRecord& record) {
  if (record.used != 1 || record.kind != 0) return nullptr;
  const QVString name(record.name, static_cast<int32_t>(sizeof record.name) - 1);
  return LoadResource("Graphic", name) ? resources.loadBuffer : nullptr;
}

bool SpritesFitTheBudget(QVFlag& store) {
  int64_t bytes = 0;
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    const QVSpriteRecord record = SavedSprite(store, s);
    bytes += RebuildSpriteBytes(record, SavedImage(record));
  }
  return bytes <= kSpriteBudgetBytes;
}

bool KnownStatus(ScriptStatus status) {
  const auto value = static_cast<int32_t>(status);
  return value >= static_cast<int32_t>(ScriptStatus::Run) &&
         value <= static_cast<int32_t>(ScriptStatus::End);
}

// The saved place must lie inside the script it names, compiled aside in a probe.
bool PlaceInsideScript(const QVFlag& store, QVMemoryStream& script) {
  const auto probe = std::make_unique<QVText>();
  probe->Compile(script);
  const int32_t position = store.GetBytecodePosition();
  return position >= 0 && position <= probe->Bytecode().Size();
}

void RestoreSprites(QVFlag& store) {
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    const QVSpriteRecord record = SavedSprite(store, s);
    RebuildSprite(s, record, SavedImage(record));
  }
}

}  // namespace

bool SaveGame(QVScript& script, int32_t page, int32_t slot) {
  return SaveGameAs(script, SlotFileName(SlotNumber(page, slot)));
}

void GatherSnapshot(QVScript& script, QVFlag& store) {
  QVGroup3& text = script.Group3();
  QVGroup4& flow = script.Group4();
  ResetSnapshot(store);
  const ScriptStatus status = script.GetStatus();
  store.SetStatus(status);
  store.SetScriptNumber(flow.scriptNumber);
  store.SetSceneNumber(flow.sceneNumber);
  store.SetTitle(flow.caption);
  store.SetBytecodePosition(script.Text().GetPosition());
  store.SetTextPosition(text.TextPosition());
  store.SetNewPage(text.newPage);
  if (ShowsPage(status)) GatherPage(text, store);
  if (status == ScriptStatus::Choice) {
    if (!text.IsNewPage()) GatherPage(text, store);
    GatherChoice(flow, store);
  }
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    QVSpriteRecord record;
    GetSpriteRecord(s, record);
    std::memcpy(store.SpriteRecord(s), &record, sizeof record);
  }
  store.SetBgmNumber(GetBgmNumber());
  store.SetLoopSeName(GetLoopSeName());
}

bool SaveGameAs(QVScript& script, const QVString& name) {
  if (resources.loadBuffer == nullptr) return false;
  QVFlag& store = VariableStore();
  GatherSnapshot(script, store);
  const bool ok = WriteSaveData(resources.saveDirectory + name, store, *resources.loadBuffer);
  Trace("save", {{"file", name.CStr()}, {"ok", ok ? 1 : 0}});
  return ok;
}

bool LoadGame(QVScript& script, int32_t page, int32_t slot) {
  return LoadGameFrom(script, SlotFileName(SlotNumber(page, slot)));
}

bool SnapshotFits(QVFlag& staged) {
  return KnownStatus(staged.GetStatus()) && SpritesFitTheBudget(staged) &&
         LoadResource("Script", ScriptFileName(staged.GetScriptNumber())) &&
         PlaceInsideScript(staged, *resources.loadBuffer);
}

void PutSnapshot(QVScript& script, const QVFlag& staged) {
  QVFlag& store = VariableStore();
  store = staged;
  QVGroup3& text = script.Group3();
  QVGroup4& flow = script.Group4();
  text.Reset();
  flow.Reset();
  script.LoadScript(*resources.loadBuffer);
  flow.SetScriptNumber(store.GetScriptNumber());
  script.Text().SetPosition(store.GetBytecodePosition());
  flow.SetSceneNumber(store.GetSceneNumber());
  flow.caption = store.GetTitle();
  const ScriptStatus status = store.GetStatus();
  script.SetStatus(status);
  text.SetTextPosition(store.GetTextPosition());
  text.newPage = store.GetNewPage();
  if (ShowsPage(status)) RestorePage(store, text);
  if (status == ScriptStatus::Choice) {
    if (store.GetNewPage() == 0) RestorePage(store, text);
    RestoreChoice(store, flow);
  }
  RestoreSprites(store);
}

bool LoadGameFrom(QVScript& script, const QVString& name) {
  // Read into a copy first, so that a damaged, foreign or crafted file or a missing script
  // changes nothing.
  auto staged = std::make_unique<QVFlag>(VariableStore());
  const bool ok =
      LoadBaseFile(name) && ReadSaveData(*resources.loadBuffer, *staged) && SnapshotFits(*staged);
  Trace("load", {{"file", name.CStr()}, {"ok", ok ? 1 : 0}});
  if (!ok) return false;
  PutSnapshot(script, *staged);
  return true;
}

void ShowRestoredWait(QVScript& script) {
  const QVFlag& store = VariableStore();
  const ScriptStatus status = store.GetStatus();
  QVGroup3& text = script.Group3();
  if (ShowsPage(status)) {
    text.ShowWindow();
    text.RestoreClickIcon();
    text.blinkCounter = 0;  // the icon shows on the next frame, as after any page stop
  } else if (status == ScriptStatus::Choice) {
    if (store.GetNewPage() == 0) text.ShowWindow();
    script.Group4().RedrawChoice(script.Text());
  }
  PresentScreen();
}

void RestoreLoopSe(bool keepPlaying) {
  const QVString loop = VariableStore().GetLoopSeName();
  if (keepPlaying && !loop.NotEquals(GetLoopSeName())) return;
  if (loop.Length() > 0) {
    PlaySe(loop, 1);
  } else {
    StopSe();
  }
}

void RestoreAfterLoad(QVScript& script) {
  const QVFlag& store = VariableStore();
  // The pages read before the load stay in the backlog: the reader's history, not the save's.
  // The points to go back to belong to the game left, so they go.
  history.Clear();
  FillNext(0, 0, 0);
  CrossFadeWithMusic(1000, 0);
  ComposeSprites();
  ComposeToNext();
  CrossFadeWithMusic(1500, store.GetBgmNumber());
  // The fade-out kept the old number; a game saved without music has none.
  if (store.GetBgmNumber() == 0) ForgetBgm();
  ShowRestoredWait(script);
  // The running game's looping effect must not go on in a loaded game that had none.
  RestoreLoopSe(false);
  scenes.sceneNumber = Scene::InGame;
}

}  // namespace qv
