// The menu bar's tree: each command id once, the settings' choices as radio items, the 機能 items.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "APP/QVMenu.h"

namespace qv {
namespace {

// Flattens a menu tree to check it: a depth-first walk enters items with a positive id into a map
// for lookup and a list that keeps menu order, and fails on an id met twice. It adds to whatever
// containers it is given, so the test passes fresh ones for the whole bar and again for the second
// menu alone. The map points into the tree, which must outlive it.
void Walk(const std::vector<MenuItem>& items, std::map<int, const MenuItem*>& byId,
          std::vector<int>& order) {
  for (const MenuItem& item : items) {
    if (item.id > 0) {
      EXPECT_EQ(byId.count(item.id), 0u) << "id " << item.id << " twice";
      byId[item.id] = &item;
      order.push_back(item.id);
    }
    Walk(item.children, byId, order);
  }
}

TEST(QVMenu, EachIdOnceWithTheChoicesAsRadioItems) {
  const std::vector<MenuItem> bar = QVMenu();
  std::map<int, const MenuItem*> byId;
  std::vector<int> order;
  Walk(bar, byId, order);
  const std::vector<int> radios = {131, 132, 133, 134, 141, 142, 143, 151, 152, 153, 154,
                                   155, 161, 162, 163, 164, 165, 171, 172, 173, 174, 175};
  for (const int id : radios) {
    // Must stop the test here: on a missing id, operator[] below would insert a null pointer and
    // then dereference it.
    ASSERT_EQ(byId.count(id), 1u) << id;
    EXPECT_TRUE(byId[id]->radio) << id;
  }
  for (const int id : {kMenuBgm, kMenuEffects, kMenuFit, kMenuQuickSave, kMenuScreenshot}) {
    ASSERT_EQ(byId.count(id), 1u) << id;
    EXPECT_FALSE(byId[id]->radio) << id;
  }
  ASSERT_GE(bar.size(), 2u);
  EXPECT_EQ(bar[1].text, "機能(&F)");
  // New containers, since walking these items into byId again would report their ids as
  // duplicates.
  std::map<int, const MenuItem*> functions;
  std::vector<int> functionOrder;
  Walk(bar[1].children, functions, functionOrder);
  // Going back sits with the reading aids, before the screenshot.
  EXPECT_EQ(functionOrder, (std::vector<int>{201, 202, 203, 204, 205, 206, 208, 209, 207, 210}));
  EXPECT_EQ(functions[208]->text, "前のページに戻る");
  EXPECT_EQ(functions[209]->text, "前の選択肢に戻る");
  EXPECT_EQ(functions[210]->text, "データフォルダを開く");
}

}  // namespace
}  // namespace qv
