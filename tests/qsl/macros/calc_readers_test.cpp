// The calculation readers of `run_models`: the frame's reads, conversions, published records
// and checks ("mult_cal_fast" tells them), where "mult_cal_f_cur" and "torq_calc" depart from
// it, the current-shape file, and the salient-pole rotor reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace calc_readers_test {

// Each test writes the reader's variables into the script table m, calls the reader directly and
// then looks at the records it published in state(): the machine, the template cells, the motion
// and the force areas. The table m outlives a single run, so a variable set by one call is still
// there for the next unless that call sets it again or sets it to nil.
class CalcReaders : public QslFixture {
 protected:
  // The base set-up comes first because run() is used right after it. The arm length of 80 differs
  // from the 100 in the variable sets, so a 100 found later was published by the reader. The 2
  // pole pairs and 1 generated pole equal those of the sets, so the pole comparison of
  // "mult_cal_f_cur" finds no difference by default.
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'calc readers')"), "");
    machine().num_pol_pair = 2;
    machine().npols_gen = 1;
    machine().arm_length = 80.0f;
  }
  MachineParam& machine() { return *state().base.machine; }
  model::TplParamRec& cells() { return *state().model.tpl_params; }
  calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }
  // Takes the number of the area as the script variables count it, from 1: area(1) is the area of
  // m.fctype1 and m.fcnumval1, stored at index 0.
  calc::ForcePath& area(int i) {
    return state().calc.force_paths->paths.at(static_cast<std::size_t>(i - 1));
  }

  // When error is not empty, the script or the reader was broken off, so status and message are
  // not a verdict of the checks. Tests therefore look at error before the other two.
  struct Result {
    int status = 0;
    std::string message, error;
  };
  // Runs a reader after the script text; the script error ("" when none), status and message.
  Result read(void (*reader)(std::string_view, int&, std::string&, int), std::string_view name,
              const std::string& script) {
    // If the script itself fails, the reader is not called and the result keeps status 0 and an
    // empty message.
    Result r;
    r.error = run(script);
    if (!r.error.empty()) return r;
    // The reader fills a text of fixed length, so the buffer is handed over at its full 60 blanks,
    // not empty.
    r.message = std::string(60, ' ');
    r.error = failure([&] { reader(name, r.status, r.message, kRunModelsMessageLength); });
    // Only the padding at the end goes: the leading blank of the readers' messages survives, which
    // is why expected texts such as " poc- file not found" begin with one.
    r.message = std::string(trimmed(r.message));
    return r;
  }
  // Runs the code; "" on success, else what the run wrote into the log (the script error).
  std::string failure(const std::function<void()>& body) {
    // The log grows over the whole test, so its length is noted first and only the part this call
    // added is returned. An error from an earlier call cannot be mistaken for one of this call.
    const std::size_t before = log().size();
    if (call(body).empty()) return "";
    return log().substr(before);
  }
  // The changes are appended to the full set, and the later assignment wins: with "m.current = -1"
  // the reader sees -1, not the 10 of the set. "m.x = nil" in the changes takes a variable away.
  Result fast(const std::string& changes) {
    return read(lua_mult_cal_fast_input, "mult_cal_fast", std::string(kFastSet) + " " + changes);
  }
  Result fast_cur(const std::string& changes) {
    return read(lua_fast_multi_cur, "mult_cal_f_cur", std::string(kFastCurSet) + " " + changes);
  }
  Result torque(const std::string& changes) {
    return read(lua_torq_calc_input, "torq_calc", std::string(kTorqueSet) + " " + changes);
  }

  // Rotation over 90 degrees in 10 steps, 10 A, one current step, a blank current-shape file.
  static constexpr const char* kFastSet =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius1 = 30 m.fc_radius2 = 0 "
      "m.nu_force_pat = 0 m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
      "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 10 m.range_phi = 90 "
      "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
      "m.pocfilename = ''";
  // Differs from kFastSet in two places: m.load_ex_cur stands instead of m.fc_radius2, and the
  // current-shape file has a name that does not exist. This reader replaces such a file with a new
  // one, where "mult_cal_fast" would refuse it.
  static constexpr const char* kFastCurSet =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius1 = 30 m.load_ex_cur = 5 "
      "m.nu_force_pat = 0 m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
      "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 10 m.range_phi = 90 "
      "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
      "m.pocfilename = 'NOSUCH'";
  // Has the two temperatures but none of the current-control and loss variables of the other sets.
  static constexpr const char* kTorqueSet =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.current = 10 m.angl_i_up = 0 m.num_par_wdgs = 1 "
      "m.fc_radius1 = 30 m.fc_radius2 = 0 m.nu_force_pat = 0 m.magn_temp = 60 m.speed = 1000 "
      "m.winding_temp = 80 m.nu_move_steps = 10 m.range_phi = 90 m.phi_start = 0 "
      "m.fc_mult_move_type = 0 m.pocfilename = 'NOSUCH'";
};

