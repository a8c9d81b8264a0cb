// QVFlag: the variable store: script variables, the snapshot that save files are written from and
// read into, and the player-wide data kept across runs.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/ScriptStatus.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Getters of indexes outside a field's range give 0, false or the empty string and setters do
// nothing. Text setters cut at the field's limit and NUL-pad the whole field, as the files hold
// it; text getters read a field without a NUL up to the field's end.
class QVFlag {
 public:
  static constexpr int32_t kIntCount = 1000;
  static constexpr int32_t kFlagCount = 800;
  static constexpr int32_t kFlagBytes = kFlagCount / 8;
  static constexpr int32_t kStringCount = 100;
  static constexpr int32_t kStringSize = 65;
  static constexpr int32_t kTitleSize = command::kCaptionBytes + 1;
  static constexpr int32_t kPageTextSize = 1024;
  static constexpr int32_t kSpeakerNameSize = 49;
  static constexpr int32_t kChoiceCount = 5;
  static constexpr int32_t kChoiceTextSize = command::kChoiceTextBytes + 1;
  static constexpr int32_t kSpriteCount = 32;
  static constexpr int32_t kSpriteRecordSize = sizeof(QVSpriteRecord);
  static constexpr int32_t kLoopSeNameSize = 16;
  static constexpr int32_t kScriptCount = 1000;
  static constexpr int32_t kSceneCount = 256;
  static constexpr int32_t kReadScenesBytes = kScriptCount * kSceneCount / 8;
  static constexpr int32_t kImagesSeenBytes = 64;

  QVFlag();

  // The per-game area (variables and snapshot) back to its initial state; the global area stays.
  void ClearGame();

  int32_t GetInt(int32_t i) const;
  void SetInt(int32_t i, int32_t value);
  bool GetFlag(int32_t i) const;
  void SetFlag(int32_t i, bool on);
  QVString GetString(int32_t i) const;
  void SetString(int32_t i, const QVString& text);
  int32_t GetGlobalInt(int32_t i) const;
  void SetGlobalInt(int32_t i, int32_t value);
  bool GetGlobalFlag(int32_t i) const;
  void SetGlobalFlag(int32_t i, bool on);
  // Scripts 0..999, scenes 0..255.
  void MarkSceneRead(int32_t script, int32_t scene);
  // Whether that scene was marked read; false outside the ranges.
  bool IsSceneRead(int32_t script, int32_t scene) const;

  // Snapshot of a running game, filled while a save is written or read.
  ScriptStatus GetStatus() const { return static_cast<ScriptStatus>(game_.status); }
  void SetStatus(ScriptStatus status) { game_.status = static_cast<int32_t>(status); }
  int32_t GetScriptNumber() const { return game_.scriptNumber; }
  void SetScriptNumber(int32_t n) { game_.scriptNumber = n; }
  int32_t GetBytecodePosition() const { return game_.bytecodePosition; }
  void SetBytecodePosition(int32_t position) { game_.bytecodePosition = position; }
  int32_t GetSceneNumber() const { return game_.sceneNumber; }
  void SetSceneNumber(int32_t n) { game_.sceneNumber = n; }
  QVString GetTitle() const;
  void SetTitle(const QVString& text);  // at most command::kCaptionBytes
  QVString GetPageText() const;
  void SetPageText(const QVString& text);  // at most 1023 bytes
  QVString GetSpeakerName() const;
  void SetSpeakerName(const QVString& text);  // at most 48 bytes
  int32_t GetTextPosition() const { return game_.textPosition; }
  void SetTextPosition(int32_t position) { game_.textPosition = position; }
  uint8_t GetNewPage() const { return game_.newPage; }
  void SetNewPage(uint8_t newPage) { game_.newPage = newPage; }
  // Choice items 0..4; texts of at most 40 bytes.
  QVString GetChoiceText(int32_t i) const;
  void SetChoiceText(int32_t i, const QVString& text);
  int32_t GetChoiceTarget(int32_t i) const;
  void SetChoiceTarget(int32_t i, int32_t scene);
  int32_t GetChoiceCount() const { return game_.choiceCount; }
  void SetChoiceCount(int32_t count) { game_.choiceCount = count; }
  int32_t GetBgmNumber() const { return game_.bgmNumber; }
  void SetBgmNumber(int32_t n) { game_.bgmNumber = n; }
  QVString GetLoopSeName() const;
  void SetLoopSeName(const QVString& name);  // at most 15 bytes

  // Whole fields, exactly as the save files hold them: bit i of a bit field is 0x80 >> (i % 8)
  // of byte i / 8. Null outside the index range.
  uint8_t* SpriteRecord(int32_t slot);                        // kSpriteRecordSize bytes
  char* StringField(int32_t i);                               // kStringSize bytes
  uint8_t* FlagBits() { return game_.flags; }                 // kFlagBytes
  uint8_t* GlobalFlagBits() { return global_.globalFlags; }   // kFlagBytes
  uint8_t* ReadSceneBits() { return global_.readScenes[0]; }  // kReadScenesBytes, 32 a script
  uint8_t* ImagesSeen() { return global_.imagesSeen; }        // kImagesSeenBytes
  uint32_t GetReserved(int32_t i) const;                      // the two reserved words, 0..1
  void SetReserved(int32_t i, uint32_t value);

  // The two areas, for the save-file layouts that read and write them field by field.
  struct GameArea {
    GameArea();
    int32_t ints[kIntCount] = {};
    uint8_t flags[kFlagBytes] = {};
    char strings[kStringCount][kStringSize] = {};
    int32_t status = 0;  // a ScriptStatus
    int32_t scriptNumber = 0;
    int32_t bytecodePosition = 0;
    int32_t sceneNumber = 0;
    char title[kTitleSize] = {};
    char pageText[kPageTextSize] = {};
    char speakerName[kSpeakerNameSize] = {};
    int32_t textPosition = 0;
    uint8_t newPage = 1;
    char choiceText[kChoiceCount][kChoiceTextSize] = {};
    int32_t choiceTarget[kChoiceCount] = {};
    int32_t choiceCount = 0;
    QVSpriteRecord sprites[kSpriteCount] = {};
    int32_t bgmNumber = 0;
    char loopSeName[kLoopSeNameSize] = {};
  };
  struct GlobalArea {
    uint8_t readScenes[kScriptCount][kSceneCount / 8] = {};
    int32_t globalInts[kIntCount] = {};
    uint8_t globalFlags[kFlagBytes] = {};
    uint8_t imagesSeen[kImagesSeenBytes] = {};
    uint32_t reserved[2] = {};
  };

  GameArea& Game() { return game_; }
  GlobalArea& Global() { return global_; }

 private:
  GameArea game_;
  GlobalArea global_;
};

// The one store of the program, created first at start-up and destroyed last at shut-down.
void CreateVariableStore();
void DestroyVariableStore();
// The store; created on first use when start-up has not made it yet.
QVFlag& VariableStore();

}  // namespace qv
