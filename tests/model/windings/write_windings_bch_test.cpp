// The winding section of the result listings: its lines against the gfortran references for a
// rotating and a linear machine, and the section of a wound model or of none.
#include "model/windings/write_windings_bch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"
#include "support/test_support.h"

namespace quelm::model {
namespace write_windings_bch_test {
namespace {

// Checks the winding listing by filling the tables in the program state, writing the section to a
// scratch file and comparing the text read back. The helpers coil_side and winding put records
// straight into the tables that the writer reads, so three tests need no finite element model; the
// last one builds a ring and defines its winding through def_wdg_se_xy. SetUp opens the unit and
// written() closes it, so a test calls written() once per opening, after its last write.
class WindingsSection : public ::testing::Test {
 protected:
  void SetUp() override { io::file_open(dir.file("w.txt"), io::kFormText, io::kModeNew, unit); }
  std::string written() {
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(dir.file("w.txt"));
  }
  static void coil_side(int i, int wkey, float turns, float x, float y) {
    // Numbers count from 1 while the arrays start at 0, so i must be at least 1.
    CoilSideTab& cs = state().model.windings->coil_sides;
    const auto k = static_cast<std::size_t>(i - 1);
    cs.cs_wkey[k] = wkey;
    cs.cs_turns[k] = turns;
    cs.cs_x[k] = x;
    cs.cs_y[k] = y;
    // The count follows the highest number set, not the number of calls: side 2 followed by side 1
    // leaves it at 2.
    cs.num_coil_sides = std::max(cs.num_coil_sides, i);
  }
  static void winding(int n, int key, float re, float im, int type) {
    SavedWdgTab& sw = state().model.windings->saved;
    const auto k = static_cast<std::size_t>(n - 1);
    sw.sw_key[k] = key;
    sw.sw_cur1[k] = re;
    sw.sw_cur2[k] = im;
    sw.sw_type[k] = type;
    sw.num_saved_wdgs = std::max(sw.num_saved_wdgs, n);
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(WindingsSection, ARotatingMachineGivesRadiusAndAngle) {
  coil_side(1, 1, 10.0f, 0.05f, -0.01f);
  winding(1, 1, 5.0f, 0.0f, 1);
  write_windings_section(unit, kMachineRotating);
  EXPECT_EQ(quelm::test::file_difference(
                written(), quelm::test::read_file(quelm::test::fixture("results/windings_rot.txt"))),
            "");
}

// The angles of coil sides all round the circle, those just short of minus half a turn
// included (a 4-byte polar form gave them as 180 degrees).
TEST_F(WindingsSection, TheAngleOfACoilSideIsItsDirectionAllRoundTheCircle) {
  struct Case {
    double degrees;
    const char* shown;
  };
  // The expected angles lie between 0 and 360 degrees with four decimals, so -179.997 becomes 360
  // - 179.997 = 180.0030.
  const Case cases[] = {{-179.997, "180.0030"}, {-90.0, "270.0000"}, {123.4567, "123.4567"},
                        {179.999, "179.9990"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const double a = cases[i].degrees * std::numbers::pi / 180.0;
    coil_side(static_cast<int>(i) + 1, 1, 1.0f, static_cast<float>(0.05 * std::cos(a)),
              static_cast<float>(0.05 * std::sin(a)));
  }
  winding(1, 1, 5.0f, 0.0f, 1);
  write_windings_section(unit, kMachineRotating);
  const std::string text = written();
  for (const Case& c : cases) {
    // The leading blank and the line end pin the whole number as the last column, so a longer
    // number that merely contains these digits does not match.
    EXPECT_NE(text.find(std::string(" ") + c.shown + "\n"), std::string::npos)
        << c.degrees << "\n" << text;
  }
}

TEST_F(WindingsSection, ALinearMachineGivesXAndY) {
  coil_side(1, 1, 20.0f, 0.0125f, 0.004f);
  coil_side(2, -2, 20.0f, 0.0375f, 0.004f);
  winding(1, 1, 12.5f, -3.25f, 1);
  // Currents of 0.001 and 1.0e9 take the number format to both a small and a large magnitude.
  winding(2, 2, 0.001f, 1.0e9f, 2);
  write_windings_section(unit, kMachineLinearX);
  EXPECT_EQ(quelm::test::file_difference(
                written(), quelm::test::read_file(quelm::test::fixture("results/windings_lin.txt"))),
            "");
}

TEST_F(WindingsSection, AWoundModelListsItsCoilSidesAndAModelWithoutWindingsNothing) {
  write_windings_bch(unit);
  EXPECT_EQ(written(), "");
  // written() has closed the unit, so the file is opened anew for the second listing.
  io::file_open(dir.file("w.txt"), io::kFormText, io::kModeNew, unit);
  test::RingSpec spec;
  const test::Ring ring = test::build_ring(spec);
  // Declared outside the loop so that both calls share it: the two slots, given opposite signs,
  // are expected as two coil sides of one saved winding.
  int wb = 0;
  for (int s : {0, 6}) {
    const auto& label = ring.slot_label[static_cast<std::size_t>(s)].front();
    int status = 0;
    std::string text;
    def_wdg_se_xy(label.first, label.second, wb, 2, "A", 8.0f, 2.0f, 0.0f, s == 0 ? 1 : -1,
                  status, text);
    ASSERT_EQ(status, 0) << text;
  }
  write_windings_bch(unit);
  const std::string text = written();
  EXPECT_NE(text.find("Windings input data:"), std::string::npos);
  EXPECT_NE(text.find(" Number of coil sides:\n           2\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" Number of windings saved :\n           1\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace write_windings_bch_test
}  // namespace quelm::model
