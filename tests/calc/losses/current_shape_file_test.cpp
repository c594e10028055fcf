// The current-shape file of a run: its windings matched with the model's and set up as rows of
// the run, and the phase angles found written back into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "loss_fixture.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/winding_data.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace current_shape_file_test {

class CurrentShapeFile : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }

  // A winding with a subregion per entry of `sr_turns`, each one square of side 10 mm.
  int winding(float turns, float current, std::vector<int> sr_turns = {0}, int type = 1) {
    int wb = 0;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.col = 2 + wb;
    w.nturns = turns;
    w.cur_re = current;
    model::writ_wb(wb, w);
    for (int t : sr_turns) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields s;
      s.wbkey = wb;
      s.type = type;
      s.nturns = t;
      model::writ_sr(sr, s);
      model::add_sr_to_wb(wb, sr);
      RegionSpec spec;
      spec.x0 = 0.1f + 0.02f * static_cast<float>(sr);
      spec.y0 = 0.1f;
      spec.size = 0.01f;
      spec.cells = 1;
      spec.se.srkey = sr;
      const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
      model::add_se_to_sr(sr, r.se);
    }
    return wb;
  }
  std::string file(const std::string& text) {
    const std::string path = dir.file("motor.poc");
    quelm::test::write_file(path, text);
    return path;
  }
  int open(const std::string& path, int mode = 0, int common = 0) {
    name = path;
    text.clear();
    testing::internal::CaptureStderr();
    const int status = open_list_vc_file(mode, 0, common, name, text, table);
    shown = testing::internal::GetCapturedStderr();
    return status;
  }
  const ShapeSetup& setup() const { return loss_state().shape_setup; }
  const MultiWdgTab& tab() const { return *state().calc.multi_wdg; }

  quelm::test::ScratchDir dir;
  std::string name, text, shown;
  model::PocFileData table;
};

TEST_F(CurrentShapeFile, RowsFollowTheFileWithTurnsAreaAndDensity) {
  winding(0.0f, 5.0f, {10, 0});  // turns (10 + its own 0) / 2 = 5
  winding(0.0f, 1.0f, {3});
  winding(4.0f, -8.0f);
  ASSERT_EQ(open(file("2\n3\n1\n30\n150\n180\nsin\n7.5\n3\n")), 0) << text;
  ASSERT_EQ(setup().rows.size(), 2u);
  const ShapeSetupRow& a = setup().rows[0];
  const ShapeSetupRow& b = setup().rows[1];
  EXPECT_EQ(a.key, 3);
  EXPECT_EQ(b.key, 1);
  EXPECT_EQ(a.colour, 5);
  EXPECT_FLOAT_EQ(a.turns, 4.0f);
  EXPECT_FLOAT_EQ(b.turns, 5.0f);
  EXPECT_NEAR(b.area, 2e-4f, 1e-9f);
  // 5 turns in each of two subregions over 2 cm^2 at the fill factor 0.45.
  EXPECT_NEAR(b.density_per_ampere, 5.0f * 2.0f * 1e-6f / (2e-4f * 0.45f), 1e-5f);
  EXPECT_NEAR(setup().total_turns, 4.0f + 10.0f, 1e-6f);
  // The centre lies in the first square of the winding.
  EXPECT_GT(b.cx, 0.12f);
  EXPECT_LT(b.cx, 0.13f);
  EXPECT_EQ(b.cx2, b.cx);
  EXPECT_EQ(a.peak, -8.0f);  // signed: the first row's current
  EXPECT_EQ(b.peak, 5.0f);
  EXPECT_EQ(a.amplitude, -8.0f);
  EXPECT_EQ(setup().excitation_flag, 1);
  EXPECT_EQ(tab().keys[0], 3);
  EXPECT_EQ(tab().phases[1], 150.0f);
  EXPECT_EQ(tab().kind[1], kSrcWinding);
  EXPECT_EQ(state().calc.multi_ctrl->num_windings, 2);
  EXPECT_EQ(tab().shape.code, model::kShapeSin);
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.move_period, 180.0f);
  EXPECT_EQ(mp.skew_angle, 7.5f);
  EXPECT_EQ(mp.nskew, 3);
  // The file's shape is marked on the model winding, and the history can regenerate the file.
  int key = 3;
  model::WbFields w;
  model::read_wb(model::kByKey, key, w);
  EXPECT_EQ(w.word, model::kShapeSin);
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(4);
  EXPECT_EQ(h.name.text(), "gen_pocfile");
  EXPECT_EQ(h.values[2], 7.5f);
  EXPECT_EQ(h.values[4], 2.0f);
  EXPECT_EQ(loss_state().input_files.poc_file, name);
}

