// The banner of the command line on its console screen: a closed box of line drawings 68
// columns wide round the two title lines, then the hint line; nothing wraps at 80 columns.
#include <gtest/gtest.h>

#include <string>

#include "qsl/qcl/qcl_console.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/runtime/qsl_state.h"
#include "support/fake_terminal.h"
#include "../qsl_fixture.h"

namespace quelm::qsl::test {
namespace qcl_banner_test {

class QclBanner : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    term = quelm::test::install_fake_terminal();
    qcl_reset_console();
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(QclBanner, TheBoxIsDrawnRoundTheTitleLinesAndNoTextWraps) {
  // As the entry from the masks draws it: the console's output bit on for the banner.
  qsl_state().output_flags |= kOutConsole;
  qcl_banner();
  qsl_state().output_flags &= ~kOutConsole;
  const std::string blank12(12, ' ');
  // The rows as the console shows them, line drawings as the letters of their set.
  EXPECT_EQ(quelm::test::screen_row(1), "l" + std::string(66, 'q') + "k" + blank12);
  EXPECT_EQ(quelm::test::screen_row(2),
            "x **** QCL ****                  QUELM               Version 8.4.0 x" + blank12);
  EXPECT_EQ(quelm::test::screen_row(3),
            "x Command Line Interpreter                                         x" + blank12);
  EXPECT_EQ(quelm::test::screen_row(4), "m" + std::string(66, 'q') + "j" + blank12);
  EXPECT_EQ(quelm::test::screen_row(5).substr(0, 57),
            "Type 't' to terminate command line mode and '?' for help.");
  // The log has the box in its own characters.
  EXPECT_NE(log().find("+" + std::string(66, '-') + "+\n| **** QCL ****"), std::string::npos)
      << log();
}

}  // namespace qcl_banner_test
}  // namespace quelm::qsl::test