// A current of 0 is refused after the frame has published everything: the driver, which
// republishes the machine from the argument record, does not run.
const std::string kBeforeTheDriver = " m.current = 0 ";

// The texts of the frame's checks. A case that passes them goes on to the driver, which may end
// with a message of its own, so a pass is recognised by the absence of these texts and not by the
// status.
constexpr const char* kRefusals[] = {" Number of poles = 0", " current = 0",
                                     " Number of move steps exceeds limits",
                                     " Number of force areas > 3"};

// Compares whole texts, both without padding at the end; a driver message that merely contains one
// of them does not count as a refusal.
bool refused(const std::string& message) {
  for (const char* r : kRefusals)
    if (message == trimmed(r)) return true;
  return false;
}

// Values on both sides of each limit, and cases with two faults at once, whose message shows which
// check comes first.
TEST_F(CalcReaders, TheChecksOfTheFrameInTheirOrder) {
  struct Case {
    const char* reader;
    const char* change;
    const char* message;  // nullptr: passes the checks
  };
  // The number of pole pairs is rounded before it is checked: 0.4 becomes 0 and is refused, 0.5
  // passes. With pole pairs and current both 0 the poles are named, so they are checked first. A
  // negative current gets the text for 0. The limit is 800 steps; "mult_cal_fast" applies it to
  // the magnitude, so -801 is refused, while "mult_cal_f_cur" lets -801 through. The last case
  // shows that linear motion does not need pole pairs.
  const Case cases[] = {
      {"fast", "m.num_pol_pair = 0.4", " Number of poles = 0 "},
      {"fast", "m.num_pol_pair = 0.5", nullptr},
      {"fast", "m.num_pol_pair = 0 m.current = 0", " Number of poles = 0 "},
      {"fast", "m.current = -1", " current = 0 "},
      {"fast", "m.nu_move_steps = 800", nullptr},
      {"fast", "m.nu_move_steps = 801", " Number of move steps exceeds limits "},
      {"fast", "m.nu_move_steps = -801", " Number of move steps exceeds limits "},
      {"f_cur", "m.nu_move_steps = -801", nullptr},
      {"f_cur", "m.nu_move_steps = 801", " Number of move steps exceeds limits "},
      {"fast", "m.nu_force_pat = 4 m.fctype1 = 0 m.fcclose1 = 0 m.fcnumval1 = 0 m.fctype2 = 0 "
               "m.fcclose2 = 0 m.fcnumval2 = 0 m.fctype3 = 0 m.fcclose3 = 0 m.fcnumval3 = 0",
       " Number of force areas > 3 "},
      {"torq", "m.current = 0", " current = 0 "},
      {"torq", "m.nu_move_steps = 801", " Number of move steps exceeds limits "},
      {"torq", "m.move_action = 1 m.two_pole_wi = 20 m.skew_linear = 0 m.line = 1 "
               "m.num_pol_pair = 0 m.range_x = 0 m.range_y = 0",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reader) + ": " + c.change);
    // A recorded number of 0 gives "mult_cal_f_cur" nothing to compare the script's pole pairs
    // with, and it keeps a number published by the previous case from deciding this one.
    machine().num_pol_pair = 0;
    const std::string reader = c.reader;
    const Result r = reader == "fast" ? fast(c.change) : reader == "f_cur" ? fast_cur(c.change)
                                                                           : torque(c.change);
    ASSERT_EQ(r.error, "");
    if (c.message == nullptr) {
      EXPECT_FALSE(refused(r.message)) << r.message;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, trimmed(c.message));
  }
}

// The length argument, not the text, sets the limit: of " Number of poles = 0" the first ten
// characters remain, the leading blank included.
TEST_F(CalcReaders, AMessageBufferOfTenCharactersTakesTheHeadOfTheText) {
  ASSERT_EQ(run(std::string(kFastSet) + " m.num_pol_pair = 0"), "");
  int status = 0;
  std::string message(10, ' ');
  ASSERT_EQ(call([&] { lua_mult_cal_fast_input("mult_cal_fast", status, message, 10); }), "");
  EXPECT_EQ(message, " Number of");
}

