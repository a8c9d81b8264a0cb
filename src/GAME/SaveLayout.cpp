// The layouts of the save files, found once by walking their field lists.
#include "GAME/SaveLayout.h"

#include <cstring>
#include <memory>

namespace qv {

namespace {

// Notes each field where the walk meets it.
class LayoutRecorder {
 public:
  explicit LayoutRecorder(SaveLayout& layout) : layout_(layout) {}
  template <typename... Value>
  void Field(const SaveField& field, Value&&...) {
    // The offset is noted before the width is added, so each field starts where the one before it
    // ended. In the header, magic is at 0, date at 4, title at 36 and titleEnd at 83, which makes
    // 84 bytes.
    layout_.fields.push_back({field, layout_.size});
    layout_.size += field.width;
  }

 private:
  SaveLayout& layout_;
};

enum class File { Header, Slot, Global };

SaveLayout Walk(File file) {
  SaveLayout layout;
  LayoutRecorder recorder(layout);
  // The walk needs real objects to bind its references to. The recorder ignores their values, so
  // nothing put in them matters.
  auto store = std::make_unique<QVFlag>();
  int32_t magic = 0;
  QVString date;
  QVString title;
  switch (file) {
    case File::Header: SyncSaveHeader(recorder, magic, date, title); break;
    case File::Slot: SyncSlotFile(recorder, magic, date, store->Game()); break;
    case File::Global: SyncGlobalFile(recorder, magic, store->Global()); break;
  }
  return layout;
}

}  // namespace

const FieldPlace* SaveLayout::Find(const char* name, int32_t index) const {
  for (const FieldPlace& place : fields) {
    if (place.field.index == index && std::strcmp(place.field.name, name) == 0) return &place;
  }
  return nullptr;
}

const SaveLayout& SaveHeaderLayout() {
  // Walked on the first call only. The static outlives every caller, so the reference and the
  // pointers from Find stay valid.
  static const SaveLayout layout = Walk(File::Header);
  return layout;
}

const SaveLayout& SlotLayout() {
  static const SaveLayout layout = Walk(File::Slot);
  return layout;
}

const SaveLayout& GlobalLayout() {
  static const SaveLayout layout = Walk(File::Global);
  return layout;
}

}  // namespace qv
