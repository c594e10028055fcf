// The rotor identification's frequency runs on a thin copper sleeve: a rotor of linear iron
// under a sleeve of thickness d much below the skin depth, behind an air gap g to a stator of
// linear iron, one period of the order nu over the quarter model. The sleeve answers the
// gap field of order nu with X(f) = 1 / (1 + j w tau), tau = mu0 sigma d r^2 / (nu^2 g) (g from
// iron to iron), so
// the rotor impedance Z = j w L_h X / (1 - X) = L_h / tau is real and the same at every
// frequency. On the same model: the ring and the fictitious winding of an order laid and taken
// out again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <complex>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/last_message.h"
#include "base/text_helpers.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_ac_step.h"
#include "calc/ident/rotor/rotid_order_gap.h"
#include "calc/ident/rotor/rotor_response.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/rotor/rotor_identification.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/point_search.h"
#include "model/db/db_superelements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "model/windings/winding_data.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace rotid_ac_step_physics_test {

// The part both models share: the rotor and stator iron rings, the mesh steps, the iron and the
// conditions.
constexpr const char* kModelHead = R"(
new_model_force('sleeve', 'copper sleeve behind an air gap')
global_unit('mm')
cosys('polar')
set_dev_data("arm_length", 100)
local function arc(r, a1, a2)
  local x1, y1 = pd2c(r, a1)
  local x2, y2 = pd2c(r, a2)
  nc_circle(x1, y1, x2, y2, 0)
end
local function radial(r1, r2, a)
  local x1, y1 = pd2c(r1, a)
  local x2, y2 = pd2c(r2, a)
  nc_line(x1, y1, x2, y2, 0)
end
local radii = {10, 40, 40.5, 42.5, 60}
ndt(2.0)
for _, r in ipairs({10, 60}) do arc(r, 0, 90) end
for k = 1, #radii - 1 do
  if k ~= 2 then
    radial(radii[k], radii[k + 1], 0)
    radial(radii[k], radii[k + 1], 90)
  end
end
-- The sleeve and the faces of the gap finer: the eddy currents live in one element layer.
ndt(0.5)
)";
constexpr const char* kIron = R"(
local function at(r1, r2) return pd2c((r1 + r2) / 2, 45) end
local x, y = at(10, 40)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(42.5, 60)
def_mat_fm(x, y, "blue", 1000, 100)
)";
constexpr const char* kConditions = R"(
def_bcond_tp(10, 0, 60, 0, 0, 60, 0, 10, 4)
def_bcond_vpo(60, 0, 0, 60)
)";

// The quarter model (mm): rotor iron 10..40, copper sleeve 40..40.5, gap 40.5..42.5, stator
// iron 42.5..60 with the vector potential 0 outside, the sector edges positive periodic.
const std::string kSleeveModel = std::string(kModelHead) + R"(
for _, r in ipairs({40, 40.5, 42.5}) do arc(r, 0, 90) end
radial(40, 40.5, 0)
radial(40, 40.5, 90)
create_mesh()
)" + kIron + R"(
x, y = at(40, 40.5)
set_mat_cond(x, y, 5.8e6, 100)
)" + kConditions;

// The same rotor with the sleeve cut into a cage: 16 copper bars of half the pitch each in the
// layer, between them air (a cage with ideal end rings, as the plane field has it). While the
// bar pitch is small against the wave of the order and the bars thin against the skin depth,
// the cage acts as a sleeve of the mean conductivity k sigma, k = 0.5 the conducting share of
// the circumference: tau = mu0 k sigma d r^2 / (nu^2 g).
const std::string kCageModel = std::string(kModelHead) + R"(
arc(42.5, 0, 90)
local bars, pitch = 16, 90 / 32
for k = 0, 2 * bars - 1 do
  arc(40, k * pitch, (k + 1) * pitch)
  arc(40.5, k * pitch, (k + 1) * pitch)
  radial(40, 40.5, k * pitch)
end
radial(40, 40.5, 90)
create_mesh()
)" + kIron + R"(
-- Every other cell of the layer a copper bar: half of the circumference conducts.
for k = 0, bars - 1 do
  x, y = pd2c(40.25, (2 * k + 0.5) * pitch)
  set_mat_cond(x, y, 5.8e6, 100)
end
)" + kConditions;

