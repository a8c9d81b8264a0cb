// QVFlag: bounds-checked access to the fixed-size variable and snapshot fields.
#include "CLASS/SCRIPT/QVFlag.h"

#include <cstring>

namespace qv {

namespace {

// Holds the program's only store in a function-local static, which is constructed on the first
// call, so code running during static initialisation in other files can already use it.
std::unique_ptr<QVFlag>& Store() {
  static std::unique_ptr<QVFlag> store;
  return store;
}

// Each indexed accessor passes through this test before touching an array, since the arrays
// themselves check nothing.
bool InRange(int32_t i, int32_t count) { return i >= 0 && i < count; }

// Bits run from the most significant bit of each byte.
bool GetBit(const uint8_t* bits, int32_t i) { return (bits[i / 8] & (0x80 >> (i % 8))) != 0; }

// Bit 10 is mask 0x20 of byte 1; the other seven bits of the byte keep their values.
void SetBit(uint8_t* bits, int32_t i, bool on) {
  const auto mask = static_cast<uint8_t>(0x80 >> (i % 8));
  bits[i / 8] = static_cast<uint8_t>(on ? bits[i / 8] | mask : bits[i / 8] & ~mask);
}

QVString GetText(const char* field, int32_t size) { return QVString(field, size); }

void SetText(char* field, int32_t size, const QVString& text) {
  // The whole field is zeroed first, so no bytes of a longer earlier text remain behind a shorter
  // one in the save data.
  std::memset(field, 0, static_cast<size_t>(size));
  // The last byte is kept for the NUL: a 60-byte title in its 47-byte field keeps 46 bytes.
  const int32_t n = text.Length() < size - 1 ? text.Length() : size - 1;
  if (n > 0) std::memcpy(field, text.CStr(), static_cast<size_t>(n));
}

}  // namespace

QVFlag::GameArea::GameArea() {
  for (QVSpriteRecord& record : sprites) record.effect = 255;  // the empty slot has no effect
}

QVFlag::QVFlag() = default;

// Assigning a fresh area also restores the starting values that are not zero: newPage 1 and effect
// 255 in each sprite record. The area is overwritten in place, so pointers from SpriteRecord and
// StringField stay valid and see the reset.
void QVFlag::ClearGame() { game_ = GameArea(); }

int32_t QVFlag::GetInt(int32_t i) const { return InRange(i, kIntCount) ? game_.ints[i] : 0; }

void QVFlag::SetInt(int32_t i, int32_t value) {
  if (InRange(i, kIntCount)) game_.ints[i] = value;
}

// The range test comes first and short-circuits, so GetBit never reads past the field.
bool QVFlag::GetFlag(int32_t i) const { return InRange(i, kFlagCount) && GetBit(game_.flags, i); }

void QVFlag::SetFlag(int32_t i, bool on) {
  if (InRange(i, kFlagCount)) SetBit(game_.flags, i, on);
}

QVString QVFlag::GetString(int32_t i) const {
  return InRange(i, kStringCount) ? GetText(game_.strings[i], kStringSize) : QVString("");
}

void QVFlag::SetString(int32_t i, const QVString& text) {
  if (InRange(i, kStringCount)) SetText(game_.strings[i], kStringSize, text);
}

int32_t QVFlag::GetGlobalInt(int32_t i) const {
  return InRange(i, kIntCount) ? global_.globalInts[i] : 0;
}

void QVFlag::SetGlobalInt(int32_t i, int32_t value) {
  if (InRange(i, kIntCount)) global_.globalInts[i] = value;
}

bool QVFlag::GetGlobalFlag(int32_t i) const {
  return InRange(i, kFlagCount) && GetBit(global_.globalFlags, i);
}

void QVFlag::SetGlobalFlag(int32_t i, bool on) {
  if (InRange(i, kFlagCount)) SetBit(global_.globalFlags, i, on);
}

// Each script has a row of 32 bytes: script 3, scene 9 sets 0x40 in byte 1 of row 3, which is byte
// 97 of the whole field. Marking a scene again changes nothing.
void QVFlag::MarkSceneRead(int32_t script, int32_t scene) {
  if (InRange(script, kScriptCount) && InRange(scene, kSceneCount)) {
    SetBit(global_.readScenes[script], scene, true);
  }
}

bool QVFlag::IsSceneRead(int32_t script, int32_t scene) const {
  return InRange(script, kScriptCount) && InRange(scene, kSceneCount) &&
         GetBit(global_.readScenes[script], scene);
}

QVString QVFlag::GetTitle() const { return GetText(game_.title, kTitleSize); }

void QVFlag::SetTitle(const QVString& text) { SetText(game_.title, kTitleSize, text); }

QVString QVFlag::GetPageText() const { return GetText(game_.pageText, kPageTextSize); }

void QVFlag::SetPageText(const QVString& text) { SetText(game_.pageText, kPageTextSize, text); }

QVString QVFlag::GetSpeakerName() const { return GetText(game_.speakerName, kSpeakerNameSize); }

void QVFlag::SetSpeakerName(const QVString& text) {
  SetText(game_.speakerName, kSpeakerNameSize, text);
}

QVString QVFlag::GetChoiceText(int32_t i) const {
  return InRange(i, kChoiceCount) ? GetText(game_.choiceText[i], kChoiceTextSize) : QVString("");
}

void QVFlag::SetChoiceText(int32_t i, const QVString& text) {
  if (InRange(i, kChoiceCount)) SetText(game_.choiceText[i], kChoiceTextSize, text);
}

int32_t QVFlag::GetChoiceTarget(int32_t i) const {
  return InRange(i, kChoiceCount) ? game_.choiceTarget[i] : 0;
}

// The index is checked against the five slots, not against choiceCount, so targets may be stored
// before the count is set.
void QVFlag::SetChoiceTarget(int32_t i, int32_t scene) {
  if (InRange(i, kChoiceCount)) game_.choiceTarget[i] = scene;
}

QVString QVFlag::GetLoopSeName() const { return GetText(game_.loopSeName, kLoopSeNameSize); }

void QVFlag::SetLoopSeName(const QVString& name) {
  SetText(game_.loopSeName, kLoopSeNameSize, name);
}

// The pointer leads into the live area, so writes through it change the store directly. It is
// valid only as long as the store exists.
uint8_t* QVFlag::SpriteRecord(int32_t slot) {
  return InRange(slot, kSpriteCount) ? reinterpret_cast<uint8_t*>(&game_.sprites[slot]) : nullptr;
}

// Writes through this pointer bypass the cut and NUL padding of SetString, so the caller must stay
// within kStringSize bytes.
char* QVFlag::StringField(int32_t i) {
  return InRange(i, kStringCount) ? game_.strings[i] : nullptr;
}

uint32_t QVFlag::GetReserved(int32_t i) const { return InRange(i, 2) ? global_.reserved[i] : 0u; }

void QVFlag::SetReserved(int32_t i, uint32_t value) {
  if (InRange(i, 2)) global_.reserved[i] = value;
}

// If a store already exists it is replaced and destroyed, and references taken from VariableStore
// before the call dangle.
void CreateVariableStore() { Store() = std::make_unique<QVFlag>(); }

// A later VariableStore call would create a new store with initial values, so the contents must be
// saved before this.
void DestroyVariableStore() { Store().reset(); }

// Fetch the reference anew after a create or destroy instead of keeping it across them.
QVFlag& VariableStore() {
  if (!Store()) CreateVariableStore();
  return *Store();
}

}  // namespace qv
