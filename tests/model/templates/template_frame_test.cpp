#include "model/templates/template_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/rotor_fc_fixture.h"
#include "model/templates/rotor_sr_asyn_template.h"
#include "model/templates/rotor_sr_template.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace template_frame_test {

using rotor_fc_fixture::FcModel;
using rotor_fc_fixture::FcRotor;

// The rotor outside the air gap that completes the machine of the default FcRotor.
FcRotor outer_rotor() {
  FcRotor r;
  r.set(1, 90.0f);
  return r;
}

// The element counts of a summary line: "Elements Model" and "Elements Total".
int model_count(const std::string& line) { return std::stoi(line.substr(50, 7)); }
int total_count(const std::string& line) { return std::stoi(line.substr(73, 6)); }

TEST(TemplateFrameSummary, LineHasTheFixedEightyCharacterLayout) {
  const std::string line = tpl_summary_line("0.5000 ", 1020, 21500);
  EXPECT_EQ(line,
            " Airgap mesh width: 0.5000 [Degr] Elements Model:   1020  Elements Total: 21500 ");
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(model_count(line), 1020);
  EXPECT_EQ(total_count(line), 21500);
}

// A step field of 7 characters moves the counts one column on; the totals end in column 80.
TEST(TemplateFrameSummary, AWiderStepFieldKeepsTheLineAtEightyCharacters) {
  const std::string line = tpl_summary_line("0.2500", 1020, 121500, 7);
  EXPECT_EQ(line,
            " Airgap mesh width: 0.2500  [Degr] Elements Model:   1020 Elements Total: 121500");
  EXPECT_EQ(line.size(), 80u);
}

// A run writes that line through the message row, after clearing it.
TEST_F(FcModel, RunWritesTheSummaryOfItsElements) {
  FcRotor r;
  r.run();
  ASSERT_EQ(log->summaries.size(), 1u);
  EXPECT_EQ(summary(), tpl_summary_line("0.5000", get_numel(), get_numel()));
}

// The second part, on the other side of the air gap, takes the first part's angular node
// step, so both sides show the same air-gap mesh width; its air-gap radius is fitted to the
// first part's bore (1.5 template air gaps away).
TEST_F(FcModel, SecondPartTakesTheAirgapStepOfTheFirst) {
  FcRotor inner;
  inner.run();
  const float step = ndchn_state().tpl.airgap_angle_step;
  const std::string first = summary();
  const int first_elements = get_numel();
  FcRotor outer = outer_rotor();
  outer.set(15, 3.0f);  // a coarser own air gap would give a coarser step on an empty model
  outer.run();
  ASSERT_EQ(outer.ierr, 0);
  ASSERT_EQ(log->summaries.size(), 2u);
  EXPECT_EQ(summary().substr(0, 26), first.substr(0, 26));
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_EQ(model_count(summary()), get_numel() - first_elements);
  EXPECT_EQ(total_count(summary()), get_numel());
  EXPECT_NEAR(ndchn_state().tpl.tpl_radii[0], 0.050f + 1.5f * 0.001f, 1e-7f);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 3);
  EXPECT_GT(ndchn_state().tpl.stator_rotor_present[1], 0);
}

// A script that runs a template again on a complete machine starts from an empty model.
TEST_F(FcModel, ScriptRunOnACompleteMachineStartsAfresh) {
  FcRotor inner;
  inner.run();
  FcRotor outer = outer_rotor();
  outer.run();
  control().batch_mode = 1;
  FcRotor again;
  again.run();
  ASSERT_EQ(again.ierr, 0);
  EXPECT_EQ(model_count(summary()), total_count(summary()));
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 0);
}