class RotidSleevePhysics : public qsl::test::QslFixture {};

// The machine of an order's run on the sleeve model's quarter (four pole pairs, two poles
// modelled, the gap's path at 41.5 mm, 100 mm long) and one order of main inductances 1 mH/mm
// in both axes.
RotidState& quarter_order_run() {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 4;
  mp.npols_gen = 2;
  mp.fc_radius = 0.0415f;
  mp.arm_length = 100.0f;
  RotidState& rs = rotid();
  rs.n_orders = 1;
  rs.Lhd[RotidState::at(1, 1, 1)] = 1.0e-3f;
  rs.Lhq[RotidState::at(1, 1, 1)] = 1.0e-3f;
  return rs;
}

// The gap of the sleeve model's quarter: rotor surface at 40.5 mm, bore at 42.5 mm.
RotidGapRec sleeve_quarter_gap() {
  RotidGapRec gap;
  gap.end_angle = static_cast<float>(std::numbers::pi / 2.0);
  gap.r_rotor = 0.0405f;
  gap.r_bore = 0.0425f;
  return gap;
}

TEST_F(RotidSleevePhysics, RingIsLaidAndMeshed) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  const int se_before = model::get_numse();
  RotidGapRec gap = sleeve_quarter_gap();
  gap.n_eval = 80;
  std::string message;
  ASSERT_EQ(ls_make_build(gap, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_GT(model::get_numse(), se_before);
}

// The sector's kind is that of its edges, as the ring takes it: the quarter with positive
// periodic edges is periodic and with negative periodic ones antiperiodic, whatever the poles
// in the model say; edges without a condition leave it to their number (odd: antiperiodic).
TEST_F(RotidSleevePhysics, SectorIsAntiperiodicBetweenNegativePeriodicEdges) {
  RotidGapRec gap = sleeve_quarter_gap();
  const std::string positive = "def_bcond_tp(10, 0, 60, 0, 0, 60, 0, 10, 4)";
  std::string negative = kSleeveModel;
  negative.replace(negative.find(positive), positive.size(),
                   "def_bcond_tp(10, 0, 60, 0, 0, 60, 0, 10, 3)");
  std::string none = kSleeveModel;
  none.erase(none.find(positive), positive.size());
  const struct {
    const std::string* model;
    bool odd_poles, even_poles;  // antiperiodic with 1 and with 2 poles in the model
  } cases[] = {{&kSleeveModel, false, false}, {&negative, true, true}, {&none, true, false}};
  for (const auto& c : cases) {
    quelm::test::ScratchDir dir;
    dir.enter();
    if (c.model != &kSleeveModel) {
      ASSERT_EQ(run("close_model()"), "");
    }
    ASSERT_EQ(run(*c.model), "") << log();
    EXPECT_EQ(rotid_sector_antiperiodic(gap, 1), c.odd_poles) << *c.model;
    EXPECT_EQ(rotid_sector_antiperiodic(gap, 2), c.even_poles) << *c.model;
  }
}

// A ring the node table has no room for is refused before anything is meshed: the model as
// the build found it and the table named, so that no frequency run solves a gap of half a
// ring. Before, the chains laid before the store's refusal stayed, the regions were meshed and
// the build returned 0 without a word. So is a ring whose chains find room but whose mesh does
// not: before, the chains stayed unmeshed, the mesher's refusal stood in `message` with the
// nodes the refused mesh had counted, and the build returned 0.
TEST_F(RotidSleevePhysics, ARingTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  // Far fewer nodes free than the ring's 81 radial chains and three arcs need, and enough for
  // them but not for their mesh.
  for (const int free : {40, 1300}) {
    SCOPED_TRACE(free);
    quelm::test::ScratchDir dir;
    dir.enter();
    ASSERT_EQ(run("close_model()"), "");
    ASSERT_EQ(run(kSleeveModel), "") << log();
    model::test::fill_nodes(free);
    const model::test::ModelPrint before = model::test::model_print();
    RotidGapRec gap = sleeve_quarter_gap();
    gap.n_eval = 80;
    std::string message;
    EXPECT_EQ(ls_make_build(gap, message), model::kStatusModelLimit);
    EXPECT_EQ(message, "Model limit reached: nodes (80000 at most, " +
                           std::to_string(model::get_numnd()) + " in use)");
    EXPECT_EQ(model::test::model_print(), before);
  }
}

TEST_F(RotidSleevePhysics, NextRingReplacesTheOldAndKeepsTheGapEdges) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 4;
  mp.npols_gen = 2;
  RotidGapRec gap = sleeve_quarter_gap();
  const int chains_before = model::get_numnc();
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, 4, winding, message), 0) << message;
  EXPECT_EQ(gap.n_eval, 80);
  EXPECT_NEAR(winding.q_angle, winding.d_angle - std::numbers::pi / 8.0, 1e-9);
  const int with_ring = model::get_numnc();
  EXPECT_GT(with_ring, chains_before + 81 + 3 + 4);  // radial chains, arcs, closing chains
  // The next order's set-up takes the old ring out before it lays its own: the same order
  // again leaves as many chains, not twice as many.
  ASSERT_EQ(setup_order_gap(gap, 4, winding, message), 0) << message;
  EXPECT_EQ(model::get_numnc(), with_ring);
  // The sector edges across the gap end on the rotor and the bore: they stay.
  int a = 0, b = 0, status = 0;
  float x = 0.0405f, y = 0.0f;
  model::find_nod_at_xy(x, y, 1.0e-6f, a, status);
  x = 0.0425f;
  y = 0.0f;
  model::find_nod_at_xy(x, y, 1.0e-6f, b, status);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(model::ndchn_between_nodes(a, b), 0);
}