TEST_F(CalcReaders, ForceAreaPointsBecomeMetresAndCartesian) {
  // Area 1 is polar (m.fctype1 = 1) with one valid point, radius 50 mm at 90 degrees, which
  // becomes x = 0, y = 0.05 m. Its second point lies beyond the count of 1 and is only divided by
  // 1000, not turned from polar. Area 2 is cartesian, so 120 and 30 become 0.12 and 0.03 m.
  const std::string areas =
      "m.nu_force_pat = 2 m.fctype1 = 1 m.fcclose1 = 0 m.fcnumval1 = 1 m.fctype2 = 0 "
      "m.fcclose2 = 1 m.fcnumval2 = 2 m.fcpx11 = 50 m.fcpy11 = 90 m.fcpx12 = 7 m.fcpy12 = 8 "
      "m.fcpx21 = 120 m.fcpy21 = 30 m.fcpx22 = 40 m.fcpy22 = 10 ";
  ASSERT_EQ(fast(areas).error, "");
  // The cosine of 90 degrees is not exactly 0 in floating point, and a relative comparison with 0
  // would fail on the remainder, hence the absolute tolerance.
  EXPECT_NEAR(area(1).def_x[0], 0.0f, 1e-8f);
  EXPECT_NEAR(area(1).def_y[0], 0.05f, 1e-8f);
  EXPECT_FLOAT_EQ(area(1).def_x[1], 0.007f);  // beyond the point count: both divided
  EXPECT_FLOAT_EQ(area(1).def_y[1], 0.008f);
  EXPECT_FLOAT_EQ(area(2).def_x[0], 0.12f);
  EXPECT_FLOAT_EQ(area(2).def_y[0], 0.03f);
  // The flag takes the value of m.fcclose2 as it is.
  EXPECT_EQ(area(2).open_flag, 1);
  EXPECT_EQ(area(2).def_count, 2);
  EXPECT_EQ(state().calc.move_paths->count, 2);

  // The torque reader converts the given points only; the rest stay as read.
  std::string all_points;
  // Builds "v = v or 0" for all 48 coordinates (3 areas, 8 points, x and y). Points given above
  // keep their values and the others become 0, because "torq_calc" ends the script at any variable
  // that is undefined.
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 8; ++k)
      for (const char* xy : {"x", "y"}) {
        const std::string v = "m.fcp" + std::string(xy) + std::to_string(i) + std::to_string(k);
        all_points += v + " = " + v + " or 0 ";
      }
  // m.nu_force_pat = 1 has to stand last: it overrides the 2 inside areas, so that area 2 now lies
  // beyond the count and its 120 stays in millimetres.
  const Result t =
      torque(areas + all_points + "m.fctype3 = 0 m.fcclose3 = 0 m.fcnumval3 = 0 m.nu_force_pat = 1");
  ASSERT_EQ(t.error, "");
  EXPECT_NEAR(area(1).def_x[0], 0.0f, 1e-8f);
  EXPECT_NEAR(area(1).def_y[0], 0.05f, 1e-8f);
  EXPECT_EQ(area(1).def_x[1], 7.0f);
  EXPECT_EQ(area(1).def_y[1], 8.0f);
  EXPECT_EQ(area(2).def_x[0], 120.0f);  // beyond the count of areas
}

TEST_F(CalcReaders, MissingSoftPointsKeepTheirValuesAndRequiredOnesEndTheScript) {
  // The fourth point is filled in beforehand and is not given by the script, so the values found
  // afterwards show whether the reader touched it.
  area(1).def_x[3] = 0.011f;
  area(1).def_y[3] = 0.012f;
  // Four points are announced but only the x of the first is given: 10 mm becomes 0.01 m. The
  // m.fcpx11 set here stays in the table, which is why the next reader first misses m.fcpy11 and
  // not m.fcpx11.
  ASSERT_EQ(fast("m.nu_force_pat = 1 m.fctype1 = 0 m.fcclose1 = 0 m.fcnumval1 = 4 m.fcpx11 = 10")
                .error,
            "");
  EXPECT_FLOAT_EQ(area(1).def_x[0], 0.01f);
  // A kept value is already in metres and must not be divided again; a second division would leave
  // 0.000011.
  EXPECT_FLOAT_EQ(area(1).def_x[3], 0.011f);
  EXPECT_FLOAT_EQ(area(1).def_y[3], 0.012f);
  // "mult_cal_f_cur" requires every point; "torq_calc" every variable of all three areas.
  EXPECT_NE(fast_cur("m.nu_force_pat = 1 m.fctype1 = 0 m.fcclose1 = 0 m.fcnumval1 = 4").error.find(
                "Parameter \"m.fcpy11\" undefined"),
            std::string::npos);
  // All eight points of area 1 are given, although one is in use. The first variable missing is
  // then that of area 2, which "torq_calc" asks for even with m.nu_force_pat = 1.
  const std::string one_area =
      "m.nu_force_pat = 1 m.fctype1 = 0 m.fcclose1 = 0 m.fcnumval1 = 1 m.fcpx11 = 1 m.fcpy11 = 1 "
      "m.fcpx12 = 0 m.fcpy12 = 0 m.fcpx13 = 0 m.fcpy13 = 0 m.fcpx14 = 0 m.fcpy14 = 0 m.fcpx15 = 0 "
      "m.fcpy15 = 0 m.fcpx16 = 0 m.fcpy16 = 0 m.fcpx17 = 0 m.fcpy17 = 0 m.fcpx18 = 0 m.fcpy18 = 0";
  EXPECT_NE(torque(one_area).error.find("Parameter \"m.fctype2\" undefined"), std::string::npos);
}