// The counts: the generated count never exceeds the total; an odd generated count asks for
// negative periodic sides (3), an even one for positive (4); pole pairs by integer division.
TEST_F(FcModel, CountsAreClampedAndGiveThePeriodKind) {
  struct Case {
    int total, generated, used, period, pairs;
  };
  const Case cases[] = {{8, 12, 8, 4, 4}, {7, 3, 3, 3, 3}, {8, 2, 2, 4, 4}, {7, 9, 7, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total * 100 + c.generated);
    fresh();
    control().ndchn_with_nodes = 0;
    FcRotor r;
    r.poles(c.total, c.generated);
    r.run();
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.ipar[1], c.used);
    EXPECT_EQ(state().base.machine->npols_gen, c.used);
    EXPECT_EQ(state().base.machine->num_pol_pair, c.pairs);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[2], c.total);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[3], c.used);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.period);
  }
}

// An air gap of 0 builds with 1 mm; the model's air gap stays unset.
TEST_F(FcModel, ZeroAirgapTakesOneMillimetre) {
  FcRotor r;
  r.set(15, 0.0f);
  r.run();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_FLOAT_EQ(state().model.tpl_params->airgap, 0.001f);
  EXPECT_EQ(ndchn_state().tpl.airgap_height_ref, 0.0f);
  EXPECT_GT(get_numel(), 0);
}

// Contour mode lays the chains of all copies but builds no mesh, subregion, material or
// summary.
TEST_F(FcModel, ContourModeLaysChainsOnly) {
  control().ndchn_with_nodes = 0;
  FcRotor r;
  r.poles(8, 3);
  r.run();
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_TRUE(log->summaries.empty());
  EXPECT_TRUE(texts.empty());
  int subregions = 0;
  for (int k = 1; k <= db().sr_table.hwm; ++k) subregions += db().sr_table.in_use(k) ? 1 : 0;
  EXPECT_EQ(subregions, 0);
}