// The windings that its generator laid go after each order, and only they: with the model's
// own windings standing at keys 1 and 3 (key 2 deleted before), an order whose winding the
// generator refuses leaves both; one that it lays (40 phases, from key 1 on: the generator
// removes every winding first) leaves none of its 40.
TEST_F(RotidSleevePhysics, OrderTakesOutExactlyTheWindingsItsGeneratorLaid) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel + R"(
x, y = at(40, 40.5)
def_new_wdg(x, y, "red", "sleeve", 1, 0, "wi")
x, y = at(10, 40)
def_new_wdg(x, y, "red", "rotor", 1, 0, "wi")
x, y = at(42.5, 60)
def_new_wdg(x, y, "red", "stator", 1, 0, "wi")
)"), "") << log();
  int deleted = 2;
  model::del_coil_sides(deleted);
  const auto keys_in_use = [] {
    std::vector<int> keys;
    const model::WbTable& t = model::db().wb_table;
    for (int key = 1; key <= t.hwm; ++key)
      if (t.in_use(key)) keys.push_back(key);
    return keys;
  };
  ASSERT_EQ(keys_in_use(), (std::vector<int>{1, 3}));
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 4;
  mp.npols_gen = 2;
  RotidGapRec gap = sleeve_quarter_gap();
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, 4, winding, message), 0) << message;

  RotidFictWinding refused = winding;
  refused.args[model::kNumPhases] = 0.0f;
  for (int axis = kRotidAxisD; axis <= kRotidAxisQ; ++axis)
    EXPECT_NE(gen_fict_winding(axis, refused, message), 0);
  del_fict_windings(refused);
  EXPECT_EQ(keys_in_use(), (std::vector<int>{1, 3}));

  for (int axis = kRotidAxisD; axis <= kRotidAxisQ; ++axis)
    ASSERT_EQ(gen_fict_winding(axis, winding, message), 0) << message;
  EXPECT_EQ(model::get_numwb(), 40);
  del_fict_windings(winding);
  EXPECT_EQ(keys_in_use(), std::vector<int>{});
  EXPECT_TRUE(winding.keys.empty());
}