// A row's turns are the winding's turns per coil side as every reader takes them: the winding's
// own from 0.001 turns up (half a turn included, whatever its coil sides hold), below that the
// mean of its coil sides' own. The row has exactly that figure, so the file's rows and the
// readers of the winding agree to the last bit.
TEST_F(CurrentShapeFile, RowTurnsAreTheWindingsTurnsPerCoilSide) {
  struct Case {
    float turns;
    std::vector<int> sides;  // the coil sides' own turns
    float want;              // by hand
  };
  const Case cases[] = {
      {0.0f, {10, 0}, 5.0f},                  // individual turns: (10 + 0) / 2
      {0.5f, {0, 0}, 0.5f},                   // half a turn in each coil side
      {0.5f, {10, 0}, 0.5f},                  // the winding's half turn rules over a side's own
      {0.1f, std::vector<int>(10, 0), 0.1f},  // the winding's own, not a float mean of 10 sides
      {2.5f, {2, 2}, 2.5f},
  };
  std::string keys;
  for (const Case& c : cases) keys += std::to_string(winding(c.turns, 1.0f, c.sides)) + "\n";
  std::string angles;
  for (std::size_t k = 0; k < std::size(cases); ++k) angles += "0\n";
  ASSERT_EQ(open(file(std::to_string(std::size(cases)) + "\n" + keys + angles + "180\nsin\n")), 0)
      << text;
  ASSERT_EQ(setup().rows.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const ShapeSetupRow& row = setup().rows[k];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.turns, model::winding_turns_per_side(row.key));
    EXPECT_EQ(row.turns, cases[k].want);
    EXPECT_EQ(tab().turns[k], row.turns);
  }
}

TEST_F(CurrentShapeFile, PeakAndCommonAmplitude) {
  winding(1.0f, 5.0f);
  winding(1.0f, -8.0f);
  const std::string path = file("2\n1\n2\n0\n120\n180\nsin\n");
  for (int common : {0, 1}) {
    SCOPED_TRACE(common);
    ASSERT_EQ(open(path, 0, common), 0) << text;
    ASSERT_EQ(setup().rows.size(), 2u);
    EXPECT_EQ(setup().rows[0].peak, 5.0f);
    EXPECT_EQ(setup().rows[1].peak, 5.0f);
    const float want0 = common != 0 ? 8.0f : 5.0f, want1 = common != 0 ? 8.0f : -8.0f;
    EXPECT_EQ(setup().rows[0].amplitude, want0);
    EXPECT_EQ(setup().rows[1].amplitude, want1);
    EXPECT_EQ(tab().amplitude[1], want1);
    EXPECT_EQ(setup().max_word, common != 0 ? 8.0f : 5.0f);
  }
}