TEST_F(CalcReaders, RecordsAreNeverWrittenPastTheirEnds) {
  // The count of 3 is a marker: a refused number of points must not reach the record, where later
  // loops would run past the eight places.
  area(1).def_count = 3;
  const Result a = fast("m.nu_force_pat = 1 m.fctype1 = 0 m.fcclose1 = 0 m.fcnumval1 = 9");
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.message, " Number of points of a force area > 8");
  EXPECT_EQ(area(1).def_count, 3);

  // The same with the move path, which has 15 places: 16 points are refused and the count of 4
  // remains.
  state().calc.fc_path->count = 4;
  const Result p = fast("m.move_action = 1 m.two_pole_wi = 20 m.skew_linear = 0 m.line = 1 "
                        "m.range_x = 10 m.range_y = 0 m.speed_linear = 1 m.fc_mult_move_type = 1 "
                        "m.fc_force_points = 16");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.message, " Number of move-path points > 15");
  EXPECT_EQ(state().calc.fc_path->count, 4);
}

TEST_F(CalcReaders, MovePathPointsOfLinearMotionInMetres) {
  // Marks the second path point, which the script announces (m.fc_force_points = 2) but does not
  // give.
  state().calc.fc_path->x[1] = 0.5f;
  ASSERT_EQ(fast("m.move_action = 1 m.two_pole_wi = 20 m.skew_linear = 2 m.line = 3 "
                 "m.range_x = 10 m.range_y = 4 m.speed_linear = 1.5 m.fc_mult_move_type = 1 "
                 "m.fc_force_points = 2 m.fcpx_mm1 = 100 m.fcpy_mm1 = 20 " + kBeforeTheDriver)
                .error,
            "");
  const calc::FcPathPoints& path = *state().calc.fc_path;
  EXPECT_EQ(path.count, 2);
  EXPECT_EQ(path.control, 1);
  EXPECT_FLOAT_EQ(path.x[0], 0.1f);
  EXPECT_FLOAT_EQ(path.y[0], 0.02f);
  EXPECT_EQ(path.x[1], 0.5f);  // not given: kept
  // The linear values share the fields of the rotation: m.range_x goes to range_phi and m.range_y
  // to phi_start, unconverted, unlike the path points. m.speed_linear and m.skew_linear likewise
  // land in speed and skew_angle.
  EXPECT_EQ(multi().range_phi, 10.0f);
  EXPECT_EQ(multi().phi_start, 4.0f);
  EXPECT_EQ(machine().speed, 1.5f);
  EXPECT_EQ(machine().skew_angle, 2.0f);
  EXPECT_EQ(cells().npols_gen, 20.0f);  // the two-pole width
  EXPECT_EQ(machine().npols_gen, 1);    // not a pole count: left alone
}

