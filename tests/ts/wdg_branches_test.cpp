// Conductors of coupled circuits built by script out of meshed superelements: windings opened
// with a first branch, go and return coil sides, parallel and series branches, bars, and the
// refusals that leave the model as it was.
#include "ts/wdg_branches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"
#include "model/windings/ring_model.h"
#include "ts/wdg_circuit.h"

namespace quelm::ts {
namespace {

using model::read_se_fields;
using model::read_sr_fields;
using model::read_wb_fields;

constexpr float kSide = 0.01f;  // every test region is a square of 1e-4 m^2

// Square regions side by side along x; region i is centred at (centre(i), 0.005).
struct Regions {
  // Superelement keys in the order of creation, so se[i] is the region under the pick point (x(i),
  // y()).
  std::vector<int> se;
  // Half a side is added to reach the centre: x(0) is 0.105 and x(1) is 0.205, well away from the
  // region edges, so a pick there is not ambiguous.
  float x(int i) const { return 0.1f * static_cast<float>(i + 1) + 0.5f * kSide; }
  float y() const { return 0.5f * kSide; }
};

// Builds n separate squares with a gap of 0.09 between neighbours, so a pick at one centre cannot
// fall into the next region.
Regions regions(int n) {
  // The control state is shared, so the coordinate system is set before the first region is built
  // instead of relying on what an earlier test left there.
  control().coord_system = kCoordCartesian;
  Regions r;
  for (int i = 0; i < n; ++i) {
    const float x0 = 0.1f * static_cast<float>(i + 1);
    r.se.push_back(model::test::add_rect_se(x0, 0.0f, x0 + kSide, kSide));
  }
  return r;
}

struct Result {
  // Starts at -1, a status that no test here expects, so a result that was never filled in cannot
  // pass as success or as a known refusal.
  int status = -1;
  std::string message;
};

// Opens a wire winding with a current source at region i.
int open_winding(const Regions& r, int i, int direction, int turns, Result& res,
                 int source = kSourceCurrent) {
  // Key 0 asks for a new winding, and the call writes the new key back. A refused call leaves 0,
  // so callers check res.status before they use the returned key.
  int key = 0;
  // Tests read the fixed colour 3 and the name back from the winding record, so changing either
  // here means changing those checks as well.
  res.status = lua_def_branch_of_new_wdg(r.x(i), r.y(), key, 3, "PHASE_A", kConductorWire, source,
                                         direction, turns, res.message)
                   .code;
  return key;
}

// The order of the list matters to the tests: entry 0 is the coil side made by the opening branch,
// and a side added in series follows as entry 1.
std::vector<std::int32_t> sides(int wb) {
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(wb, list);
  return list;
}

// Follows the link from the superelement to its subregion; 0 means that the superelement belongs
// to none.
int subregion_of(int se) { return read_se_fields(se).srkey; }

// Looks at the first element alone and returns the first of its two reluctivities. The
// superelement must have elements, since front() on an empty list is undefined. The value is the
// inverse of the relative permeability: 2 reads back as 0.5.
float reluctivity_of(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  model::get_se_ele(2, key, elements);
  int e = elements.front(), type = 0, sekey = 0;
  float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
  model::read_ele(2, e, type, sekey, r1, r2, m1, m2);
  return r1;
}

TEST(ScriptWindings, GoAndReturnCoilSidesHaveTurnsPolarityAndArea) {
  const Regions r = regions(2);
  Result res;
  const int wb = open_winding(r, 0, 1, 10, res);
  ASSERT_EQ(res.status, 0) << res.message;
  EXPECT_EQ(wb, 1);
  // A series connection gives the region a subregion of its own. No turns are passed, so the 10
  // checked below for this side come from the winding.
  res.status = lua_add_to_wdg(r.x(1), r.y(), wb, -1, kConnectSeries, res.message).code;
  ASSERT_EQ(res.status, 0) << res.message;
  res.status = lua_def_curr_wb(wb, 5.0f, 0.0f, res.message).code;
  ASSERT_EQ(res.status, 0) << res.message;

  const model::WbFields w = read_wb_fields(wb);
  // The winding was opened as PHASE_A; the record keeps the first four characters.
  EXPECT_EQ(w.name, "PHAS");
  EXPECT_EQ(w.col, 3);
  EXPECT_EQ(w.nturns, 10.0f);
  // A winding opened by a branch holds its own key here, while a bar holds 0, as the bar test
  // checks.
  EXPECT_EQ(w.word, wb);
  EXPECT_EQ(w.cur_re, 5.0f);
  const std::vector<std::int32_t> list = sides(wb);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(w.first_srkey, list[0]);  // the last subregion of the opening command
  // Expected directions in list order: the opening side goes, the side added in series returns.
  const int dirs[] = {1, -1};
  for (int i = 0; i < 2; ++i) {
    const model::SrFields s = read_sr_fields(list[static_cast<std::size_t>(i)]);
    // The links must agree in both directions: the subregion names its winding here, and further
    // down the superelement names its subregion.
    EXPECT_EQ(s.wbkey, wb);
    EXPECT_EQ(s.type, model::kWdgWiresCurrent);
    EXPECT_EQ(s.curdir, dirs[i]);
    EXPECT_EQ(s.nturns, 10);
    // The new subregion gets four blanks and not the name of the winding. A subregion that existed
    // before keeps its own name, as the SLOT test shows.
    EXPECT_EQ(s.name, "    ");
    EXPECT_NEAR(s.area, 1e-4f, 1e-9f);
    EXPECT_EQ(s.cur_re, 5.0f);
    const model::SeFields e = read_se_fields(r.se[static_cast<std::size_t>(i)]);
    EXPECT_EQ(e.srkey, list[static_cast<std::size_t>(i)]);
    EXPECT_EQ(e.col, 3);
    EXPECT_EQ(e.cond_typ, model::kWdgWiresCurrent);
    EXPECT_EQ(e.vel_sys, -1);
    // 10 turns x 5 A over 1e-4 m^2, with the direction of the coil side.
    EXPECT_NEAR(e.curd_re, dirs[i] * 5e5f, 5.0f);
    EXPECT_EQ(e.curd_im, 0.0f);
  }
}

TEST(ScriptWindings, OpeningBranchMarksItsSuperelementsAsConductorsWithoutCurrent) {
  const Regions r = regions(1);
  // Every field is given a value that differs from the one expected later, so each check proves a
  // reset and not merely a default that was never touched.
  model::change_se(r.se[0], [](model::SeFields& e) {
    e.mcv_typ = 2;
    e.conduc = 5e7f;
    e.rlength = 1.3f;
    e.vel_sys = 2;
    e.velo_1 = 4.0f;
    e.curd_re = 7.0f;
  });
  Result res;
  const int wb = open_winding(r, 0, -1, 4, res, kSourceVoltage);
  ASSERT_EQ(res.status, 0);
  const model::SeFields e = read_se_fields(r.se[0]);
  // The reset value depends on the field: 0 for the curve, conductivity, velocity and density, but
  // 1 for the length and -1 for the velocity system.
  EXPECT_EQ(e.mcv_typ, 0);
  EXPECT_EQ(e.cond_typ, model::kWdgWiresVoltage);
  EXPECT_EQ(e.conduc, 0.0f);
  EXPECT_EQ(e.rlength, 1.0f);
  EXPECT_EQ(e.vel_sys, -1);
  EXPECT_EQ(e.velo_1, 0.0f);
  EXPECT_EQ(e.curd_re, 0.0f);
  EXPECT_EQ(read_sr_fields(sides(wb)[0]).type, model::kWdgWiresVoltage);
}

TEST(ScriptWindings, ConductorKindFollowsConductorAndSource) {
  struct Case {
    int conductor, source, kind;
  };
  // The kinds do not count up row by row: sources 1, 2 and 3 give 1, 2 and 5 for conductor 1, but
  // 3, 4 and 6 for conductor 2. The last three rows step outside these ranges, and each gives 0.
  const Case cases[] = {{1, 1, 1}, {1, 2, 2}, {1, 3, 5}, {2, 1, 3}, {2, 2, 4},
                        {2, 3, 6}, {0, 1, 0}, {1, 4, 0}, {3, 1, 0}};
  for (const Case& c : cases) {
    // On failure the pair is printed without a separator, so 13 means conductor 1 with source 3.
    EXPECT_EQ(wdg_conductor_kind(c.conductor, c.source), c.kind) << c.conductor << c.source;
  }
}

TEST(ScriptWindings, RefusedPicksLeaveTheModelAsItWas) {
  const Regions r = regions(2);
  // An element whose superelement link names no superelement.
  const int n1 = model::test::add_node(0.5f, 0.0f), n2 = model::test::add_node(0.51f, 0.0f),
            n3 = model::test::add_node(0.5f, 0.01f);
  // The element is written straight into the model with link 40, though just two superelements
  // exist. The pick (0.502, 0.002) lies inside its triangle, because 0.002 + 0.002 is below the
  // leg length 0.01, so an element is found but no region behind it.
  int dangling = 0;
  model::nxt_ekey(dangling);
  model::writ_ele(dangling, 1, 40, 1.0f, 1.0f, 0.0f, 0.0f);
  model::writ_ele_nd(dangling, std::vector<std::int32_t>{n1, n2, n3});
  Result res;
  // Region 0 must belong to a winding before the loop: the third pick needs an assigned region,
  // and the calls that extend a winding need a valid key, so that the pick is the sole reason for
  // refusal.
  const int wb = open_winding(r, 0, 1, 2, res);
  ASSERT_EQ(res.status, 0);
  // Counted after the opening, which made a subregion itself; the refused calls must not add to
  // this number.
  const int numsr = model::get_numsr();

  struct Case {
    float x, y;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {0.9f, 0.9f, 1, " No mesh at pointer location"},
      {0.502f, 0.002f, 2, "Data error: Goto Mesh: Delete Mesh, Define Mesh new"},
      {r.x(0), r.y(), 3, "Region belongs to a winding, try next or delete"},
  };
  // Each bad pick goes through all five routines, which must agree on the status. The message is
  // compared after the first and the last call, the calls between by status alone.
  for (const Case& c : cases) {
    int key = 0;
    res.status = lua_def_branch_of_new_wdg(c.x, c.y, key, 2, "B", 1, 1, 1, 1, res.message).code;
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.message, c.message);
    EXPECT_EQ(key, 0);
    // Starts at 7 and not 0, so that a key that was cleared can be told from one that was left
    // alone.
    int bar = 7;
    res.status =
        lua_def_new_bar(c.x, c.y, bar, 2, "B", 1, 0, 1, -1, -1, -1, -1, 0, 0, res.message).code;
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(bar, c.status == 3 ? 0 : 7);  // only a region of a winding clears the key
    int turns = 0;
    res.status = lua_add_branch_to_wdg(c.x, c.y, wb, turns, 1, kConnectSeries, res.message).code;
    EXPECT_EQ(res.status, c.status);
    res.status = lua_add_to_wdg(c.x, c.y, wb, 1, kConnectParallel, res.message).code;
    EXPECT_EQ(res.status, c.status);
    res.status = lua_add_to_wdg_nt(c.x, c.y, wb, 2.0f, 1, kConnectSeries, res.message).code;
    EXPECT_EQ(res.status, c.status);
    EXPECT_EQ(res.message, c.message);
  }
  EXPECT_EQ(model::get_numwb(), 1);
  EXPECT_EQ(model::get_numsr(), numsr);
  EXPECT_EQ(sides(wb).size(), 1u);
  // Region 1 was not picked at all, so it must still be free.
  EXPECT_EQ(read_se_fields(r.se[1]).srkey, 0);
}

TEST(ScriptWindings, WindingToExtendMustExist) {
  const Regions r = regions(2);
  Result res;
  int turns = 3;
  // A key that names no winding is refused by every routine that extends one: without windings,
  // with key 0 and with a key not in use. (Before, no windings or key 0 returned status 0 and
  // the coil side was lost without a word.)
  const auto extend = [&](int routine, int key) {
    // Routine 0 adds a plain coil side, 1 a side with its own turns, 2 a branch and 3 a bar part.
    // All pick the free region 1 with otherwise usable arguments, which leaves the key as the
    // reason to refuse.
    switch (routine) {
      case 0: return lua_add_to_wdg(r.x(1), r.y(), key, 1, kConnectSeries, res.message).code;
      case 1:
        return lua_add_to_wdg_nt(r.x(1), r.y(), key, 2.0f, 1, kConnectSeries, res.message).code;
      case 2:
        return lua_add_branch_to_wdg(r.x(1), r.y(), key, turns, 1, kConnectSeries, res.message)
            .code;
      default:
        return lua_add_to_bar(r.x(1), r.y(), key, 1, kConnectSeries, -1.0f, -1.0f, -1.0f,
                              res.message)
            .code;
    }
  };
  // The round without windings has to come first, because the winding opened in the second round
  // stays in the model. That winding takes key 1, so 0, 5 and 9 remain unused in both rounds.
  for (const bool with_winding : {false, true}) {
    if (with_winding) open_winding(r, 0, 1, 2, res);
    for (const int key : {0, 5, 9}) {
      for (int routine = 0; routine < 4; ++routine) {
        SCOPED_TRACE(std::to_string(with_winding) + " key " + std::to_string(key) + " routine " +
                     std::to_string(routine));
        // Cleared before each call; otherwise the same text left by the previous call would
        // satisfy the check.
        res.message.clear();
        EXPECT_EQ(extend(routine, key), 4);
        EXPECT_EQ(res.message, "Winding key not exist");
      }
    }
    EXPECT_EQ(read_se_fields(r.se[1]).srkey, 0);
  }
  // For the opening call, key 0 means a new winding, but any other key must already be in use. Key
  // 9 is not, so no winding is created and the count stays at 1.
  int key = 9;
  res.status = lua_def_branch_of_new_wdg(r.x(1), r.y(), key, 2, "B", 1, 1, 1, 1, res.message).code;
  EXPECT_EQ(res.status, 4);
  EXPECT_EQ(model::get_numwb(), 1);
  // A winding without coil sides has no first subregion to extend.
  int empty = 0;
  // Writes a blank winding record directly. Its key is in use, so it passes the key check and is
  // refused one step later, with the same status 4 but another message.
  model::nxt_wbkey(empty);
  model::writ_wb(empty, model::WbFields{});
  res.status = lua_add_to_wdg(r.x(1), r.y(), empty, 1, kConnectSeries, res.message).code;
  EXPECT_EQ(res.status, 4);
  EXPECT_EQ(res.message, "Winding has no coil side");
}

TEST(ScriptWindings, OpeningBranchTakesAnUnassignedSubregionWhole) {
  const Regions r = regions(2);
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields s;
  s.name = "SLOT";
  model::writ_sr(sr, s);
  // Membership is stored twice, in the subregion's list and in the superelement's srkey. Both have
  // to be set by hand here, or the two views of the model would disagree.
  for (int se : r.se) {
    model::add_se_to_sr(sr, se);
    model::change_se(se, [&](model::SeFields& e) { e.srkey = sr; });
  }
  Result res;
  // Region 1 alone is picked, yet both superelements must end up as conductors, since the
  // subregion is taken as one piece.
  const int wb = open_winding(r, 1, -1, 6, res);
  ASSERT_EQ(res.status, 0);
  // The existing subregion is reused, so the count does not grow; it gets the winding, turns and
  // direction but keeps its name.
  EXPECT_EQ(model::get_numsr(), 1);
  EXPECT_EQ(sides(wb), std::vector<std::int32_t>{sr});
  const model::SrFields got = read_sr_fields(sr);
  EXPECT_EQ(got.wbkey, wb);
  EXPECT_EQ(got.nturns, 6);
  EXPECT_EQ(got.curdir, -1);
  EXPECT_EQ(got.name, "SLOT");
  for (int se : r.se) EXPECT_EQ(read_se_fields(se).cond_typ, model::kWdgWiresCurrent);
}

TEST(ScriptWindings, ParallelBranchJoinsTheFirstCoilSideAndOverwritesItsTurns) {
  const Regions r = regions(3);
  Result res;
  const int wb = open_winding(r, 0, 1, 10, res);
  int turns = 0;  // 0: the turns of the winding's last subregion
  res.status =
      lua_add_branch_to_wdg(r.x(1), r.y(), wb, turns, -1, kConnectSeries, res.message).code;
  ASSERT_EQ(res.status, 0);
  // The turns are passed by reference: the 0 that went in comes back as the count actually used.
  EXPECT_EQ(turns, 10);
  // The added branch has the same 10 turns, so the winding keeps one common count.
  EXPECT_EQ(read_wb_fields(wb).nturns, 10.0f);
  EXPECT_EQ(sides(wb).size(), 2u);

  // A count other than 10, joined in parallel, has two effects checked below: the first coil side
  // changes from 10 turns, direction 1 to 4 turns, direction -1, and the winding's common count is
  // given up.
  turns = 4;
  res.status =
      lua_add_branch_to_wdg(r.x(2), r.y(), wb, turns, -1, kConnectParallel, res.message).code;
  ASSERT_EQ(res.status, 0);
  const std::vector<std::int32_t> list = sides(wb);
  // Still two sides: a parallel branch puts its superelement into the first subregion instead of
  // making a third.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(subregion_of(r.se[2]), list[0]);
  const model::SrFields first = read_sr_fields(list[0]);
  EXPECT_EQ(first.nturns, 4);
  EXPECT_EQ(first.curdir, -1);
  // Turns other than the winding's: the winding has individual turns now.
  EXPECT_EQ(read_wb_fields(wb).nturns, 0.0f);
  std::vector<std::int32_t> members;
  int key = list[0];
  model::get_sr_se(2, key, members);
  EXPECT_EQ(members, (std::vector<std::int32_t>{r.se[0], r.se[2]}));
}

TEST(ScriptWindings, SeriesBranchTakesTheKindOfTheFirstCoilSide) {
  const Regions r = regions(2);
  Result res;
  const int wb = open_winding(r, 0, 1, 3, res, kSourceFlux);
  // Equal to the turns of the winding, so the common count of 3 survives at the end; a differing
  // count would turn it into 0.
  int turns = 3;
  res.status =
      lua_add_branch_to_wdg(r.x(1), r.y(), wb, turns, -1, kConnectSeries, res.message).code;
  ASSERT_EQ(res.status, 0);
  const int sr = sides(wb)[1];
  const model::SrFields s = read_sr_fields(sr);
  EXPECT_EQ(s.type, model::kWdgWiresFlux);
  EXPECT_EQ(s.col, 3);  // the winding's colour
  EXPECT_EQ(s.wbkey, wb);
  // Its superelements are marked as wires with a current source.
  EXPECT_EQ(read_se_fields(r.se[1]).cond_typ, model::kWdgWiresCurrent);
  EXPECT_EQ(read_wb_fields(wb).nturns, 3.0f);
}

TEST(ScriptWindings, CoilSideWithOwnTurnsRoundsThemOnlyForTheSubregion) {
  const Regions r = regions(2);
  Result res;
  const int wb = open_winding(r, 0, 1, 10, res);
  res.status = lua_def_curr_wb(wb, 2.0f, 1.0f, res.message).code;
  // The current is already set, so the new side must get its density from this call; no later call
  // recomputes it.
  res.status = lua_add_to_wdg_nt(r.x(1), r.y(), wb, 2.6f, -1, kConnectSeries, res.message).code;
  ASSERT_EQ(res.status, 0);
  const model::SrFields s = read_sr_fields(sides(wb)[1]);
  // The subregion stores whole turns, so 2.6 becomes 3, while the density keeps the fraction. The
  // real part is -2.6 x 2 / 1e-4 = -52000; with 3 turns it would be -60000, far outside the
  // tolerance of 5.
  EXPECT_EQ(s.nturns, 3);
  EXPECT_EQ(s.curdir, -1);
  // 2.6 differs from the winding's 10, so the winding now counts as one with individual turns.
  EXPECT_EQ(read_wb_fields(wb).nturns, 0.0f);
  const model::SeFields e = read_se_fields(r.se[1]);
  // -1 x 2.6 turns x (2 + 1i) A over 1e-4 m^2.
  EXPECT_NEAR(e.curd_re, -2.6f * 2.0f / 1e-4f, 5.0f);
  EXPECT_NEAR(e.curd_im, -2.6f * 1.0f / 1e-4f, 5.0f);
  EXPECT_NEAR(s.area, 1e-4f, 1e-9f);
}

TEST(ScriptWindings, ParallelCoilSideTakesTheTurnsOfTheFirstAndItsDensity) {
  const Regions r = regions(2);
  Result res;
  const int wb = open_winding(r, 0, 1, 10, res);
  // Set before the second square joins, so the first square already has a density of 10 / 1e-4 =
  // 1e5 A/m^2 that the parallel connection has to correct.
  res.status = lua_def_curr_wb(wb, 1.0f, 0.0f, res.message).code;
  res.status = lua_add_to_wdg(r.x(1), r.y(), wb, 1, kConnectParallel, res.message).code;
  ASSERT_EQ(res.status, 0);
  const int first = sides(wb)[0];
  EXPECT_EQ(sides(wb).size(), 1u);
  EXPECT_EQ(subregion_of(r.se[1]), first);
  // 10 turns x 1 A spread over both squares.
  EXPECT_NEAR(read_sr_fields(first).area, 2e-4f, 1e-9f);
  // Both squares must show 5e4: the one that joined takes the density, and the one that was there
  // drops to half because the area doubled.
  for (int se : r.se) EXPECT_NEAR(read_se_fields(se).curd_re, 10.0f / 2e-4f, 1.0f);
}

TEST(ScriptWindings, CoilSidesNeedMeshing) {
  const Regions r = regions(2);
  Result res;
  const int wb = open_winding(r, 0, 1, 10, res);
  // Cleared after the opening, so a valid winding exists and the two calls that add a side are
  // what is tested.
  control().ndchn_with_nodes = 0;
  res.status = lua_add_to_wdg(r.x(1), r.y(), wb, 1, kConnectSeries, res.message).code;
  // Status 0 here does not mean that a side was added; the unchanged list below shows that the
  // call did nothing.
  EXPECT_EQ(res.status, 0);
  res.status = lua_add_to_wdg_nt(r.x(1), r.y(), wb, 2.0f, 1, kConnectSeries, res.message).code;
  EXPECT_EQ(res.status, 0);
  EXPECT_EQ(sides(wb).size(), 1u);
  // The second call asked for 2 turns, which would have set this to 0 if the side had been taken.
  EXPECT_EQ(read_wb_fields(wb).nturns, 10.0f);
}

TEST(ScriptWindings, SeriesCoilSideFromAnUnassignedSubregionBelongsToTheWinding) {
  const Regions r = regions(3);
  int sr = 0;
  model::nxt_srkey(sr);
  model::writ_sr(sr, model::SrFields{});
  // Regions 1 and 2 share one subregion without a winding; list and link are both set so that it
  // can be reached from either end.
  for (int se : {r.se[1], r.se[2]}) {
    model::add_se_to_sr(sr, se);
    model::change_se(se, [&](model::SeFields& e) { e.srkey = sr; });
  }
  Result res;
  const int wb = open_winding(r, 0, 1, 5, res);
  res.status = lua_add_to_wdg(r.x(1), r.y(), wb, -1, kConnectSeries, res.message).code;
  ASSERT_EQ(res.status, 0);
  const model::SrFields s = read_sr_fields(sr);
  EXPECT_EQ(s.wbkey, wb);
  EXPECT_EQ(s.curdir, -1);
  EXPECT_EQ(s.type, model::kWdgWiresCurrent);
  // The whole subregion is taken; picking its other superelement again is refused.
  res.status = lua_add_to_wdg(r.x(2), r.y(), wb, -1, kConnectSeries, res.message).code;
  // Region 2 was not picked before, but it came along with region 1, so it now counts as belonging
  // to a winding.
  EXPECT_EQ(res.status, 3);
  EXPECT_EQ(sides(wb).size(), 2u);
}

TEST(ScriptWindings, ParallelCoilSideLeavesItsUnassignedSubregion) {
  const Regions r = regions(3);
  int sr = 0;
  model::nxt_srkey(sr);
  model::writ_sr(sr, model::SrFields{});
  for (int se : {r.se[1], r.se[2]}) {
    model::add_se_to_sr(sr, se);
    model::change_se(se, [&](model::SeFields& e) { e.srkey = sr; });
  }
  Result res;
  const int wb = open_winding(r, 0, 1, 5, res);
  // In parallel the picked superelement alone moves over to the first coil side, whereas a series
  // connection takes the whole subregion.
  res.status = lua_add_to_wdg(r.x(1), r.y(), wb, 1, kConnectParallel, res.message).code;
  ASSERT_EQ(res.status, 0);
  std::vector<std::int32_t> members;
  int key = sr;
  model::get_sr_se(2, key, members);
  // Region 1 must leave the old list as well as get the new link; otherwise it would be a member
  // of two subregions.
  EXPECT_EQ(members, std::vector<std::int32_t>{r.se[2]});
  EXPECT_EQ(subregion_of(r.se[1]), sides(wb)[0]);
}

TEST(ScriptWindings, BarCarriesItsCurrentMaterialAndVelocity) {
  const Regions r = regions(2);
  // Prepares region 1 for the second bar, which must leave these values alone. Region 0 is given
  // its values by the first bar call.
  model::change_se(r.se[1], [](model::SeFields& e) {
    e.vel_sys = 1;
    e.velo_1 = 3.0f;
    e.velo_2 = 4.0f;
    e.conduc = 1e6f;
    e.rlength = 1.2f;
  });
  Result res;
  int bar = 0;
  res.status = lua_def_new_bar(r.x(0), r.y(), bar, 5, "BAR1", 100.0f, -50.0f, -1, 1.1f, 3.5e7f,
                               2.0f, 2, 0.0f, 10.0f, res.message)
                   .code;
  ASSERT_EQ(res.status, 0) << res.message;
  const model::WbFields w = read_wb_fields(bar);
  // A bar counts as one turn, so its full current goes into the density.
  EXPECT_EQ(w.nturns, 1.0f);
  EXPECT_EQ(w.word, 0);
  EXPECT_EQ(w.cur_re, 100.0f);
  EXPECT_EQ(w.cur_im, -50.0f);
  const model::SrFields s = read_sr_fields(sides(bar)[0]);
  EXPECT_EQ(s.type, model::kWdgBarCurrent);
  EXPECT_EQ(s.nturns, 1);
  EXPECT_EQ(s.curdir, -1);
  EXPECT_EQ(s.cur_re, 100.0f);
  EXPECT_EQ(s.wbkey, bar);
  const model::SeFields e = read_se_fields(r.se[0]);
  EXPECT_EQ(e.cond_typ, model::kWdgBarCurrent);
  EXPECT_EQ(e.conduc, 3.5e7f);
  EXPECT_EQ(e.rlength, 1.1f);
  EXPECT_EQ(e.vel_sys, 2);
  EXPECT_EQ(e.velo_2, 10.0f);
  // Direction -1 turns both parts round: 100 A over 1e-4 m^2 gives -1e6, and -50 A gives +5e5.
  EXPECT_NEAR(e.curd_re, -100.0f / 1e-4f, 10.0f);
  EXPECT_NEAR(e.curd_im, 50.0f / 1e-4f, 10.0f);
  EXPECT_FLOAT_EQ(reluctivity_of(r.se[0]), 0.5f);

  // Without velocity, conductivity, length and permeability: the region keeps its own.
  int second = 0;
  // A length, conductivity or permeability of -1 and velocity system 0 mean no change. Opening a
  // wire winding differs: it resets these superelement fields.
  res.status = lua_def_new_bar(r.x(1), r.y(), second, 5, "BAR2", 1.0f, 0.0f, 1, -1.0f, -1.0f, -1.0f,
                               0, 0.0f, 0.0f, res.message)
                   .code;
  ASSERT_EQ(res.status, 0);
  const model::SeFields kept = read_se_fields(r.se[1]);
  EXPECT_EQ(kept.vel_sys, 1);
  EXPECT_EQ(kept.velo_1, 3.0f);
  EXPECT_EQ(kept.conduc, 1e6f);
  EXPECT_EQ(kept.rlength, 1.2f);
  EXPECT_FLOAT_EQ(reluctivity_of(r.se[1]), 1.0f);
}

TEST(ScriptWindings, FullWindingTableIsReportedNotAStop) {
  const Regions r = regions(1);
  // Blank records are enough to fill the table, because the limit counts windings and not their
  // coil sides.
  for (int i = 0; i < model::kMaxWindings; ++i) {
    int key = 0;
    model::nxt_wbkey(key);
    model::writ_wb(key, model::WbFields{});
  }
  Result res;
  int key = 0;
  res.status = lua_def_branch_of_new_wdg(r.x(0), r.y(), key, 2, "X", 1, 1, 1, 1, res.message).code;
  EXPECT_EQ(res.status, 5);
  EXPECT_EQ(res.message, "Model limit reached: 200 windings");
  EXPECT_EQ(key, 0);
  // The refusal has to come before a subregion is made, or one would be left behind without a
  // winding.
  EXPECT_EQ(model::get_numsr(), 0);
}

}  // namespace
}  // namespace quelm::ts