TEST_F(CurrentShapeFile, RefusalsAndTheirStatus) {
  EXPECT_EQ(open(file("1\n1\n0\n180\nsin\n")), 2);
  EXPECT_EQ(text, " No windings defined ");
  winding(1.0f, 2.0f);
  EXPECT_EQ(open(file("2\n1\n9\n0\n120\n180\nsin\n")), 2);
  EXPECT_EQ(text, "Winding-Key:     9  does not exist");
  EXPECT_EQ(shown, text + "\n");
  EXPECT_EQ(state().calc.multi_ctrl->num_windings, 0);
  EXPECT_EQ(open(dir.file("none.poc")), 1);
  EXPECT_EQ(open(file("2\n1\n")), 1);
  EXPECT_EQ(text, "Error in File-data, no EOF (end of File)");
  // A winding without subregions before the wanted one stops the set-up.
  int empty = 0;
  model::nxt_wbkey(empty);
  model::writ_wb(empty, model::WbFields{});
  const int wanted = winding(1.0f, 2.0f);
  EXPECT_EQ(open(file("1\n" + std::to_string(wanted) + "\n0\n180\nsin\n")), 1);
  EXPECT_EQ(text, "Subregion not defined");
}

TEST_F(CurrentShapeFile, SingleModeAndWindingsWithoutCurrent) {
  winding(1.0f, 0.0f);
  winding(1.0f, 3.0f);
  ASSERT_EQ(open(file("2\n1\n2\n0\n120\n180\nsin\n"), 1), 0) << text;
  EXPECT_EQ(setup().rows.size(), 1u);
  EXPECT_EQ(shown,
            "Number of windings    2  greater one\nBlack winding with key:     1 has no current\n");
  EXPECT_EQ(setup().excitation_flag, 0);
  ASSERT_EQ(open(file("2\n1\n2\n0\n120\n180\nsin\n")), 0) << text;
  EXPECT_EQ(setup().rows.size(), 2u);
  EXPECT_EQ(setup().excitation_flag, 1);
}

// corect_poc_file after a read of `text`, with the program's angles 10, 130 and 250 (found
// for the shape `run_shape` of the run, when one is given).
class CorrectPocFile : public CurrentShapeFile {
 protected:
  std::string correct(const std::string& contents, int run_shape = -1) {
    for (int k = 0; k < 3; ++k) winding(1.0f, 1.0f);
    const std::string path = file(contents);
    EXPECT_EQ(open(path), 0) << text;
    MultiWdgTab& t = *state().calc.multi_wdg;
    for (std::size_t k = 0; k < 3; ++k) t.phases[k] = 10.0f + 120.0f * static_cast<float>(k);
    if (run_shape >= 0) t.shape.code = run_shape;
    std::string message;
    testing::internal::CaptureStderr();
    corect_poc_file(message);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, " Phase angles in poc-file adjusted !!!");
    return path;
  }
  model::PocFileData reread(const std::string& path) {
    model::PocFileData d;
    int status = 0;
    std::string msg;
    model::read_poc_file(path, 0, 0, d, status, msg);
    EXPECT_EQ(status, 0) << msg;
    return d;
  }
};

TEST_F(CorrectPocFile, NewAnglesWithShapeAndSkewKept) {
  const std::string path = correct("3\n1\n2\n3\n0\n120\n240\n180\ncos  \n");
  const model::PocFileData d = reread(path);
  EXPECT_EQ(d.angles, (std::vector<float>{10.0f, 130.0f, 250.0f}));
  EXPECT_EQ(d.keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.shape, model::kShapeCos);  // its angles were found for a cosine
  EXPECT_EQ(d.period, 180.0f);
  // The skew lines 0 and 0 follow the shape line.
  const std::string written = quelm::test::read_file(path);
  EXPECT_NE(written.find("cos\n"), std::string::npos);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 11) << written;
  EXPECT_EQ(d.skew_angle, 0.0f);
  EXPECT_EQ(d.nskew, 0);
}

// The Ld/Lq identification and the PM motor simulation run a cosine file as a sine and find
// its angles for the sine: the file comes back as a sine, so that the next read gives the
// currents at the angles found (as a cosine they stood 90 degrees ahead of them).
TEST_F(CorrectPocFile, ACosineRunAsASineComesBackAsASine) {
  const std::string path =
      correct("3\n1\n2\n3\n0\n120\n240\n180\ncos  \n15\n3\n", model::kShapeSin);
  const model::PocFileData d = reread(path);
  EXPECT_EQ(d.shape, model::kShapeSin);
  EXPECT_EQ(d.angles, (std::vector<float>{10.0f, 130.0f, 250.0f}));
  EXPECT_EQ(d.skew_angle, 15.0f);
  EXPECT_EQ(d.nskew, 3);
}