// An axis whose fictitious winding the generator refuses is not solved: order 25 puts 12.5
// of its poles on the quarter, so its slots are no whole number per pole. The run says which
// order and axis it leaves out and why, and solves nothing: no response file, from which the
// rotor impedance and the ladder network would be taken.
TEST_F(RotidSleevePhysics, AxisWhoseWindingIsRefusedIsLeftOutWithAMessage) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  RotidState& rs = quarter_order_run();
  rs.nu_order[0] = 25;
  rs.prog_total = 100;
  RotidGapRec gap = sleeve_quarter_gap();
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, 25, winding, message), 0) << message;
  const std::vector<double> f{1.0e-5, 5.0, 20.0};
  for (const auto& [axis, name] :
       {std::pair{kRotidAxisD, "D-Achse"}, std::pair{kRotidAxisQ, "Q-Achse"}}) {
    SCOPED_TRACE(name);
    EXPECT_NE(gen_fict_winding(axis, winding, message), 0);
    const std::string refusal = quelm::left_adjust(message);
    ASSERT_FALSE(refusal.empty());
    const std::string response = rotid_response_file(axis);
    std::filesystem::remove(response);
    LastMessageScope shown;
    EXPECT_NE(rotid_axis_run(gap, winding, {axis, 1, 3, 0, "progress.txt"}, f), 0);
    EXPECT_FALSE(std::filesystem::exists(response));
    EXPECT_NE(shown.last().find("Ordnung 25, " + std::string(name)), std::string::npos)
        << shown.last();
    EXPECT_NE(shown.last().find(refusal), std::string::npos) << shown.last();
  }
}

// An order whose wave the sector's edges cannot carry is not solved: the positive periodic
// quarter of 2 poles of 8 carries an even number of an order's poles (orders 4, 8, 12, ..),
// and the winding generator lays order 6 (3 poles, 40 slots each) and order 2 (1 pole) all
// the same. Their solutions were of another field, periodic over the quarter, and gave
// impedances and ladder networks under the order's name. Now the order is left out with the
// reason, before its ring is laid; order 5 (2.5 poles) is left out for the same reason, not
// for the generator's refusal. Order 104 (52 poles, carried) lies above the orders the Ld/Lq
// step's air-gap analysis gives: its main inductance was 0, its impedances 0 and its ladder fit
// singular; it is left out with that reason. Order 8 is solved.
TEST_F(RotidSleevePhysics, OrderTheSectorCannotCarryIsLeftOutWithTheReason) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  RotidState& rs = quarter_order_run();
  RotidGapRec gap = sleeve_quarter_gap();
  const std::vector<double> f{1.0e-5, 5.0};
  const struct {
    int nu;
    const char* reason;  // empty: solved
  } cases[] = {
      {6, "im Modell nicht darstellbar: 3 ihrer Pole auf dem periodischen Sektor, der nur eine "
          "gerade Zahl traegt"},
      {2, "im Modell nicht darstellbar: 1 ihrer Pole auf dem periodischen Sektor, der nur eine "
          "gerade Zahl traegt"},
      {5, "im Modell nicht darstellbar: 2.5 ihrer Pole auf dem Sektor, keine ganze Zahl"},
      {104, "ueber der hoechsten Ordnung 100 der Luftspaltanalyse"},
      {8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nu);
    rs.nu_order[0] = c.nu;
    rs.prog_total = 100;
    rs.prog_count = 0;
    for (const int axis : {kRotidAxisD, kRotidAxisQ})
      std::filesystem::remove(rotid_response_file(axis));
    const int chains = model::get_numnc();
    LastMessageScope shown;
    const int status = rotid_order_run(gap, {1, 0, 0, "progress.txt"}, f);
    const bool solved = *c.reason == '\0';
    for (const int axis : {kRotidAxisD, kRotidAxisQ})
      EXPECT_EQ(std::filesystem::exists(rotid_response_file(axis)), solved) << axis;
    // Both axes' steps counted: two per axis and one per frequency.
    EXPECT_EQ(rs.prog_count, 2 * (2 + static_cast<int>(f.size())));
    if (solved) {
      EXPECT_EQ(status, 0);
      continue;
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(model::get_numnc(), chains);  // no ring laid
    EXPECT_EQ(shown.last(), " Ordnung " + std::to_string(c.nu) + " nicht berechnet, " + c.reason);
  }
}

