// docs/commands.md against the engine: every row of the command table (word, group, code and
// required argument count), every control code of message text with its digits and every file
// the engine loads itself, with its size, has its row on the authors' page, and the page has no
// row the engine lacks; every example compiles and passes lint, every command has one and a place
// in the index by task; the list of messages is the tools' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/GameFiles.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "support/ScriptFixture.h"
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
  for (const qv::EngineFile& f : qv::kEngineFiles) {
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

// The ```vns blocks of the page, each as its lines.
std::vector<std::vector<std::string>> Examples() {
  std::vector<std::vector<std::string>> examples;
  bool in = false;
  for (const std::string& line : PageLines()) {
    if (line == "```vns") {
      examples.emplace_back();
      in = true;
    } else if (in && line == "```") {
      in = false;
    } else if (in) {
      examples.back().push_back(line);
    }
  }
  return examples;
}

// The command word a script line starts with, in UTF-8; empty for other lines.
std::string WordOf(const std::string& line) {
  if (line.empty() || line[0] != '[') return {};
  return line.substr(1, line.find(']') - 1);
}

TEST(CommandsPage, EveryExampleCompilesAndPassesLint) {
  const std::vector<std::vector<std::string>> examples = Examples();
  ASSERT_FALSE(examples.empty());
  const qvtest::TempDir dir;
  for (size_t n = 0; n < examples.size(); ++n) {
    std::string source;
    for (const std::string& line : examples[n]) source += line + "\r\n";
    const std::string path = qvtest::Utf8(dir / ("example" + std::to_string(n) + ".vns"));
    qvtest::WriteFile(path, qvtest::Sjis(source + "\r\n"));
    // Each example declares its own variables.
    const qvtest::ProcessResult r =
        qvtest::RunProcess(QVTOOL_PATH, {"vns", "lint", "--declarations", path, path});
    EXPECT_EQ(r.exitCode, 0) << examples[n][0];
    EXPECT_EQ(r.out, "") << "the example starting " << examples[n][0];
  }
}

TEST(CommandsPage, EveryCommandHasAnExampleAndAPlaceInTheIndex) {
  std::set<std::string> shown;
  for (const std::vector<std::string>& example : Examples()) {
    for (const std::string& line : example) shown.insert(WordOf(line));
  }
  std::string index;
  bool inIndex = false;
  for (const std::string& line : PageLines()) {
    if (line.rfind("## ", 0) == 0) inIndex = line == "## Index by task";
    if (inIndex) index += line + "\n";
  }
  ASSERT_FALSE(index.empty()) << "the page has no index by task";
  for (const qv::CommandRow& row : qv::kCommands) {
    const std::string word = qv::SjisToUtf8(row.word.name);
    EXPECT_EQ(shown.count(word), 1u) << "no example uses [" << word << "]";
    // [/] closes blocks in the index's entries; the words of a block's items stand alone.
    EXPECT_NE(index.find(word == "/" ? "[/]" : "[" + word + "]"), std::string::npos)
        << "the index by task lacks [" << word << "]";
  }
}

TEST(CommandsPage, ListsEveryMessageOfTheTools) {
  const qvtest::ProcessResult r = qvtest::RunProcess(QVTOOL_PATH, {"check", "--list-messages"});
  ASSERT_EQ(r.exitCode, 0);
  const std::string page = qvtest::ReadFile(std::string(QV_SOURCE_DIR) + "/docs/commands.md");
  const std::string from = "<!-- generated by `qvtool check --list-messages` -->\n";
  const size_t start = page.find(from);
  const size_t end = page.find("<!-- end of the generated list -->");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(page.substr(start + from.size(), end - start - from.size()), r.out)
      << "paste the output of `qvtool check --list-messages` between the markers";
}

TEST(CommandsPage, ListsThePictureSizesOfTheCommands) {
  const std::regex sized(R"(^\| ([^ |]+) \| (\d+x\d+) \| )");
  std::vector<std::pair<std::string, std::string>> page;
  for (const std::string& line : PageLines()) {
    std::smatch m;
    if (std::regex_search(line, m, sized) && line.find('/') == std::string::npos) {
      page.emplace_back(m[1], m[2]);
    }
  }
  std::vector<std::pair<std::string, std::string>> table;
  for (const qv::CommandPicture& p : qv::kCommandPictures) {
    table.emplace_back(qv::SjisToUtf8(p.row.word.name),
                       std::to_string(p.width) + "x" + std::to_string(p.height));
  }
  EXPECT_EQ(page, table);
}

}  // namespace
