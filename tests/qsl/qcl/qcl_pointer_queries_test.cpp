#include "qsl/qcl/qcl_pointer_queries.h"

#include "qsl/qcl/qcl_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "qsl/data/dev_keys_at_point.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "qsl/dev_model_fixture.h"
#include "store/buffers/ts_work_buffer.h"
#include "store/modelfile/model_file.h"
#include "support/fake_terminal.h"

namespace quelm::qsl::test {
namespace {

using grf::test::ReplayedPicks;

class QclPointerQueries : public DevModelFixture {
 protected:
  void SetUp() override {
    DevModelFixture::SetUp();
    term = quelm::test::install_fake_terminal();
    grf::view().graphics_on = 1;
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    auto hooks = std::make_unique<ReplayedPicks>();
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
  }
  // Picks at the points (metres) with the key of a click (-1), then the full stop.
  void pick(std::initializer_list<std::pair<double, double>> points, bool end = true) {
    for (const auto& [x, y] : points)
      picks->pending.push_back("GLOCAT: " + std::to_string(x) + " " + std::to_string(y) + " -1");
    if (end) picks->pending.push_back("GLOCAT: 0 0 46");
  }
  // The console's rows as text, trailing blanks and empty rows dropped.
  static std::string console() {
    std::string all;
    for (int row = 1; row <= 24; ++row) {
      std::string r = quelm::test::screen_row(row);
      r.erase(r.find_last_not_of(' ') + 1);
      if (!r.empty()) all += r + "\n";
    }
    return all;
  }
  long calls_of(const std::string& prefix) const {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  std::vector<std::string> calls;
  ReplayedPicks* picks = nullptr;
};

constexpr std::pair<double, double> kInA{0.005, 0.005};
constexpr std::pair<double, double> kInB{0.035, 0.015};
constexpr std::pair<double, double> kOutside{0.1, 0.1};

TEST_F(QclPointerQueries, KeyQueryPrintsOneLinePerLocationWithAnObject) {
  pick({kInA, kOutside, kInB});
  qcl_gsek();
  EXPECT_EQ(console(), "Super element key = " + k(se_a) + "\nSuper element key = " + k(se_b) + "\n");
  EXPECT_TRUE(picks->pending.empty());
  EXPECT_GT(calls_of("fill"), 0) << "the superelements are outlined";
}

TEST_F(QclPointerQueries, EachKeyQueryNamesItsObject) {
  struct Case {
    void (*query)();
    std::string printed;
  };
  // Subregion 2 (superelement B) belongs to no winding: that location prints nothing.
  const std::vector<Case> cases = {
      {qcl_gsrk, "Subregion key = " + k(sr_1) + "\nSubregion key = " + k(sr_2) + "\n"},
      {qcl_gwbk, "Winding key = " + k(wb_1) + "\n"},
  };
  for (const Case& c : cases) {
    qcl_reset_console();
    pick({kInA, kInB});
    c.query();
    EXPECT_EQ(console(), c.printed);
  }
}

TEST_F(QclPointerQueries, TheFullStopAtTheFirstLocationEndsEveryLoopSilently) {
  using Query = void (*)();
  for (Query q : {qcl_gndk, qcl_gelk, qcl_gsek, qcl_gsrk, qcl_gwbk, qcl_gelkse, qcl_gseksr,
                  qcl_gsrkwb, qcl_pos, qcl_dist}) {
    pick({});
    q();
  }
  EXPECT_EQ(console(), "");
  EXPECT_EQ(calls_of("marker"), 0);
}

TEST_F(QclPointerQueries, ElementKeysOfASuperelementAreListedAndDrawnInColourTwo) {
  pick({kInB});
  qcl_gelkse();
  std::vector<int> keys;
  for (const auto& [cell, elements] : grid.cell_elements)
    if (cell.first >= 2) keys.insert(keys.end(), elements.begin(), elements.end());
  std::sort(keys.begin(), keys.end());
  const std::string text = console();
  ASSERT_EQ(text.substr(0, text.find('\n')), "numelkeys = " + std::to_string(keys.size()));
  std::vector<int> listed;
  std::istringstream in(text.substr(text.find("\nelkeys = ") + 10));
  for (int key; in >> key;) listed.push_back(key);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, keys);
  EXPECT_EQ(calls_of("polygattr 1 1 2"), static_cast<long>(keys.size())) << "each element in colour 2";
  EXPECT_EQ(calls_of("fill"), static_cast<long>(keys.size()));
}

TEST_F(QclPointerQueries, SettingASuperelementItemPrintsKeyAndValueForEachLocation) {
  pick({kInA, kInB});
  qcl_ssed("rlength", 0.95);
  EXPECT_EQ(console(), "sekey = " + k(se_a) + "\nval = 0.95\nsekey = " + k(se_b) + "\nval = 0.95\n");
  for (int se : {se_a, se_b})
    EXPECT_FLOAT_EQ(model::db().se_table.rlength[static_cast<std::size_t>(se)], 0.95f);
}

TEST_F(QclPointerQueries, AnItemTheDataRoutineRefusesPrintsItsMessage) {
  pick({kInA});
  qcl_ssed("nosuchitem", 1.0);
  const std::string text = console();
  EXPECT_EQ(text.substr(0, text.find('\n')), "sekey = " + k(se_a));
  EXPECT_EQ(text.find("val"), std::string::npos) << text;
  EXPECT_GT(text.size(), ("sekey = " + k(se_a) + "\n").size()) << "the message follows";
}

TEST_F(QclPointerQueries, ReadingASuperelementItemDrawsOnlyTheMarker) {
  pick({kInA});
  qcl_gsed("rlength");
  EXPECT_EQ(console(), "sekey = " + k(se_a) + "\nval = 1\n");
  EXPECT_EQ(calls_of("fill"), 0) << "no outline of the superelement";
  EXPECT_GE(calls_of("marker"), 1);
}

// A run in time that moved the mesh by 20 mm along x: at (25, 5) mm its state has cell (0, 0)
// of superelement A (subregion 1, winding 1), the model in memory cell (2, 0) of superelement B
// (subregion 2, no winding). The pointer queries find the record at the location where the
// script's queries find it, in the state the run left, and read its items there.
TEST_F(QclPointerQueries, AfterARunInTimeTheRecordAtALocationIsThatOfTheStateTheRunLeft) {
  model::ModelDb& d = model::db();
  const std::unique_ptr<model::ModelDb> before = d.clone();
  for (int n = 1; n <= d.nod_table.hwm; ++n)
    if (d.nod_table.in_use(n)) d.nod_table.x[static_cast<std::size_t>(n)] += 0.02f;
  const auto first = static_cast<std::size_t>(node(0, 0));
  d.nod_table.vp_re[first] = 0.25f;
  d.nod_table.vp_im[first] = -0.5f;
  d.se_table.conduc[static_cast<std::size_t>(se_a)] = 5e6f;
  d.wb_table.cur_re[static_cast<std::size_t>(wb_1)] = 12.0f;
  d.wb_table.cur_im[static_cast<std::size_t>(wb_1)] = 3.0f;
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  d.assign(*before);
  control().problem_type = kProblemTransient;
  // The script's key there (its number a float): an element of the moved cell (0, 0).
  const int element_key = static_cast<int>(std::stod(eval("get_elem_key(24, 3)")));
  const std::vector<int>& cell = grid.cell_elements.at({0, 0});
  ASSERT_NE(std::find(cell.begin(), cell.end(), element_key), cell.end()) << element_key;
  const std::string element = k(element_key);

  struct Case {
    std::function<void()> query;
    std::pair<double, double> at;
    std::string printed;
  };
  constexpr std::pair<double, double> kMoved{0.024, 0.003};
  constexpr std::pair<double, double> kNode{0.021, 0.001};
  const Case cases[] = {
      {qcl_gsek, kMoved, "Super element key = " + k(se_a) + "\n"},
      {qcl_gsrk, kMoved, "Subregion key = " + k(sr_1) + "\n"},
      {qcl_gwbk, kMoved, "Winding key = " + k(wb_1) + "\n"},
      {qcl_gelk, kMoved, "Element key = " + element + "\n"},
      {qcl_gndk, kNode, "Node key = " + k(node(0, 0)) + "\n"},
      {qcl_gseksr, kMoved, "numsekeys = 1\nsekeys = " + k(se_a) + "\n"},
      {[] { qcl_gsed("conduc"); }, kMoved, "sekey = " + k(se_a) + "\nval = 5e+06\n"},
      {[] { qcl_gsrd("key"); }, kMoved, "srkey = " + k(sr_1) + "\nval = " + k(sr_1) + "\n"},
      {[] { qcl_gwbd("cur"); }, kMoved, "wbkey = " + k(wb_1) + "\nval1 = 12, val2 = 3\n"},
      {[] { qcl_geld("key"); }, kMoved, "elkey = " + element + "\nval = " + element + "\n"},
      {[] { qcl_gndd("vpot"); }, kNode, "ndkey = " + k(node(0, 0)) + "\nval1 = 0.25, val2 = -0.5\n"},
  };
  for (const Case& c : cases) {
    qcl_reset_console();
    pick({c.at});
    c.query();
    EXPECT_EQ(console(), c.printed);
  }
  // The model in memory is the one the run found.
  EXPECT_EQ(model::db().nod_table.x[first], before->nod_table.x[first]);
  EXPECT_EQ(model::db().se_table.conduc[static_cast<std::size_t>(se_a)],
            before->se_table.conduc[static_cast<std::size_t>(se_a)]);
}

// The command line names no step: an element's flux density stored by a multi-position run is
// read at the first move step and the first load step, as the script reads it without them.
TEST_F(QclPointerQueries, AnElementsStoredFluxDensityIsReadAtTheFirstMoveAndLoadStep) {
  int key = 0;
  ASSERT_TRUE(find_elem_xy(0.007f, 0.002f, key));
  calc::LossLists& lists = *state().calc.loss_lists;
  lists.loss_pos_count = 1;
  lists.loss_pos_table[0] = 0.0f;
  lists.loss_pos_table[1] = 0.5f;
  ASSERT_EQ(calc::alloc_loss_arrays(2, 1, 3), calc::kAllocDone);
  calc::LossArrays& a = *state().calc.loss_arrays;
  a.el_fe_induction_1.at(key, 1, 1, 1) = 1234;
  a.el_fe_induction_2.at(key, 1, 1, 1) = 500;
  // Stored over the two positions, as a run records them.
  const calc::StoredPositions positions{2, 0.0f, 0.5f, 0.5f};
  a.el_fe_induction_1.record_positions(1, 1, positions);
  a.el_fe_induction_2.record_positions(1, 1, positions);
  struct Case {
    std::string item;
    std::string printed;
  };
  // B1, B2 (T) and the position; all steps: the columns B1, B2 and the position (degrees of a
  // rotating run) of the two positions.
  const Case cases[] = {
      {"induc(x)", "val = 1.234 0.5 0"},
      {"induc()", "val = 1.234 0 0.5 0 0 28.6479"},
  };
  for (const Case& c : cases) {
    qcl_reset_console();
    pick({{0.007, 0.002}});
    qcl_geld(c.item);
    EXPECT_EQ(console(), "elkey = " + k(key) + "\n" + c.printed + "\n") << c.item;
  }
}

TEST_F(QclPointerQueries, PositionIsLabelledByTheCoordinateSystemAndPrintedWhole) {
  struct Case {
    int coord_system;
    std::string label;
  };
  for (const Case& c : {Case{kCoordPolar, "(50,53.1301 Dgr)"}, Case{kCoordCartesian, "(30,40)"}}) {
    control().coord_system = c.coord_system;
    calls.clear();
    qcl_reset_console();
    pick({{0.03, 0.04}});
    qcl_pos();
    EXPECT_EQ(console(), "pointer location:\n# x = 30, y = 40, R = 50, phi = 53.1301 Dgr\n");
    EXPECT_EQ(calls_of("text '" + c.label + "'"), 1) << c.label;
  }
}

TEST_F(QclPointerQueries, PositionOnTheNegativeXAxisIsAtHalfATurnWhateverTheSignOfZero) {
  // A pick below the axis by less than the axis band (here -0) lies on the negative x axis.
  control().coord_system = kCoordPolar;
  pick({{-0.03, -0.0}});
  qcl_pos();
  EXPECT_EQ(console(), "pointer location:\n# x = -30, y = -0, R = 30, phi = 180 Dgr\n");
  EXPECT_EQ(calls_of("text '(30,180 Dgr)'"), 1);
}

TEST_F(QclPointerQueries, DistanceOfEachPairAndNoneForAnUnfinishedPair) {
  pick({{0.0, 0.0}, {0.003, 0.004}, {0.01, 0.01}});
  qcl_dist();
  EXPECT_EQ(console(), "distance: 5\n");
  EXPECT_EQ(calls_of("text '5'"), 1);
  EXPECT_EQ(calls_of("marker"), 3) << "the unpaired point stays marked";
}

TEST_F(QclPointerQueries, GetcoordsReturnsTheLocationInMetres) {
  pick({{0.012, -0.007}}, false);
  const TPoint p = qcl_getcoords();
  EXPECT_FLOAT_EQ(static_cast<float>(p.x), 0.012f);
  EXPECT_FLOAT_EQ(static_cast<float>(p.y), -0.007f);
  EXPECT_EQ(console(), "");
}

}  // namespace
}  // namespace quelm::qsl::test