// The result's blocks of an order left out say why in place of their ladder tables: an order
// above the air-gap analysis's highest, one the quarter cannot carry, and one whose ring the
// node table has no room for (the run ends there). Each block once stood empty, the message
// line the only sign.
TEST_F(RotidSleevePhysics, BlocksOfAnOrderLeftOutSayWhy) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  RotidState& rs = quarter_order_run();
  RotidGapRec gap = sleeve_quarter_gap();
  const std::vector<double> f{1.0e-5, 5.0};
  const struct {
    int nu;
    int free_nodes;  // 0: as the model has them
    const char* why;
  } cases[] = {
      {104, 0, "ueber der hoechsten Ordnung 100 der Luftspaltanalyse"},
      {6, 0, "im Modell nicht darstellbar: 3 ihrer Pole auf dem periodischen Sektor, der nur "
             "eine gerade Zahl traegt"},
      {8, 40, "Model limit reached: nodes (80000 at most, "},  // the last: it fills the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nu);
    rs.nu_order[0] = c.nu;
    rs.prog_total = 100;
    rs.prog_count = 0;
    if (c.free_nodes > 0) model::test::fill_nodes(c.free_nodes);
    int unit = 0;
    io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    (void)rotid_order_run(gap, {1, 3, unit, "progress.txt"}, f);
    io::file_close_keep(unit);
    const std::string rel = quelm::test::read_file(dir.file("m.REL"));
    // Both blocks, each its heading and one line, the same.
    const std::string head = "\nD-Achse\n\n";
    ASSERT_TRUE(rel.starts_with(head)) << rel;
    const std::string line = rel.substr(head.size(), rel.find('\n', head.size()) - head.size());
    EXPECT_EQ(rel, head + line + "\n\nQ-Achse\n\n" + line + "\n");
    EXPECT_TRUE(line.starts_with(std::string("Nicht berechnet, ") + c.why)) << line;
  }
}

// An order whose ring the gap record cannot hold (a bore not beyond the rotor) is not solved,
// and the run ends there: the build's refusal is on the message line and in both blocks, and
// the order's status says it. Before, the order went on without its ring: it was solved on the
// air gap as the model had it, its response files written and fitted as the order's, and 0
// returned.
TEST_F(RotidSleevePhysics, OrderWhoseRingCannotBeLaidEndsTheRun) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  RotidState& rs = quarter_order_run();
  rs.nu_order[0] = 8;
  rs.prog_total = 100;
  RotidGapRec gap = sleeve_quarter_gap();
  gap.r_bore = gap.r_rotor;
  const int chains = model::get_numnc();
  int unit = 0;
  io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  LastMessageScope shown;
  EXPECT_EQ(rotid_order_run(gap, {1, 3, unit, "progress.txt"}, {1.0e-5, 5.0}),
            kRotidRingNotBuilt);
  io::file_close_keep(unit);
  for (const int axis : {kRotidAxisD, kRotidAxisQ})
    EXPECT_FALSE(std::filesystem::exists(rotid_response_file(axis))) << axis;
  EXPECT_EQ(model::get_numnc(), chains);
  const std::string why =
      "Air-gap ring not built: the bore radius 40.5 mm is not beyond the rotor radius 40.5 mm";
  EXPECT_EQ(shown.last(), " " + why);
  EXPECT_EQ(rs.ring_refusal, why);  // what the script command says
  const std::string line =
      "Nicht berechnet, " + why + "; die weiteren Ordnungen werden nicht berechnet\n";
  EXPECT_EQ(quelm::test::read_file(dir.file("m.REL")),
            "\nD-Achse\n\n" + line + "\nQ-Achse\n\n" + line);
}

