// docs/commands.md against the engine: every row of the command table (word, group, code and
// required argument count), every control code of message text with its digits and every file
// the engine loads itself, with its size, has its row on the authors' page, and the page has no
// row the engine lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GameFiles.h"
#include "support/TestSupport.h"

namespace {

using Row = std::tuple<std::string, int, int, int>;  // word, group, code, needs

std::vector<std::string> PageLines() {
  return qvtest::ReadLines(std::string(QV_SOURCE_DIR) + "/docs/commands.md");
}

TEST(CommandsPage, ListsEveryCommandOfTheTableAsTheTableHasIt) {
  std::vector<Row> table;
  for (const qv::CommandRow& row : qv::kCommands) {
    table.emplace_back(qv::SjisToUtf8(row.word.name), row.word.group, row.word.code, row.minArgs);
  }
  // "| WORD | GROUP | CODE | NEEDS | ..." rows of the page's command tables.
  const std::regex command(R"(^\| ([^ |]+) \| (\d+) \| (\d+) \| (\d+) \|)");
  std::vector<Row> page;
  for (const std::string& line : PageLines()) {
    std::smatch m;
    if (std::regex_search(line, m, command)) {
      page.emplace_back(m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]));
    }
  }
  ASSERT_FALSE(page.empty()) << "docs/commands.md has no command rows";
  std::sort(table.begin(), table.end());
  std::sort(page.begin(), page.end());
  std::vector<Row> missing;
  std::set_difference(table.begin(), table.end(), page.begin(), page.end(),
                      std::back_inserter(missing));
  std::vector<Row> extra;
  std::set_difference(page.begin(), page.end(), table.begin(), table.end(),
                      std::back_inserter(extra));
  for (const auto& [word, group, code, needs] : missing) {
    ADD_FAILURE() << "the page lacks | " << word << " | " << group << " | " << code << " | "
                  << needs << " |";
  }
  for (const auto& [word, group, code, needs] : extra) {
    ADD_FAILURE() << "the table has no command | " << word << " | " << group << " | " << code
                  << " | " << needs << " |";
  }
}

TEST(CommandsPage, ListsEveryFileTheEngineLoadsWithItsSize) {
  const std::regex file(R"(^\| ((Script|System|Graphic|Bgm|Wave)/[^ |]+) \|([^|]*)\|)");
  std::vector<std::pair<std::string, std::string>> page;
  for (const std::string& line : PageLines()) {
    std::smatch m;
    if (std::regex_search(line, m, file)) {
      std::string size = m[3];
      size.erase(size.find_last_not_of(' ') + 1);
      size.erase(0, size.find_first_not_of(' ') == std::string::npos ? size.size()
                                                                     : size.find_first_not_of(' '));
      page.emplace_back(m[1], size);
    }
  }
  std::vector<std::pair<std::string, std::string>> engine;
  for (const qvtool::EngineFile& f : qvtool::kEngineFiles) {
    engine.emplace_back(
        std::string(f.folder) + "/" + f.name,
        f.width == 0 ? "" : std::to_string(f.width) + "x" + std::to_string(f.height));
  }
  EXPECT_EQ(page, engine);
}

// "| `F:nn` | ..." rows of the message text table: each code with as many n's as digits.
TEST(CommandsPage, ListsEveryControlCodeAsTheTableHasIt) {
  const std::regex row(R"(^\| (`[^|]+`) \|)");
  const std::regex code("`(..)(n*)[^`]*`");
  std::set<std::pair<std::string, int>> page;
  for (const std::string& line : PageLines()) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const std::string cell = m[1];
    for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it) {
      page.emplace((*it)[1], static_cast<int>((*it)[2].length()));
    }
  }
  std::set<std::pair<std::string, int>> table;
  for (const qv::ControlCodeRow& c : qv::kControlCodes) table.emplace(c.bytes, c.digits);
  EXPECT_EQ(page, table);
}

}  // namespace
