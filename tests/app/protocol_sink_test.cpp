// The program's message sink hands the protocol lines of the calculations to the model's
// protocol file, where the protocol writer adds the time of day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_messages.h"
#include "base/program_state.h"
#include "calc/fourier/flux_fourier.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::app {
namespace protocol_sink_test {
namespace {

TEST(ProtocolSink, TransformBlocksGoToTheModelsProtocolFile) {
  test::ScratchDir dir;
  dir.enter();
  install_app_messages();
  state().io.file_units->protocol_name = "motor.PROT";
  const std::vector<float> x = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, y = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
  std::vector<float> a(4), b(4), amp(5);
  int orders = 2;
  float mean = 0.0f;
  calc::four_trans_bas_s1(5, orders, 0, x, y, mean, a, b, amp, 0);
  const std::string text = test::read_file("motor.PROT");
  // Sample block (header, 5 samples, end) and spectrum block (header, 2 orders, end).
  ASSERT_EQ(text.size(), 11u * 91u);
  EXPECT_EQ(text.substr(0, 26), "# y(x) - FOUR_TRANS_BAS_S1");
  EXPECT_EQ(text.substr(7 * 91, 27), "# A(ny) - FOUR_TRANS_BAS_S1");
  EXPECT_EQ(text.substr(10 * 91, 5), "# End");
}

}  // namespace
}  // namespace protocol_sink_test
}  // namespace quelm::app