// An axis block whose axis is solved but gets no ladder table, or is not solved, says why in
// its place, as the message line does: the winding generator's refusal (order 25, 12.5 poles
// on the quarter), fewer than two branches asked for, a response of fewer points than the
// branches. The blocks once stood empty.
TEST_F(RotidSleevePhysics, AxisBlockWithoutLadderTableSaysWhy) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  RotidState& rs = quarter_order_run();
  RotidGapRec gap = sleeve_quarter_gap();
  constexpr const char* kNotSolved = "Nicht berechnet, ";
  constexpr const char* kNotFitted = "Keine Anpassung, ";
  const struct {
    int nu;
    int branches;
    std::vector<double> f;
    const char* block;  // what the block's line starts with
    const char* shown;  // what the message line starts with
    const char* why;    // the reason after both, up to the generator's complaint
  } cases[] = {
      {25, 3, {1.0e-5, 5.0}, kNotSolved, " Ordnung 25, D-Achse nicht berechnet, ",
       "keine fiktive Wicklung: "},
      {4, 1, {1.0e-5, 5.0}, kNotFitted, " Ordnung 4, D-Achse ohne Kettenleiter, ",
       "n_kettenleiter 1, ein Kettenleiter hat mindestens 2 Elemente"},
      {4, 2, {1.0e-5, 5.0}, kNotFitted, " Ordnung 4, D-Achse ohne Kettenleiter, ",
       "kein Kettenleiter von 2 bis 2 Elementen an 1 Frequenzen mit weniger als 99.5 % "
       "Fehler"},
  };
  int laid_for = 0;
  RotidFictWinding winding;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    rs.nu_order[0] = c.nu;
    rs.prog_total = 100;
    rs.prog_count = 0;
    std::string message;
    if (laid_for != c.nu) {
      del_fict_windings(winding);
      winding = RotidFictWinding{};
      ASSERT_EQ(setup_order_gap(gap, c.nu, winding, message), 0) << message;
      laid_for = c.nu;
    }
    int unit = 0;
    io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    LastMessageScope shown;
    (void)rotid_axis_run(gap, winding, {kRotidAxisD, 1, c.branches, unit, "progress.txt"}, c.f);
    io::file_close_keep(unit);
    const std::string rel = quelm::test::read_file(dir.file("m.REL"));
    ASSERT_TRUE(shown.last().starts_with(std::string(c.shown) + c.why)) << shown.last();
    // One line, the block's word and the reason of the message line.
    EXPECT_EQ(rel, c.block + shown.last().substr(std::strlen(c.shown)) + "\n");
  }
  del_fict_windings(winding);
}

// A solution that fails part-way through the frequencies (the last one beyond single
// precision: its factorization fails) leaves a response file of the frequencies before it.
// The axis is left out with the frequency and the status, its progress steps counted; it
// used to go on to the impedances and the ladder fit as if the response were whole, with a
// " Singulaere Matrix " for every choice, a status 0 and an empty block.
TEST_F(RotidSleevePhysics, AxisWhoseSolutionFailsPartWayIsLeftOut) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  MachineParam& mp = *state().base.machine;
  constexpr int kNu = 4;
  mp.num_pol_pair = kNu;
  mp.npols_gen = 2;
  mp.fc_radius = 0.0415f;
  mp.arm_length = 100.0f;
  RotidState& rs = rotid();
  rs.n_orders = 1;
  rs.nu_order[0] = kNu;
  rs.Lhd[RotidState::at(1, 1, 1)] = 1.0e-3f;
  rs.prog_total = 100;
  rs.prog_count = 0;
  RotidGapRec gap = sleeve_quarter_gap();
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, kNu, winding, message), 0) << message;
  const std::vector<double> f{1.0e-5, 5.0, 20.0, 1.0e39};
  int unit = 0;
  io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  LastMessageScope shown;
  const int status = rotid_axis_run(gap, winding, {kRotidAxisD, 1, 2, unit, "progress.txt"}, f);
  io::file_close_keep(unit);
  const std::string why = "Feldberechnung bei 1e+39 Hz (Frequenz 4 von 4) fehlgeschlagen, Status " +
                          std::to_string(status);
  EXPECT_GT(status, 0);
  EXPECT_EQ(shown.last(), " Ordnung 4, D-Achse nicht berechnet, " + why);
  EXPECT_EQ(quelm::test::read_file(dir.file("m.REL")), "Nicht berechnet, " + why + "\n");
  EXPECT_EQ(rs.prog_count, 2 + static_cast<int>(f.size()));
  del_fict_windings(winding);
}