TEST_F(CalcReaders, TheFramePublishesTheMachineAndTheMotion) {
  // After the change come the values expected in the machine record, in the order in which the
  // loop checks them.
  struct Case {
    const char* change;
    float speed, fc_radius, fc_radius2;
    float nskew, skew_steps, par_wdgs;
  };
  machine().fc_radius = 0.02f;
  // The defaults and conversions one at a time: a speed of 0 becomes 3000, a first radius of 0
  // keeps the recorded one, and a second radius equal to the first is stored as 0. Skew steps of
  // -3 give nskew 3 while skew_steps keeps the sign, and 0 parallel windings count as 1.
  const Case cases[] = {
      {"m.speed = 0", 3000.0f, 0.03f, 0.0f, 0, 0, 1},
      {"m.fc_radius1 = 0", 1000.0f, 0.02f, 0.0f, 0, 0, 1},
      {"m.fc_radius1 = 40 m.fc_radius2 = 40", 1000.0f, 0.04f, 0.0f, 0, 0, 1},
      {"m.fc_radius2 = 50", 1000.0f, 0.03f, 0.05f, 0, 0, 1},
      {"m.nu_skew_steps = -3", 1000.0f, 0.03f, 0.0f, 3, -3, 1},
      {"m.num_par_wdgs = 0", 1000.0f, 0.03f, 0.0f, 0, 0, 1},
      {"m.num_par_wdgs = 2", 1000.0f, 0.03f, 0.0f, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case overwrites the radius, so it is set again; the case with m.fc_radius1 = 0 must
    // find 0.02 to keep.
    machine().fc_radius = 0.02f;
    ASSERT_EQ(fast(c.change + kBeforeTheDriver).error, "");
    EXPECT_EQ(machine().speed, c.speed);
    EXPECT_FLOAT_EQ(machine().fc_radius, c.fc_radius);
    EXPECT_FLOAT_EQ(machine().fc_radius2, c.fc_radius2);
    EXPECT_EQ(machine().nskew, c.nskew);
    EXPECT_EQ(machine().skew_steps, c.skew_steps);
    EXPECT_EQ(machine().num_par_wdgs, c.par_wdgs);
    // 100 comes from the script and replaces the 80 of SetUp, although the run is refused
    // afterwards for its current.
    EXPECT_EQ(machine().arm_length, 100.0f);
    EXPECT_EQ(machine().num_pol_pair, 2);
    EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveFlag), 1);
    // The motion flag is no word of the moving side: the rotor stays the part that moves.
    EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveOuterRegion), 0);
  }
  // Under linear motion a speed of 0 stays; no move clears the motion flag.
  ASSERT_EQ(fast("m.move_action = 1 m.two_pole_wi = 20 m.skew_linear = 0 m.line = 1 "
                 "m.range_x = 10 m.range_y = 0 m.speed_linear = 0" + kBeforeTheDriver)
                .error,
            "");
  EXPECT_EQ(machine().speed, 0.0f);
  ASSERT_EQ(fast("m.move_action = 2 m.fc_radius1 = 0 m.fc_radius2 = 0 m.frequency = 50" +
                 kBeforeTheDriver)
                .error,
            "");
  // With this move action the speed field takes m.frequency, not the m.speed = 1000 that is still
  // set.
  EXPECT_EQ(machine().speed, 50.0f);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveFlag), 0);
  EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveOuterRegion), 0);
}

TEST_F(CalcReaders, WhatMultCalFastLeavesOptionalAndWhatItNormalises) {
  // These three numbers differ from those of kFastSet as well as of SetUp, so finding them again
  // proves that a missing variable leaves the record alone.
  machine().arm_length = 70.0f;
  machine().num_pol_pair = 3;
  machine().npols_gen = 2;
  ASSERT_EQ(fast("m.arm_length = nil m.num_pol_pair = nil m.npols_gen = nil m.nu_move_steps = 2 "
                 "m.cur_control = -1 m.loss_funct = 1.5 m.loss_fact = 1.4")
                .error,
            "");
  EXPECT_EQ(machine().arm_length, 70.0f);
  EXPECT_EQ(machine().num_pol_pair, 3);
  EXPECT_EQ(machine().npols_gen, 2);
  // Fewer than 8 steps are raised to 8, and so is -2 below. A negative current control becomes 0,
  // a loss function of 1.5 is rounded to 2, and the one loss factor is written to the entries of
  // several curves.
  EXPECT_EQ(cells().nu_move_steps, 8.0f);
  EXPECT_EQ(cells().cur_control, 0.0f);
  EXPECT_EQ(state().model.fe_loss->loss_funct, 2);
  EXPECT_EQ(state().model.mc_key_curves->mck_fillf.at(1), 1.4f);
  EXPECT_EQ(state().model.mc_key_curves->mck_fillf.at(2), 1.4f);
  ASSERT_EQ(fast("m.nu_move_steps = -2").error, "");
  EXPECT_EQ(cells().nu_move_steps, 8.0f);

  // "mult_cal_f_cur" requires them, passes the steps on and bounds the current control.
  EXPECT_NE(fast_cur("m.arm_length = nil").error.find("Parameter \"m.arm_length\" undefined"),
            std::string::npos);
  // The same 2 steps now stay 2. A current control of 6 falls back to 1 here, whereas
  // "mult_cal_fast" takes 6 as constant currents.
  ASSERT_EQ(fast_cur("m.nu_move_steps = 2 m.cur_control = 6").error, "");
  EXPECT_EQ(cells().nu_move_steps, 2.0f);
  EXPECT_EQ(cells().cur_control, 1.0f);
  ASSERT_EQ(fast_cur("m.cur_control = -1").error, "");
  EXPECT_EQ(cells().cur_control, 0.0f);
}