TEST_F(CorrectPocFile, ShapeLinesSurviveTheRewrite) {
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"hsp", "hsp\n2\n1 1.0 0.0\n5 0.2 30.0\n2.5\n4\n"},
      {"har", "har\n1\n0.5 15.0\n"},
      {"fun, one table", "fun\n3\n0 0\n90 1\n180 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = correct("3\n1\n2\n3\n0\n120\n240\n180\n" + c.body);
    const model::PocFileData before = table;
    const model::PocFileData d = reread(path);
    EXPECT_EQ(d.shape, before.shape);
    EXPECT_EQ(d.harmonic_order, before.harmonic_order);
    EXPECT_EQ(d.point_x, before.point_x);
    EXPECT_EQ(d.point_y, before.point_y);
    EXPECT_EQ(d.curve_x, before.curve_x);
    EXPECT_EQ(d.curve_y, before.curve_y);
    EXPECT_EQ(d.skew_angle, before.skew_angle);
    EXPECT_EQ(d.nskew, before.nskew);
    EXPECT_EQ(d.angles[2], 250.0f);
  }
}

TEST_F(CorrectPocFile, TheResultFileGetsTheNoteAndBrokenFilesStay) {
  const std::string result = dir.file("motor.erg");
  int unit = -1;
  io::file_open(result, io::kFormText, io::kModeNew, unit);
  state().io.file_units->result_unit = unit;
  const std::string path = correct("3\n1\n2\n3\n10\n130\n250\n180\nsin\n");
  io::file_close_keep(unit);
  state().io.file_units->result_unit = 0;
  EXPECT_EQ(quelm::test::read_file(result), "\n Phase angles in poc-file adjusted !!!\n\n");
  // A file that can no longer be read is not replaced.
  quelm::test::write_file(path, "3\n1\n2\n");
  std::string message;
  testing::internal::CaptureStderr();
  corect_poc_file(message);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(message, "Error in File-data, no EOF (end of File)");
  EXPECT_EQ(quelm::test::read_file(path), "3\n1\n2\n");
}

// A file whose phase angles are fixed keeps them: by its flag line, or as a table file whose
// angles are all 0 (its tables carry the phases). The rewrite leaves it as it is, and says
// nothing, whatever angles the run holds.
TEST_F(CorrectPocFile, FixedPhasesAreNotRewritten) {
  const std::string cases[] = {
      "3\n1\n2\n3\n0\n120\n240\n180\nsin\n7.5\n3\nT\n",
      "3\n1\n2\n3\n0\n0\n0\n180\nfun\n2\n0 0\n180 1\n0 1\n180 2\n0 2\n180 3\n",
  };
  for (int k = 0; k < 3; ++k) winding(1.0f, 1.0f);
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents);
    const std::string path = file(contents);
    ASSERT_EQ(open(path), 0) << text;
    ASSERT_TRUE(table.phases_fixed);
    MultiWdgTab& t = *state().calc.multi_wdg;
    for (std::size_t k = 0; k < 3; ++k) t.phases[k] = 10.0f + 120.0f * static_cast<float>(k);
    std::string message = "kept";
    corect_poc_file(message);
    EXPECT_EQ(message, "kept");
    EXPECT_EQ(quelm::test::read_file(path), contents);
  }
}

TEST_F(CorrectPocFile, NothingWithoutAFileRead) {
  std::string message = "kept";
  corect_poc_file(message);
  EXPECT_EQ(message, "kept");
}

}  // namespace current_shape_file_test
}  // namespace quelm::calc::test
