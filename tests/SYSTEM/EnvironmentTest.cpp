// Environment variables read back as the UTF-8 they were set to, whatever the host's code page.
#include <gtest/gtest.h>

#include "CLASS/SYSTEM/Environment.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(Environment, AVariableReadsBackAsTheUtf8ItWasSetTo) {
  constexpr const char* kName = "QV_TEST_ENVIRONMENT";
  for (const char* value : {"plain", "C:\\セーブ\\データ", "/tmp/画面 é", "x=y"}) {
    qvtest::SetEnvironment(kName, value);
    EXPECT_EQ(EnvironmentVariable(kName), value);
  }
  qvtest::SetEnvironment(kName, nullptr);
  EXPECT_EQ(EnvironmentVariable(kName), "");
}

}  // namespace
}  // namespace qv