TEST_F(CalcReaders, MultCalFCurComparesThePoleNumbersOfAPolarModel) {
  // pairs and poles are what the machine record holds before the call; published is the number of
  // pole pairs expected there afterwards, which after a refusal is still the old one.
  struct Case {
    int coord, pairs, poles;
    const char* change;
    const char* message;  // nullptr: accepted
    int published;
  };
  // Pole pairs are compared before generated poles. The numbers are printed three characters wide,
  // so 1000 does not fit and appears as ***. A cartesian model is not compared and takes the
  // script's 2 over its recorded 4; a polar model with 0 recorded accepts the 5.
  const Case cases[] = {
      {kCoordPolar, 4, 1, "m.num_pol_pair = 2",
       "Inconsistent number of pole pairs. Expected   4 got   2", 4},
      {kCoordPolar, 2, 3, "m.npols_gen = 1",
       "Inconsistent number of poles generated. Expected   3 got   1", 2},
      {kCoordPolar, 2, 1, "m.num_pol_pair = 1000 m.npols_gen = 1",
       "Inconsistent number of pole pairs. Expected   2 got ***", 2},
      {kCoordCartesian, 4, 1, "m.num_pol_pair = 2", nullptr, 2},
      {kCoordPolar, 0, 0, "m.num_pol_pair = 5", nullptr, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    control().coord_system = c.coord;
    machine().num_pol_pair = c.pairs;
    machine().npols_gen = c.poles;
    // A speed that neither the script nor the default gives: the 3000 found below was therefore
    // written by this call, even where it was refused.
    machine().speed = 7.0f;
    const Result r = fast_cur(std::string(c.change) + " m.speed = 0");
    ASSERT_EQ(r.error, "");
    if (c.message != nullptr) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.message, c.message);
    } else {
      // Asks only that the message does not begin with the comparison's text, since the driver
      // that follows may report something else.
      EXPECT_NE(r.message.rfind("Inconsistent", 0), 0u) << r.message;
    }
    EXPECT_EQ(machine().num_pol_pair, c.published);
    // The motion flag and the speed default come before the comparison.
    EXPECT_EQ(machine().speed, 3000.0f);
    EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveFlag), 1);
    EXPECT_EQ(control().ctrl_word_block.integer(kWordMoveOuterRegion), 0);
  }
}

TEST_F(CalcReaders, TheCurrentShapeFileOfMultCalFast) {
  // A blank name: a new file, written without a word.
  const Result blank = fast("");
  ASSERT_EQ(blank.error, "");
  EXPECT_FALSE(refused(blank.message));
  // The name of the new file is not known here, so the directory is searched for the extension.
  bool written = false;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    written = written || e.path().extension() == ".poc";
  EXPECT_TRUE(written);
  EXPECT_EQ(log().find("poc- file"), std::string::npos) << log();

  // A name that is not there ends the reader.
  const Result missing = fast("m.pocfilename = 'NOSUCH'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.message, " poc- file not found");

  // Constant currents need no file; a current list is looked up after the current-shape file.
  EXPECT_EQ(fast("m.cur_control = 6 m.pocfilename = nil").error, "");
  // The blank m.pocfilename of kFastSet gets past the current-shape file, so the message can only
  // come from the list file.
  const Result list = fast("m.cur_control = 2 m.txtfilename = 'NOLIST'");
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.message, " txt- file not found");
  quelm::test::write_file(file("currents.txt"), "1 2 3\n");
  ASSERT_EQ(fast("m.cur_control = 2 m.txtfilename = 'currents.txt'").error, "");
  // Searched for as a part, because the recorded name may carry a path.
  EXPECT_NE(state().model.templates->txt_file_name.find("currents.txt"), std::string::npos);
}

// The current controls that take a list file (2, and 5, the mode it stands for) look it up
// as the driver reads it; the others do not ask for one.
TEST_F(CalcReaders, TheListFileIsLookedUpForTheControlsOfTheDriversRule) {
  struct Case {
    const char* control;
    bool looked_up;
  };
  for (const Case& c : {Case{"2", true}, Case{"5", true}, Case{"1", false}, Case{"3", false},
                        Case{"6", false}}) {
    SCOPED_TRACE(c.control);
    const Result r = fast(std::string("m.cur_control = ") + c.control +
                          " m.txtfilename = 'NOLIST'");
    // An equality of two truth values, so it fails both when a needed list is not looked up and
    // when one is asked for without need.
    EXPECT_EQ(r.message == " txt- file not found", c.looked_up) << r.message;
  }
}

