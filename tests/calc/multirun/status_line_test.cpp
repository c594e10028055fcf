// The status line of a solved slice: the torque or force in the width and format its size asks
// for, the position, the current, and the protocol line of 80 characters.
#include <gtest/gtest.h>

#include <string>

#include "calc/multirun/status_line.h"

namespace quelm::calc {
namespace status_line_test {

TEST(SliceStatusLine, TorqueTakesTheFormatOfItsSize) {
  struct Case {
    float torque, step_current;
    const char* value;
  };
  // Machine factor 2: the shown torque is twice the slice's.
  for (const Case c : {Case{2.75f, 0.0f, "   5.5000   "}, Case{2.75f, 10.0f, "        5.50"},
                       Case{12.5f, 0.0f, "       25.00"}, Case{0.25f, 0.0f, "      0.5000"},
                       Case{0.0075f, 0.0f, "   15.0E-3  "}, Case{-0.0075f, 0.0f, "  -15.0E-3  "}}) {
    SCOPED_TRACE(c.torque);
    SliceStatusInput in;
    in.rotating = true;
    in.force_eval = 1;
    in.machine_factor = 2.0f;
    in.torque = c.torque;
    in.step_current = c.step_current;
    in.position = 12.5f;
    in.largest_current = 10.0f;
    const SliceStatus s = slice_status(in);
    EXPECT_EQ(s.value, c.value);
    EXPECT_EQ(s.position, "  12.50 ");
    EXPECT_EQ(s.screen.size(), 90u);
    EXPECT_EQ(s.protocol.size(), 80u);
    EXPECT_NE(s.protocol.find(s.value), std::string::npos);
    EXPECT_EQ(s.protocol.rfind("Cur ", 0), 0u);
  }
}

TEST(SliceStatusLine, ALinearRunShowsTheForceAlongItsLongerStep) {
  SliceStatusInput in;
  in.force_eval = 1;
  in.step1 = 0.002f;
  in.step2 = 0.0f;
  in.force_x = 0.125f;
  in.force_y = 9.0f;
  in.iron_length = 100.0f;
  const SliceStatus s = slice_status(in);
  EXPECT_EQ(s.value, "     12.5000");
  EXPECT_NE(s.screen.find("[mm]"), std::string::npos);
  EXPECT_NE(s.screen.find("Force:"), std::string::npos);
  // Without forces shown the first column's value stays.
  in.force_eval = 0;
  in.first_column = 0.0421f;
  EXPECT_EQ(slice_status(in).value, "        0.04");
}

// A run in time shows its instant in milliseconds; on a polar machine with the torque on the
// standing rotor, elsewhere with the force.
TEST(SliceStatusLine, ARunInTimeShowsItsInstantInMilliseconds) {
  for (const bool torque : {true, false}) {
    SCOPED_TRACE(torque);
    SliceStatusInput in;
    in.in_time = true;
    in.rotating = torque;
    in.force_eval = 1;
    in.position = 18.0f;
    in.torque = 2.5f;
    in.step1 = 0.0008f;
    in.force_x = 0.5f;
    in.iron_length = 100.0f;
    const SliceStatus s = slice_status(in);
    EXPECT_NE(s.screen.find("M-Pos:   18.00[ms]  "), std::string::npos) << s.screen;
    EXPECT_NE(s.screen.find(torque ? "Torque" : "Force:"), std::string::npos) << s.screen;
    EXPECT_EQ(s.screen.find("[mm]"), std::string::npos) << s.screen;
    EXPECT_NE(s.protocol.find("18.00 [ms]"), std::string::npos) << s.protocol;
  }
}

}  // namespace status_line_test
}  // namespace quelm::calc
