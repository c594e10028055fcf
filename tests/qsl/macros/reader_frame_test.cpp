// The template reader frame: curve files, counts, the air-gap delta angle and the checks of the
// stator readers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models_fixture.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl::test {
namespace reader_frame_test {

using ReaderFrame = PreModelsFixture;

// Argument frame for calling a reader function directly. The call member is bound to the frame's
// own arrays, numbers and message, so what a reader stores through f.call is read back from f.par,
// f.ipar, f.status and the rest. The members it binds have to be declared before it, and a copied
// frame would still write into the original. Unlike ReaderArgs, the message starts empty instead
// of as 80 blanks.
struct Frame {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0, status = 0;
  std::string message;
  ReaderCall call{par, gpar, ipar, group, entry, status, message, 80};
};

TEST_F(ReaderFrame, CurveFilesFoundMissingOrNone) {
  // Puts the curve under the test's own files, where the two "found" cases look it up by its bare
  // name; NOSUCH is never written.
  quelm::test::write_file(file("M330.MC"), quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  struct Case {
    const char* what;
    const char* name;
    int nonlin_before;
    float num_nonl_it;
    bool found;
    int maxit;  // after the lookup (77 before)
    const char* message;
  };
  // A missing curve sets maxit to 1 only while no nonlinear curve has been seen (flag 0); with the
  // flag at 1 the 77 stays. A found curve takes num_nonl_it rounded, not truncated: 2.5 gives 3.
  // The name "dummy", here with trailing blanks, asks for no curve and leaves both maxit and the
  // message alone.
  const Case cases[] = {
      {"none", "dummy      ", 0, 300.0f, false, 77, ""},
      {"missing, no curve yet", "NOSUCH", 0, 300.0f, false, 1, "mc-file not found"},
      {"missing after a curve", "NOSUCH", 1, 300.0f, false, 77, "mc-file not found"},
      {"found", "M330", 0, 300.0f, true, 300, ""},
      {"found, rounded", "M330", 0, 2.5f, true, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh in every case, because a found curve leaves the flag at 1 and the lookup may
    // overwrite maxit, which would carry over into the next row.
    control().nonlin_flag = c.nonlin_before;
    state().calc.solver->maxit = 77;
    state().calc.fe_contr->num_nonl_it = c.num_nonl_it;
    Frame f;
    // A value the lookup would not produce by itself, so that the 0 expected for a missing curve
    // proves that status was written.
    f.status = 5;
    std::int32_t key = -1;
    bool found = false;
    ASSERT_EQ(call([&] { found = lookup_curve_file(c.name, key, f.call); }), "");
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(key > 0, c.found);
    EXPECT_EQ(state().calc.solver->maxit, c.maxit);
    EXPECT_EQ(trimmed(f.message), c.message);
    // Picks out the missing curves: "none" is not found either, but has no message, and its status
    // is left unchecked.
    if (!c.found && c.message[0] != '\0') {
      EXPECT_EQ(f.status, 0);
    }
    if (c.found) {
      EXPECT_EQ(control().nonlin_flag, 1);
    }
  }
  // The log gathers the output of all cases, so this one search is met by either of the two NOSUCH
  // rows.
  EXPECT_NE(log().find("WARNING: mc-file not found: NOSUCH"), std::string::npos) << log();
}

TEST_F(ReaderFrame, CountsAreTruncatedIntoTheirCellAndTheFrame) {
  ASSERT_EQ(run("m.tot_num_sl = 24.9 m.zeroangl = 7.5"), "");
  // Cells are counted from 1: Ipar 1 is ipar[0] and Gpar 3 is gpar[2]. With Place::None the value
  // goes to no array and is reached only by its name in the returned values. m.rlength is not set
  // by the script, so of() gives the default of 100 while has() still tells that the script gave
  // nothing.
  constexpr VarRead kReads[] = {{"m.tot_num_sl", ReadKind::Integer, Place::Ipar, 1},
                                {"m.zeroangl", ReadKind::Real, Place::Gpar, 3},
                                {"m.rlength", ReadKind::Real, Place::None, 0, true, 100.0f, true}};
  Frame f;
  ReadValues v;
  ASSERT_EQ(call([&] { v = read_variables(kReads, f.call); }), "");
  EXPECT_EQ(f.ipar[0], 24);
  EXPECT_EQ(state().model.tpl_params->tot_num_sl, 24);
  EXPECT_EQ(f.gpar[2], 7.5f);
  EXPECT_EQ(v.of("m.rlength"), 100.0f);
  EXPECT_FALSE(v.has("m.rlength"));
}

TEST(AirgapDeltaAngle, StepsTowardsAThirdOfTheAirGapWithinTwiceTheStep) {
  struct Case {
    float d, inside, airgap, degrees;
  };
  // The step grows by 0.1 degrees until its arc, angle in radians times inside, reaches a third of
  // the air gap. For a gap of 6 the goal is 2, passed at 1.2 degrees. For a gap of 30 the goal is
  // 10, but 2 degrees give only 3.49, so twice the step asked ends the search.
  const Case cases[] = {
      {1.0f, 100.0f, 6.0f, 1.2f},   // 1.745 < 2, 1.92 < 2, 2.094: stop
      {1.0f, 100.0f, 30.0f, 2.0f},  // the cap
      {0.0f, 100.0f, 6.0f, 0.0f},   // no step asked
      {1.0f, 0.0f, 6.0f, 1.0f},     // a bore of 0 is not stepped (refused later)
      {1.0f, -5.0f, 6.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.airgap);
    // The step goes in as degrees and comes back in radians.
    EXPECT_NEAR(airgap_delta_angle(c.d, c.inside, c.airgap) * 180.0 / 3.14159265, c.degrees, 1e-4);
  }
}

TEST_F(ReaderFrame, StatorChecksRefuseWithTheirTexts) {
  struct Case {
    const char* name;
    const char* set;
    const char* change;
    const char* message;
  };
  // The bounds are inclusive: diameters of 200 and 120 mm leave (200 - 120) / 2 = 40 mm, and a
  // slot of exactly 40 is refused. A slot count of 0.9 is truncated to 0 and refused as such.
  const Case cases[] = {
      {"STATOR_3", kStator3Set, "m.slot_height = 0", " height slot  = 0 "},
      {"STATOR_3", kStator3Set, "m.slot_height = 40", " height slot greater ABS(RA - RI)/2 "},
      {"STA/ROT_3", kStator3Set, "m.wedge_width1 = 0 m.wedge_width2 = 0",
       "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0"},
      {"STATOR_3", kStator3Set, "m.inside_diam = 0 m.slot_height = 10", "RA = 0, RI = 0"},
      {"STATOR_3", kStator3Set, "m.tot_num_sl = 0.9", " tot_num_sl= 0,  num_sl_gen = 0"},
      {"STATOR_4", kStator4Set, "m.slot_height = -1", " height slot  = 0 "},
      {"STATOR_4", kStator4Set, "m.slot_height = 40", " height slot greater ABS(RA - RI)/2 "},
      {"STATOR_4", kStator4Set, "m.wedge_width1 = 0 m.wedge_width2 = 0 m.wedge_width3 = 0 m.slot_r1 = 0",
       "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0"},
      {"STATOR_4", kStator4Set, "m.num_sl_gen = 0", " tot_num_sl= 0,  num_sl_gen = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.change);
    // The change follows the full set, so its assignments override the earlier ones.
    ASSERT_EQ(run(std::string(c.set) + " " + c.change), "");
    const std::string error = pre_models(c.name);
    // trimmed() cuts trailing blanks only; a leading blank in the table's text must appear in the
    // log as well.
    EXPECT_NE(error.find("pre_models(), " + std::string(trimmed(c.message))), std::string::npos)
        << error;
    // The model is not renewed between cases, so node chains left by one refusal would also fail
    // the cases after it.
    EXPECT_EQ(model::get_numnc(), 0);
  }
}

TEST_F(ReaderFrame, TheDeltaAngleAndAirGapOrderStayAfterARefusal) {
  // A slot height of 0 forces the refusal, yet the step (1 degree widened to 1.2, as in the first
  // row of the delta-angle cases) and the order 2 are already stored by then.
  ASSERT_EQ(run(std::string(kStator4Set) +
                " m.delta_angle_ndchn = 1 m.inside_diam = 100 m.airgap = 6 m.el_order_ag = 2 "
                "m.slot_height = 0"),
            "");
  EXPECT_NE(pre_models("STATOR_4").find(" height slot  = 0"), std::string::npos);
  EXPECT_NEAR(model::ndchn_state().tpl.airgap_angle_step, 1.2 * 3.14159265 / 180.0, 1e-6);
  EXPECT_EQ(state().calc.fe_contr->el_order_ag, 2.0f);
}


// The band in front of the bore (radius 60 mm) is meshed in the air-gap order of the FE control
// data, which STATOR_4 reads from m.el_order_ag, whether it is laid in every pitch (36 slots)
// or once after the copies (12 slots); the band used to be first order always.
TEST_F(ReaderFrame, TheAirGapBandIsMeshedInTheAirGapOrder) {
  struct Case {
    const char* slots;
    int order;
  };
  const Case cases[] = {{"m.tot_num_sl = 36 m.num_sl_gen = 9", 2},
                        {"m.tot_num_sl = 12 m.num_sl_gen = 3", 2},
                        {"m.tot_num_sl = 12 m.num_sl_gen = 3", 1}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slots) + ", order " + std::to_string(c.order));
    if (!first) {
      ASSERT_EQ(run("close_model() new_model_force('t', 'band order')"), "") << log();
    }
    first = false;
    // Asks first order for the general mesh, so that second-order elements can come only from the
    // air-gap setting.
    control().mesh_order_setting = 1;
    ASSERT_EQ(run(std::string(kStator4Set) + " " + c.slots +
                  " m.el_order_ag = " + std::to_string(c.order)),
              "");
    ASSERT_EQ(pre_models("STATOR_4"), "");
    const model::EleTable& t = model::db().ele_table;
    int band = 0, second = 0, stator_second = 0;
    for (int key = 1; key <= t.hwm; ++key) {
      if (!t.in_use(key)) continue;
      int type = 0;
      float cx = 0.0f, cy = 0.0f;
      model::get_ele_centre(key, type, cx, cy);
      // Coordinates are in metres. The limit lies 0.1 mm inside the 60 mm bore, which keeps stator
      // elements with a straight edge across the bore arc out of the band count.
      if (std::hypot(cx, cy) >= 0.0599f) {
        if (type > 2) ++stator_second;
        continue;
      }
      ++band;
      if (type > 2) ++second;
    }
    // Guards the next check, which an empty band would pass with 0 equal to 0.
    EXPECT_GT(band, 20);
    EXPECT_EQ(second, c.order == 2 ? band : 0);
    EXPECT_EQ(stator_second, 0);
  }
}

// m.delta_angle_ndchn is the step of the air-gap nodes of STATOR_3 and STATOR_4, finer or
// coarser than the step the template derives from the band (0.5 degrees here): the bore of 90
// degrees carries a node about every step. A coarser step was dropped for the template's own.
TEST_F(ReaderFrame, TheAirGapNodesTakeTheAngleStepAsked) {
  struct Case {
    const char* name;
    const char* set;
    double degrees;
  };
  bool first = true;
  for (const Case& c : {Case{"STATOR_3", kStator3Set, 0.3}, Case{"STATOR_3", kStator3Set, 0.7},
                        Case{"STATOR_4", kStator4Set, 0.3}, Case{"STATOR_4", kStator4Set, 0.7}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.degrees));
    if (!first) {
      ASSERT_EQ(run("close_model() new_model_force('t', 'air-gap step')"), "") << log();
    }
    first = false;
    ASSERT_EQ(run(std::string(c.set) + " m.delta_angle_ndchn = " + std::to_string(c.degrees)),
              "");
    ASSERT_EQ(pre_models(c.name), "");
    // The step is kept as asked: even 0.3 degrees times 120 gives 0.63, already beyond a third of
    // the 1 mm or 0.5 mm gap, so the widening rule has nothing to add.
    EXPECT_NEAR(model::ndchn_state().tpl.airgap_angle_step, c.degrees * 3.14159265 / 180.0, 1e-6);
    const model::NodTable& t = model::db().nod_table;
    // Nodes within a micrometre of the 60 mm circle. Nine of 36 slots span 90 degrees, so 0.3
    // degrees expects 300 nodes and 0.7 about 129, each within 3 percent; the template's own 0.5
    // would give about 180 and fail both.
    int bore = 0;
    for (int key = 1; key <= t.hwm; ++key)
      if (t.in_use(key) &&
          std::fabs(std::hypot(t.x[static_cast<std::size_t>(key)],
                               t.y[static_cast<std::size_t>(key)]) - 0.06) < 1e-6)
        ++bore;
    // The slot openings add their corners; a pitch holds a whole number of steps.
    EXPECT_NEAR(bore, 90.0 / c.degrees, 0.03 * 90.0 / c.degrees);
  }
}

}  // namespace reader_frame_test
}  // namespace quelm::qsl::test