TEST_F(CalcReaders, AMissingNamedFileIsReplacedByANewOneAndLogged) {
  const Result r = fast_cur("");
  ASSERT_EQ(r.error, "");
  EXPECT_NE(log().find("poc- file not found, poc file created: NOSUCH"), std::string::npos)
      << log();
  EXPECT_NE(r.message, " poc- file not found");
}

TEST_F(CalcReaders, TheTorqueReaderFollowsTheCoordinateSystem) {
  // The coordinate system decides, not m.move_action: the linear variables are set to nil below,
  // and an attempt to read them would end the script.
  control().coord_system = kCoordPolar;
  // A polar model reads the rotation's variables whatever the move action.
  const Result polar = torque("m.move_action = 1 m.two_pole_wi = 20 m.skew_linear = 0 m.line = 1 "
                              "m.range_phi = 45 m.phi_start = 5 m.speed = 0 m.range_x = nil "
                              "m.range_y = nil m.speed_linear = nil" + kBeforeTheDriver);
  ASSERT_EQ(polar.error, "");
  EXPECT_EQ(multi().range_phi, 45.0f);
  EXPECT_EQ(multi().phi_start, 5.0f);
  EXPECT_EQ(machine().speed, 0.0f);  // the 3000 default is for rotation only

  ASSERT_EQ(torque("m.nu_move_steps = -5 m.arm_length = 0.5 m.magn_temp = 75 m.winding_temp = 90" +
                   kBeforeTheDriver)
                .error,
            "");
  // As with "mult_cal_fast", -5 steps become 8.
  EXPECT_EQ(cells().nu_move_steps, 8.0f);
  EXPECT_EQ(machine().arm_length, 0.5f);
  EXPECT_EQ(control().ctrl_word_block.real(kWordMagnTemp), 75.0f);
  EXPECT_EQ(state().model.cu_loss->temp_in_use, 90.0f);
  EXPECT_EQ(machine().peak_current, 0.0f);

  // The run is recorded in slot 8 before the driver.
  ASSERT_EQ(torque("").error, "");
  // The peak current comes from m.current: 10 in the plain set, 0 in the refused run above.
  EXPECT_EQ(machine().peak_current, 10.0f);
  EXPECT_EQ(control().model_part_idx, 8);
  const model::CadParamHistory& h = *state().model.cad_history;
  // Slots are counted from 1, so slot 8 is index 7. Slot 5, index 4, must stay empty.
  EXPECT_EQ(h.slots[7].name, "torq_calc");
  EXPECT_EQ(h.slots[7].group, 11);
  EXPECT_EQ(h.slots[7].entry, 5);
  EXPECT_EQ(h.slots[4].group, 0);

  // A cartesian model moves linearly and takes its movement period from the two-pole width.
  control().coord_system = kCoordCartesian;
  // The width of 24 and the range of 12 are passed on as given, without conversion to metres.
  ASSERT_EQ(torque("m.move_action = 1 m.two_pole_wi = 24 m.skew_linear = 0 m.line = 1 "
                   "m.range_x = 12 m.range_y = 0 m.speed_linear = 2" + kBeforeTheDriver)
                .error,
            "");
  EXPECT_EQ(machine().move_period, 24.0f);
  EXPECT_EQ(machine().speed, 2.0f);
  EXPECT_EQ(multi().range_phi, 12.0f);
}