TEST_F(RotidSleevePhysics, ThinSleeveGivesARealConstantImpedance) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kSleeveModel), "") << log();
  MachineParam& mp = *state().base.machine;
  constexpr int kNu = 4;  // one period over the quarter
  mp.num_pol_pair = kNu;
  mp.npols_gen = 2;
  mp.fc_radius = 0.0415f;
  mp.arm_length = 100.0f;
  RotidState& rs = rotid();
  rs.n_orders = 1;
  rs.nu_order[0] = kNu;
  constexpr float kLhd = 1.0e-3f;  // H/mm
  rs.Lhd[RotidState::at(1, 1, 1)] = kLhd;
  rs.prog_total = 100;
  RotidGapRec gap = sleeve_quarter_gap();
  gap.d_angle = 0.0f;
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, kNu, winding, message), 0) << message;
  EXPECT_EQ(gap.n_eval, 80);
  ASSERT_EQ(gen_fict_winding(1, winding, message), 0) << message;
  gap.axis = 1;
  std::vector<double> f{1.0e-5, 5.0, 20.0, 40.0};
  ASSERT_EQ(ac_calc(gap, f), 0);
  std::vector<std::complex<double>> z;
  ASSERT_EQ(calc_fdf(1, f, gap.n_eval, 1, z), 3);
  // tau = mu0 sigma d r^2 / (nu^2 g), r the sleeve's mean radius, g the magnetic gap from
  // rotor iron to stator iron (the sleeve is not magnetic).
  const double mu0 = 4.0e-7 * std::numbers::pi, sigma = 5.8e6, d = 0.5e-3, g = 2.5e-3;
  const double r = 0.04025;
  const double tau = mu0 * sigma * d * r * r / (kNu * kNu * g);
  const double lh = kLhd * mp.arm_length;
  for (std::size_t k = 0; k < z.size(); ++k) {
    SCOPED_TRACE(f[k]);
    EXPECT_LT(std::abs(z[k].imag()), 0.03 * std::abs(z[k].real()));
    EXPECT_NEAR(z[k].real(), z[0].real(), 0.03 * std::abs(z[0].real()));
  }
  EXPECT_NEAR(z[0].real(), lh / tau, 0.03 * lh / tau) << z[0];
}

TEST_F(RotidSleevePhysics, BarCageActsAsASleeveOfItsMeanConductivity) {
  quelm::test::ScratchDir dir;
  dir.enter();
  ASSERT_EQ(run(kCageModel), "") << log();
  MachineParam& mp = *state().base.machine;
  constexpr int kNu = 4;
  mp.num_pol_pair = kNu;
  mp.npols_gen = 2;
  mp.fc_radius = 0.0415f;
  mp.arm_length = 100.0f;
  RotidState& rs = rotid();
  rs.n_orders = 1;
  rs.nu_order[0] = kNu;
  constexpr float kLhd = 1.0e-3f;
  rs.Lhd[RotidState::at(1, 1, 1)] = kLhd;
  rs.prog_total = 100;
  RotidGapRec gap = sleeve_quarter_gap();
  RotidFictWinding winding;
  std::string message;
  ASSERT_EQ(setup_order_gap(gap, kNu, winding, message), 0) << message;
  ASSERT_EQ(gen_fict_winding(1, winding, message), 0) << message;
  gap.axis = 1;
  std::vector<double> f{1.0e-5, 2.0, 10.0};
  ASSERT_EQ(ac_calc(gap, f), 0);
  std::vector<std::complex<double>> z;
  ASSERT_EQ(calc_fdf(1, f, gap.n_eval, 1, z), 2);
  const double mu0 = 4.0e-7 * std::numbers::pi, k = 0.5, sigma = 5.8e6, d = 0.5e-3, g = 2.5e-3;
  const double r = 0.04025;
  const double tau = mu0 * k * sigma * d * r * r / (kNu * kNu * g);
  const double lh = kLhd * mp.arm_length;
  // The low-frequency limit of the impedance, L_h / tau, within 5 %.
  EXPECT_NEAR(z[0].real(), lh / tau, 0.05 * lh / tau) << z[0];
  EXPECT_LT(std::abs(z[0].imag()), 0.05 * z[0].real()) << z[0];
}

}  // namespace rotid_ac_step_physics_test
}  // namespace quelm::calc::test