// Every refusal or failure sets ierr 1, says why and leaves the model, the template words and
// the history as they were before the call (here: with the inner rotor built).
TEST_F(FcModel, RefusalsAndFailuresLeaveTheModelAsBefore) {
  struct Case {
    const char* name;
    int index;
    float value;
    int total, generated;
  };
  const Case cases[] = {
      {"no poles on the circle", 0, 0.0f, 0, 1},
      {"no poles to generate", 0, 0.0f, 8, 0},
      {"no rotor radius", 3, 0.0f, 8, 1},
      {"pole surface radius too small", 11, 1.0f, 8, 1},
      {"magnet wider than the pitch (mesh fails)", 8, 60.0f, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    FcRotor inner;
    inner.run();
    ASSERT_EQ(inner.ierr, 0);
    const test::ModelPrint before = test::model_print();
    const TplGeomState words = ndchn_state().tpl;
    const CadParamHistory history = *state().model.cad_history;
    const int summaries = static_cast<int>(log->summaries.size());
    texts.clear();
    FcRotor r = outer_rotor();
    if (c.index != 0) r.set(c.index, c.value);
    r.poles(c.total, c.generated);
    r.run();
    EXPECT_EQ(r.ierr, 1);
    EXPECT_FALSE(texts.empty());
    EXPECT_TRUE(test::model_print() == before);
    EXPECT_TRUE(ndchn_state().tpl == words);
    EXPECT_TRUE(*state().model.cad_history == history);
    EXPECT_EQ(static_cast<int>(log->summaries.size()), summaries);
  }
}


// A plain ring sector between 20 and 30 mm laid whole (no mirror), par[0] nodes on each arc;
// with an element budget its coarsening thins the arcs by a third at a time.
struct RingSectorTemplate {
  TplSpec spec;
  TplHooks hooks;
  int coarsened = 0;
  RingSectorTemplate() {
    spec.group = 3;
    spec.entry = 12;
    hooks.intake = [](const TplPar&) { return TplIntake{0.02, 0.03, 0.001}; };
    hooks.layout = [](const TplPar& par, const TplFrameContext& ctx) {
      const double hp = ctx.half_pitch, pi2 = std::numbers::pi / 2.0;
      auto at = [](double r, double a) { return TplPoint{r * std::cos(a), r * std::sin(a)}; };
      const int n = static_cast<int>(par[0]);
      TplSector t;
      t.mirror = false;
      const TplPoint c1 = at(0.02, pi2 - hp), c2 = at(0.03, pi2 - hp);
      const TplPoint c3 = at(0.03, pi2 + hp), c4 = at(0.02, pi2 + hp);
      t.chains = {{TplChainKind::arc_origin, c1, c4, n, 0.0, {}, 0.0, {}},
                  {TplChainKind::arc_origin, c2, c3, n, 0.0, {}, 0.0, {}},
                  {TplChainKind::line, c1, c2, n / 2 + 1, 0.0, {}, 0.0, {}},
                  {TplChainKind::line, c4, c3, n / 2 + 1, 0.0, {}, 0.0, {}}};
      t.areas = {{{0.0, 0.025}, true, "Iron", 1, true, "", {true, 4, -1, 1000.0}}};
      t.bcond_line = {c4, c1};
      t.corners = {c1, c2, c3, c4};
      return t;
    };
    hooks.coarsen = [this](TplPar& par) {
      ++coarsened;
      par[0] = std::floor(par[0] * 2.0f / 3.0f);
      return par[0] >= 3.0f;
    };
  }
  int run(TplPar& par, int budget) {
    spec.element_budget = budget;
    TplGpar gpar{8.0f, 2.0f, 90.0f};
    TplIpar ipar{8, 2};
    int ierr = 0;
    run_template_frame(spec, hooks, par, gpar, ipar, ierr);
    return ierr;
  }
};

// Over its element budget a template is rebuilt from the model as it was, coarser each time,
// until it fits; the coarser node distance is written back.
TEST_F(FcModel, ElementBudgetRebuildsCoarserUntilItFits) {
  RingSectorTemplate fine;
  TplPar par{30.0f};
  ASSERT_EQ(fine.run(par, 0), 0);
  const int unlimited = get_numel();
  fresh();
  RingSectorTemplate limited;
  TplPar par2{30.0f};
  ASSERT_EQ(limited.run(par2, unlimited / 3), 0);
  EXPECT_GT(limited.coarsened, 0);
  EXPECT_LT(par2[0], 30.0f);
  EXPECT_LE(get_numel(), unlimited / 3);
  const test::MeshCheck m = test::check_whole_mesh();
  EXPECT_EQ(m.inverted, 0);
  EXPECT_EQ(m.open_inside, 0);
  EXPECT_EQ(log->summaries.size(), 1u);  // only the run that was kept reports
}

// A coarsening hook that is told the count sees what the rejected attempt would have built with
// all its copies, and is used instead of the plain one; when it gives up, the part is kept.
TEST_F(FcModel, ACoarseningHookIsToldTheElementsOfTheWholePart) {
  RingSectorTemplate fine;
  TplPar par{30.0f};
  ASSERT_EQ(fine.run(par, 0), 0);
  const long whole = get_numel();  // both pitches
  fresh();
  RingSectorTemplate told;
  std::vector<long> seen;
  told.hooks.coarsen_for = [&seen](TplPar&, long elements) {
    seen.push_back(elements);
    return false;
  };
  TplPar par2{30.0f};
  ASSERT_EQ(told.run(par2, static_cast<int>(whole) - 1), 0);
  EXPECT_EQ(seen, std::vector<long>{whole});
  EXPECT_EQ(told.coarsened, 0);
  EXPECT_EQ(get_numel(), whole);
  EXPECT_EQ(par2[0], 30.0f);
}

// A stage that meshes a region too large for the element table and keeps no status (as an
// air-gap band laid after the copies): the pass has not built the part. A template that cannot
// mesh coarser fails, names the table and leaves the model as it was; one that can is rebuilt
// coarser, as over its budget, and kept once it fits.
TEST_F(FcModel, AMeshThatRunsTheElementTableFullIsTheTemplatesFailure) {
  struct Case {
    const char* name;
    bool coarsens;
    int ierr;
    int coarsened;
  };
  const Case cases[] = {
      {"cannot mesh coarser: refused", false, 1, 0},
      {"meshes coarser: rebuilt until it fits", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // A meshed part away from the ring, which a failed build leaves as it is.
    test::square_chains(-0.2f, -0.2f, 0.02f, 5);
    ASSERT_EQ(mesh_se_at_point(-0.19f, -0.19f).code, 0);
    const test::ModelPrint before = test::model_print();
    const int summaries = static_cast<int>(log->summaries.size());
    texts.clear();
    RingSectorTemplate t;
    if (!c.coarsens) t.hooks.coarsen = nullptr;
    TplPar par{30.0f};
    // The band: a square outside the part, 270 nodes a side (72361 elements) at the finest
    // node distance, 10 once coarser.
    t.hooks.result_words = [&par](const TplMagnetResult&, const TplFrameContext&) {
      test::square_chains(0.2f, 0.2f, 0.05f, par[0] >= 30.0f ? 270 : 10);
      (void)mesh_se_at_point(0.225f, 0.225f);
    };
    EXPECT_EQ(t.run(par, 0), c.ierr);
    EXPECT_EQ(t.coarsened, c.coarsened);
    EXPECT_LE(get_numel(), kMaxElements);
    if (c.ierr != 0) {
      EXPECT_TRUE(test::model_print() == before);
      EXPECT_EQ(static_cast<int>(log->summaries.size()), summaries);
      ASSERT_FALSE(texts.empty());
      EXPECT_TRUE(texts.back().starts_with("Model limit reached: elements (70000 at most, "))
          << texts.back();
    } else {
      EXPECT_EQ(par[0], 20.0f);
      EXPECT_EQ(static_cast<int>(log->summaries.size()), summaries + 1);
    }
  }
}

// A sector whose chains the node or node-chain table has no room for (a model that holds all
// but 20 of the records the table can) is the template's refusal, named by the table, with the
// model as it was at the call and nothing meshed or rebuilt coarser. The store ran the table
// full and ended the program with the integrity stop of NXT_NKEY or NXT_NCKEY.
TEST_F(FcModel, ChainsBeyondTheNodeOrNodeChainTableAreTheTemplatesRefusal) {
  struct Case {
    bool nodes;  // the node table nearly full, else the node-chain table
    const char* refusal;
  };
  const Case cases[] = {
      {true, "Model limit reached: nodes (80000 at most, "},
      {false, "Model limit reached: node chains (80000 at most, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    fresh();
    if (c.nodes) {
      while (get_numnd() < kMaxNodes - 20) test::add_node(-0.2f, -0.2f);
    } else {
      const int a = test::add_node(-0.2f, -0.2f), b = test::add_node(-0.2f, -0.19f);
      while (get_numnc() < kMaxNodeChains - 20) test::add_chain(a, b);
    }
    const test::ModelPrint before = test::model_print();
    const TplGeomState words = ndchn_state().tpl;
    const CadParamHistory history = *state().model.cad_history;
    const int summaries = static_cast<int>(log->summaries.size());
    texts.clear();
    RingSectorTemplate t;
    TplPar par{30.0f};
    EXPECT_EQ(t.run(par, 0), 1);
    EXPECT_EQ(t.coarsened, 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_TRUE(test::model_print() == before);
    EXPECT_TRUE(ndchn_state().tpl == words);
    EXPECT_TRUE(*state().model.cad_history == history);
    EXPECT_EQ(static_cast<int>(log->summaries.size()), summaries);
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.back().starts_with(c.refusal)) << texts.back();
  }
}

// Every pitch the frame copies round the machine is the meshed sector again: the full model
// holds Q times the elements of one sector (a full circle closes on the first sector without
// elements of its own).
TEST_F(FcModel, TheFullModelRepeatsTheSectorElements) {
  struct Case {
    const char* name;
    int total;
    std::function<void(int total, int generated, int& ierr)> run;
  };
  const Case cases[] = {
      {"Rotor_FC", 8,
       [](int q, int k, int& ierr) {
         FcRotor r;
         r.poles(q, k);
         r.run();
         ierr = r.ierr;
       }},
      {"ROTOR_SR", 6,
       [](int q, int k, int& ierr) {
         TplPar par{20.0f, 30.0f, 40.0f, 0.5f, 40.0f, 10.0f, 1.0f, 3.0f, 0.0f, 0.0f, 0.0f};
         TplGpar gpar{0.0f, 0.0f, 90.0f};
         TplIpar ipar{q, k};
         nodechain_rsr(par, gpar, ipar, ierr);
       }},
      {"ROTOR_SR_ASYN", 16,
       [](int q, int k, int& ierr) {
         TplPar par{100.0f, 30.0f, 0.5f, 1.5f, 1.0f, 4.0f, 3.0f, 0.0f,
                    1.0f,   6.0f,  1.0f, 6.0f, 3.0f, 1.5f, 1.0f, 0.95f};
         TplGpar gpar{0.0f, 0.0f, 82.5f};
         TplIpar ipar{q, k, 2, 0, 3};
         nodechain_rotor_sr_asyn(par, gpar, ipar, ierr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    int ierr = -1;
    c.run(c.total, 1, ierr);
    ASSERT_EQ(ierr, 0);
    const int sector = get_numel();
    ASSERT_GT(sector, 0);
    fresh();
    c.run(c.total, c.total, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(get_numel(), c.total * sector);
  }
}

// Slot counts are not poles: a stator slot template and an induction rotor leave the machine's
// pole pairs as they were (a machine without any gets one pair) and keep the slots apart.
TEST_F(FcModel, SlotTemplatesLeaveTheMachinesPoles) {
  struct Case {
    const char* name;
    int pairs_before, pairs_after;
    std::function<void(int& ierr)> run;
  };
  const auto stator = [](int& ierr) {
    TplPar par{200, 120, 20, 1, 3, 3, 0, 0, 8, 8, 1, 0, 0, 1, 1, 0, 0};
    TplGpar gpar{};
    TplIpar ipar{36, 2};
    nodechain_s3(par, gpar, ipar, ierr);
  };
  const auto rotor = [](int& ierr) {
    TplPar par{100.0f, 30.0f, 0.5f, 1.5f, 1.0f, 4.0f, 3.0f, 0.0f,
               1.0f,   6.0f,  1.0f, 6.0f, 3.0f, 1.5f, 1.0f, 0.95f};
    TplGpar gpar{0.0f, 0.0f, 82.5f};
    TplIpar ipar{24, 2, 2, 0, 3};
    nodechain_rotor_sr_asyn(par, gpar, ipar, ierr);
  };
  const Case cases[] = {{"STATOR_3, 2 pole pairs", 2, 2, stator},
                        {"STATOR_3 on a machine without poles", 0, 1, stator},
                        {"ROTOR_SR_ASYN, 3 pole pairs", 3, 3, rotor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    MachineParam& machine = *state().base.machine;
    machine.num_pol_pair = c.pairs_before;
    machine.npols_gen = 7;
    int ierr = -1;
    c.run(ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(machine.num_pol_pair, c.pairs_after);
    EXPECT_EQ(machine.npols_gen, 7);
  }
  fresh();
  int ierr = -1;
  stator(ierr);
  EXPECT_EQ(state().base.machine->tot_num_slot, 36);
  EXPECT_EQ(state().base.machine->num_slots_gen, 2);
}

// In contour mode a part of the circle shows its two sides: radial lines from the air gap to
// the yoke at the reference angle and n pitches on, whichever way the part lies.
TEST(TemplateFrameContour, TheSidesOfAPartOfTheCircleLieAtItsTwoEnds) {
  struct Case {
    double ref_deg;
    int generated;
    bool outer;
  };
  const double pitch = 2.0 * std::numbers::pi / 36.0, hp = pitch / 2.0;
  for (const Case& c : {Case{0.0, 1, true}, Case{20.0, 9, true}, Case{-15.0, 5, false}}) {
    SCOPED_TRACE(c.ref_deg);
    const double r_gap = 0.06, r_yoke = c.outer ? 0.1 : 0.02;
    auto at = [](double r, double a) { return TplPoint{r * std::cos(a), r * std::sin(a)}; };
    const double plus = std::numbers::pi / 2.0 - hp, minus = std::numbers::pi / 2.0 + hp;
    TplSector sector;
    sector.corners = {at(r_yoke, plus), at(r_gap, plus), at(r_gap, minus), at(r_yoke, minus)};
    TplFrameContext ctx;
    ctx.generated = c.generated;
    ctx.total = 36;
    ctx.pitch = pitch;
    ctx.start_angle = (c.ref_deg - 90.0) * std::numbers::pi / 180.0 + hp;
    const auto sides = tpl_contour_sides(sector, ctx);
    const double ends[2] = {c.ref_deg, c.ref_deg + c.generated * 10.0};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(sides[i].nodes, 2);
      const FloatPoint a = turn_point(sides[i].a, ctx.start_angle);
      const FloatPoint b = turn_point(sides[i].b, ctx.start_angle);
      EXPECT_NEAR(std::hypot(a.x, a.y), r_gap, 1e-6) << i;
      EXPECT_NEAR(std::hypot(b.x, b.y), r_yoke, 1e-6) << i;
      for (const FloatPoint& p : {a, b}) {
        EXPECT_NEAR(std::remainder(std::atan2(p.y, p.x) * 180.0 / std::numbers::pi - ends[i], 360.0),
                    0.0, 1e-4)
            << i;
      }
    }
  }
}

// The gap between an arc about the origin and an outline below it: a chord cuts off its circle
// segment, a notch of depth h the sector less the triangle under its floor, an outline on the
// arc nothing but the chords of its points.
TEST(TemplateFrameGap, TheAreaBetweenTheArcAndTheOutline) {
  const double r = 0.05, h = 0.004, a = 0.3, b = 0.9, span = b - a;
  const auto on = [](double radius, double angle) { return tpl_polar(radius, angle); };
  std::vector<TplPoint> arc;
  for (int k = 0; k <= 400; ++k) arc.push_back(on(r, a + span * k / 400.0));
  struct Case {
    const char* what;
    std::vector<TplPoint> outline;
    double area;
  } cases[] = {
      {"chord", {on(r, a), on(r, b)}, 0.5 * r * r * (span - std::sin(span))},
      {"notch",
       {on(r, a), on(r - h, a), on(r - h, b), on(r, b)},
       0.5 * r * r * span - 0.5 * (r - h) * (r - h) * std::sin(span)},
      {"arc", arc, 0.5 * r * r * (span - 400.0 * std::sin(span / 400.0))},
      {"one point", {on(r, a)}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(tpl_gap_area(c.outline, r), c.area, 1e-12);
  }
}

// Rotor_FC's outline less the air gap its pole surfaces leave between the pole pieces is the
// area it meshes, whether the surface is an arc below the rotor circle (RAI 30 mm), the circle
// itself or the inverse-cosine curve (RAI 80 mm): no part of its mesh is missing and none is
// counted twice.
TEST_F(FcModel, TheOutlineLessThePoleGapsIsTheMeshedArea) {
  for (const float rai : {30.0f, 50.0f, 80.0f}) {
    SCOPED_TRACE(rai);
    fresh();
    FcRotor r;
    r.set(11, rai);
    r.run();
    ASSERT_EQ(r.ierr, 0);
    const double meant = state().model.templates->mesh_area_meant;
    const double pitch = std::numbers::pi / 4.0;
    const double ring = 0.5 * pitch * (0.05 * 0.05 - 0.02 * 0.02);
    if (rai != 50.0f) {
      EXPECT_LT(meant, 0.99 * ring);
    }
    EXPECT_NEAR(mesh_area_total() / meant, 1.0, 0.005);
  }
}

}  // namespace template_frame_test
}  // namespace quelm::model