TEST_F(CalcReaders, TheSalientPoleRotorTakesItsNumbersAndNames) {
  std::string script;
  const char* keys[] = {
      "UN", "F1", "P", "N1", "ZN1R", "WEITE1", "AZWEIG", "DA1", "DI1", "LA1", "DELTAG", "BS1",
      "BN1", "BN1S", "HS1", "HK1", "HO1", "HCUO1", "HZW1", "HCUU1", "HKR1", "WE2P", "HW2", "HJ2",
      "LJL", "BDELTA", "DELTA", "BPKO", "BPKU", "HPK", "LPK", "HSCH", "LSCH", "SINUS", "ALPHA",
      "BS3", "BN3", "BN3S", "HS3", "H13", "H23", "H33", "N3", "IE0", "XN", "LI", "IE_KS",
      "XDS_g_XDSS_g", "XQSS_g", "XDS_ug_XDSS_ug", "XQSS_ug", "LIN_MODE", "BW2", "SCHW_H",
      "SCHW_B", "COEFF_S", "COEFF_R", "COEFF_D", "R_RDG", "H_SCHR", "AL_SCHR", "AL_D", "DELTA_R",
      "R_AUS", "LEER_Anz", "KS_Anz", "FIELD_L", "COL_GRAD_01", "COL_GRAD_02", "COL_GRAD_03",
      "COL_GRAD_04", "COL_GRAD_05", "COL_GRAD_06", "COL_GRAD_07", "COL_GRAD_08", "COL_GRAD_09",
      "COL_GRAD_10", "COL_GRAD_11", "COL_GRAD_12"};
  // Each key gets its position in the list as its value, so a number found in a record tells which
  // variable it came from: UN is 1, N3 is 43, IE0 is 44 and COL_GRAD_12 is 79.
  int k = 1;
  for (const char* key : keys) script += std::string(key) + " = " + std::to_string(k++) + " ";
  // Comes after the numbered assignments, so DELTAG is 0.1 and no longer 11. ALPHAX is not in the
  // list and gets its own value.
  script += "ALPHAX = 50 DELTAG = 0.1 SP_DATEI_EIN = 'rotor.ein' SP_DATEI_LEDRO = 'rotor.led' "
            "MAG_SZMAG = 'a' MAG_SJMAG = 'b' MAG_LZMAG = 'c' MAG_LPKMAG = 'd' MAG_LJMAG = 'e' "
            "MAG_WELLE = 'f'";
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  // A leftover in one of the places without a number; the reader has to clear it to 0.
  sp.sp_ein_values[45] = 9.0;
  ASSERT_EQ(run(script), "");
  int status = 0;
  std::string message(60, ' ');
  ASSERT_EQ(call([&] { lua_sp_rotor_input(status, message, 60); }), "");
  EXPECT_EQ(sp.sp_ein_values[0], 1.0);
  EXPECT_EQ(sp.sp_ein_values[1], 0.0);       // no variable
  // Index 1 has no variable, so from F1 to N3 the index equals the value.
  EXPECT_EQ(sp.sp_ein_values[2], 2.0);       // F1
  EXPECT_EQ(sp.sp_ein_values[43], 43.0);     // N3
  EXPECT_EQ(sp.sp_ein_values[45], 0.0);      // the places of the curve names
  EXPECT_EQ(sp.sp_ein_values[49], 50.0);     // ALPHAX
  // 0.1 has no exact binary form, so the detour through single precision shows: the stored number
  // equals 0.1f widened to double, not the double 0.1.
  EXPECT_EQ(sp.sp_ein_values[11], static_cast<double>(0.1f));  // through single precision
  EXPECT_EQ(sp.sp_fem_values[0], 44.0);      // IE0
  EXPECT_EQ(sp.sp_fem_values[3], 47.0);
  EXPECT_EQ(sp.sp_extra_values[0], 48.0);
  EXPECT_EQ(sp.sp_extra_values[31], 79.0);
  EXPECT_EQ(sp.sp_ein_file, "rotor.ein");
  EXPECT_EQ(sp.sp_fem_file, "rotor.led");
  EXPECT_EQ(sp.sp_curve_names[0], "a");
  EXPECT_EQ(sp.sp_curve_names[5], "f");
  // The generator's checks end the run with their own message; the values stay as read.
  EXPECT_NE(status, 0);
  EXPECT_EQ(trimmed(message), "E16: The inner diameter .GE. the outer diameter!");

  // Once a salient-pole model has been built, the values go into the re-read set.
  sp.sp_model_built = 1;
  // Only two variables change; the others still hold their values from the first script, which is
  // why the last number of the re-read set is 79 again.
  ASSERT_EQ(run("UN = 6300 MAG_SZMAG = 'g'"), "");
  ASSERT_EQ(call([&] { lua_sp_rotor_input(status, message, 60); }), "");
  EXPECT_EQ(sp.sp_ein_values[0], 1.0);
  EXPECT_EQ(sp.sp_new_ein_values[0], 6300.0);
  EXPECT_EQ(sp.sp_new_extra_values[31], 79.0);
  EXPECT_EQ(sp.sp_curve_names[0], "a");
  EXPECT_EQ(sp.sp_new_curve_names[0], "g");
  // Back to the first set of values, which the last part of the test examines.
  sp.sp_model_built = 0;

  // A missing number leaves the record as it was.
  sp.sp_ein_values[0] = -1.0;
  // UN is valid and read early, while the missing COL_GRAD_12 is the last of the numbered keys.
  // The -1 that remains shows that nothing is written to the record before all the numbers have
  // been read.
  ASSERT_EQ(run("UN = 99 COL_GRAD_12 = nil"), "");
  EXPECT_NE(failure([&] { lua_sp_rotor_input(status, message, 60); }).find("COL_GRAD_12"),
            std::string::npos);
  EXPECT_EQ(sp.sp_ein_values[0], -1.0);
}

}  // namespace calc_readers_test
}  // namespace quelm::qsl::test
