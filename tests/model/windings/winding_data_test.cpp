// The data of one winding: defaults, read and define through the windings-mask values, the
// current densities of its coil sides, the direction convention and the deletion of windings.
#include "model/windings/winding_data.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace {


// Two square coil sides of 1e-4 m^2 in one winding of 10 turns and 5 A, directions +1 and -1.
// The areas come from single-precision coordinates: densities agree to 1e-5 relative.
struct TwoSides {
  int wb = 0;
  int se1 = 0, se2 = 0;
};

TwoSides two_sides(int coord = kCoordCartesian) {
  control().coord_system = coord;
  TwoSides t;
  t.se1 = test::add_rect_se(0.10f, 0.0f, 0.11f, 0.01f);
  t.se2 = test::add_rect_se(0.20f, 0.0f, 0.21f, 0.01f);
  int status = 0;
  std::string text;
  def_wdg_se_xy(0.105f, 0.005f, t.wb, 3, "PH1", 10, 5, 0, 1, status, text);
  def_wdg_se_xy(0.205f, 0.005f, t.wb, 3, "PH1", 10, 5, 0, -1, status, text);
  return t;
}

TEST(WindingDataTest, DefaultsLeaveTheModelAlone) {
  for (int coord : {kCoordPolar, kCoordCartesian}) {
    reset_state();
    TwoSides t = two_sides(coord);
    WdgData d;
    d.mask_int(kMaskWdgKey) = 17;
    d.colour = 9;
    manage_wdg_data(0, t.wb, d);
    EXPECT_EQ(d.mask_int(kMaskWdgKey), 0);
    EXPECT_EQ(d.mask_int(kMaskWdgKind), kWdgWiresCurrent);
    EXPECT_EQ(d.mask_int(kMaskWdgDefault), 1);
    EXPECT_EQ(d.mask_real(kMaskTurns), 1.0f);
    EXPECT_EQ(d.mask_text(kMaskWdgName), std::string(17, ' '));
    EXPECT_EQ(d.colour, 1);
    EXPECT_EQ(d.turns_mode, 1);
    EXPECT_EQ(d.mu_r, 1.0f);
    EXPECT_EQ(d.conductivity, 5.7e7f);
    EXPECT_EQ(d.vel_system, coord == kCoordPolar ? 4 : 3);
    EXPECT_EQ(read_wb_fields(t.wb).col, 3);
  }
}

TEST(WindingDataTest, CoilSidesOfOppositeDirectionGetOppositeDensities) {
  TwoSides t = two_sides();
  EXPECT_NEAR(read_se_fields(t.se1).curd_re, 5e5f, 5.0f);
  EXPECT_NEAR(read_se_fields(t.se2).curd_re, -5e5f, 5.0f);
  // Redefined with 2 A through the mask values: the densities follow.
  WdgData d;
  manage_wdg_data(1, t.wb, d);
  EXPECT_EQ(d.mask_real(kMaskValue1), 5.0f);
  EXPECT_EQ(d.mask_text(kMaskWdgName), "PH1" + std::string(14, ' '));
  EXPECT_EQ(d.sr_list.size(), 2u);
  d.mask_real(kMaskValue1) = 2.0f;
  d.mask_real(kMaskValue2) = 1.0f;
  d.colour = 6;
  manage_wdg_data(2, t.wb, d);
  EXPECT_NEAR(read_se_fields(t.se1).curd_re, 2e5f, 2.0f);
  EXPECT_NEAR(read_se_fields(t.se2).curd_im, -1e5f, 1.0f);
  EXPECT_EQ(read_se_fields(t.se1).col, 6);
  EXPECT_EQ(read_wb_fields(t.wb).col, 6);
  EXPECT_EQ(state().calc.multi_wdg->amplitude[static_cast<std::size_t>(t.wb - 1)], 2.0f);
  SrFields s;
  int sr = d.sr_list[0];
  read_sr(2, sr, s);
  EXPECT_NEAR(s.area, 1e-4f, 1e-9f);
  EXPECT_EQ(s.nturns, 10);
}

// Windings 1, 3 and 4, one coil side each: the second of four deleted.
std::vector<int> windings_with_a_gap() {
  control().coord_system = kCoordCartesian;
  std::vector<int> keys;
  for (int i = 0; i < 4; ++i) {
    const float x = 0.1f * static_cast<float>(i + 1);
    test::add_rect_se(x, 0.0f, x + 0.01f, 0.01f);
    int wb = 0, status = 0;
    std::string text;
    def_wdg_se_xy(x + 0.005f, 0.005f, wb, 3, "W", 10, 1, 0, 1, status, text);
    keys.push_back(wb);
  }
  int gone = keys[1];
  del_coil_sides(gone);
  keys.erase(keys.begin() + 1);
  return keys;
}

// The amplitudes of the multi-position runs are those of the entries of the run's excitation
// list: a current defined for a winding goes to the entry that names it, whatever its key or
// place, and nowhere when the list does not hold it; without a list, to the entry the winding
// takes when a run lists every winding in key order (and the model file keeps them so).
TEST(WindingDataTest, ADefinedCurrentIsTheAmplitudeOfTheRunEntryOfItsWinding) {
  struct Entry {
    std::int32_t kind, key;
  };
  struct Case {
    const char* name;
    std::vector<Entry> list;
    std::array<float, 3> want;
  } cases[] = {
      {"the windings in key order", {{7, 1}, {7, 3}, {7, 4}}, {10.0f, 4.0f, 10.0f}},
      {"another order, a sign", {{7, 4}, {7, -3}, {7, 1}}, {10.0f, 4.0f, 10.0f}},
      {"subregion 3, winding 3 not listed", {{6, 3}, {7, 1}}, {10.0f, 10.0f, 10.0f}},
      {"no list", {}, {10.0f, 4.0f, 10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    ASSERT_EQ(windings_with_a_gap(), (std::vector<int>{1, 3, 4}));
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.amplitude.fill(10.0f);
    t.key_count = static_cast<std::int32_t>(c.list.size());
    for (std::size_t i = 0; i < c.list.size(); ++i) {
      t.kind[i] = c.list[i].kind;
      t.keys[i] = c.list[i].key;
    }
    WdgData d;
    manage_wdg_data(1, 3, d);
    d.mask_real(kMaskValue1) = -4.0f;
    manage_wdg_data(-2, 3, d);
    EXPECT_EQ(read_wb_fields(3).cur_re, -4.0f);
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(t.amplitude[i], c.want[i]) << i;
  }
}

TEST(WindingDataTest, IndividualTurnsReadBackAsTurnsModeTwo) {
  TwoSides t = two_sides();
  // The second coil side has 20 turns of its own; the winding none.
  std::vector<std::int32_t> srs;
  get_wb_sr(t.wb, srs);
  SrFields s;
  int sr = srs[1];
  read_sr(2, sr, s);
  s.nturns = 20;
  rewr_sr(sr, s);
  WbFields w = read_wb_fields(t.wb);
  int k = t.wb;
  read_wb(2, k, w);
  w.nturns = 0.0f;
  rewr_wb(t.wb, w);
  WdgData d;
  manage_wdg_data(1, t.wb, d);
  EXPECT_EQ(d.turns_mode, 2);
  EXPECT_EQ(d.mask_real(kMaskTurns), 0.0f);
  manage_wdg_data(2, t.wb, d);
  EXPECT_NEAR(read_se_fields(t.se1).curd_re, 5e5f, 5.0f);
  EXPECT_NEAR(read_se_fields(t.se2).curd_re, -1e6f, 10.0f);
  // The current-density update follows the same turns.
  set_wdg_curdens(t.wb, 0);
  EXPECT_NEAR(read_se_fields(t.se2).curd_re, -1e6f, 10.0f);
}

// A rewrite with new turns carries them into the coil sides of wires of every source, which the
// field solution reads; individual turns (0 for the winding) and bars leave each coil side's own.
TEST(WindingDataTest, ARewriteCarriesTheWindingsTurnsIntoItsCoilSides) {
  struct Case { int kind; float turns; int side_turns; } cases[] = {
      {kWdgWiresCurrent, 20.0f, 20}, {kWdgWiresFlux, 20.0f, 20}, {kWdgWiresVoltage, 20.0f, 20},
      {kWdgWiresFlux, 0.0f, 10},     {kWdgBarFlux, 1.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.turns);
    reset_state();
    TwoSides t = two_sides();
    WdgData d;
    manage_wdg_data(1, t.wb, d);
    d.mask_int(kMaskWdgKind) = c.kind;
    manage_wdg_data(2, t.wb, d);
    d.mask_real(kMaskTurns) = c.turns;
    manage_wdg_data(-2, t.wb, d);
    std::vector<std::int32_t> srs;
    get_wb_sr(t.wb, srs);
    ASSERT_EQ(srs.size(), 2u);
    for (const std::int32_t sr : srs) {
      SrFields s;
      int key = sr;
      read_sr(kByKey, key, s);
      EXPECT_EQ(s.nturns, c.side_turns);
    }
  }
}

TEST(WindingDataTest, FluxIsStoredPerMetreInPlanarModels) {
  for (int coord : {kCoordCartesian, kCoordRz}) {
    reset_state();
    TwoSides t = two_sides(coord);
    WdgData d;
    manage_wdg_data(1, t.wb, d);
    d.mask_int(kMaskWdgKind) = kWdgWiresFlux;
    d.mask_real(kMaskValue1) = 0.002f;
    d.mask_real(kMaskExtRes) = 0.5f;
    manage_wdg_data(2, t.wb, d);
    float scale = coord == kCoordRz ? 1.0f : 1000.0f;
    EXPECT_FLOAT_EQ(read_wb_fields(t.wb).volt_re, 0.002f * scale);
    EXPECT_FLOAT_EQ(read_wb_fields(t.wb).extra_1, 0.5f * scale);
    EXPECT_EQ(read_wb_fields(t.wb).cur_re, 0.0f);  // mode 2 clears the unused pair
    EXPECT_EQ(read_se_fields(t.se1).curd_re, 0.0f);
    EXPECT_EQ(read_se_fields(t.se1).cond_typ, kWdgWiresFlux);
    WdgData back;
    manage_wdg_data(1, t.wb, back);
    EXPECT_FLOAT_EQ(back.mask_real(kMaskValue1), 0.002f);
    EXPECT_FLOAT_EQ(back.mask_real(kMaskExtRes), 0.5f);
    EXPECT_EQ(back.mask_int(kMaskWdgKind), kWdgWiresFlux);
  }
}

TEST(WindingDataTest, ModeTwoClearsTheSourceOfACurrentFedWindingModeMinusTwoKeepsIt) {
  for (int mode : {2, -2}) {
    reset_state();
    TwoSides t = two_sides();
    WbFields w = read_wb_fields(t.wb);
    int k = t.wb;
    read_wb(2, k, w);
    w.volt_re = 3.0f;
    w.volt_im = 4.0f;
    rewr_wb(t.wb, w);
    WdgData d;
    d.mask_int(kMaskWdgKind) = kWdgWiresCurrent;
    d.mask_real(kMaskValue1) = 1.0f;
    d.mask_real(kMaskTurns) = 10.0f;
    d.colour = 3;
    manage_wdg_data(mode, t.wb, d);
    EXPECT_EQ(read_wb_fields(t.wb).volt_re, mode == 2 ? 0.0f : 3.0f);
    EXPECT_EQ(read_wb_fields(t.wb).volt_im, mode == 2 ? 0.0f : 4.0f);
  }
}

TEST(WindingDataTest, BarMaterialIsKeptInTheSuperelementsAndElements) {
  for (int coord : {kCoordPolar, kCoordCartesian}) {
    reset_state();
    TwoSides t = two_sides(coord);
    WdgData d;
    manage_wdg_data(1, t.wb, d);
    d.mask_int(kMaskWdgKind) = kWdgBarCurrent;
    d.mask_real(kMaskValue1) = 300.0f;
    d.mu_r = 4.0f;
    d.conductivity = 3.5e7f;
    d.curve_key = 2;
    d.vel1 = d.vel2 = 0.0f;
    manage_wdg_data(2, t.wb, d);
    SeFields f = read_se_fields(t.se1);
    EXPECT_EQ(f.vel_sys, -1);
    EXPECT_EQ(f.conduc, 3.5e7f);
    EXPECT_EQ(f.mcv_typ, 2);
    // The whole bar current over the area; in polar models the elements are straight in r and
    // phi, so the area of this x-y rectangle differs from 1e-4 m^2 by a few parts in 10^4.
    EXPECT_NEAR(f.curd_re, 3e6f, coord == kCoordPolar ? 3000.0f : 30.0f);
    WdgData back;
    manage_wdg_data(1, t.wb, back);
    EXPECT_EQ(back.vel_system, coord == kCoordPolar ? 4 : 3);
    EXPECT_FLOAT_EQ(back.mu_r, 4.0f);
    EXPECT_EQ(back.curve_key, 2);
    EXPECT_EQ(back.conductivity, 3.5e7f);
    // A moving bar in r/phi components.
    d.vel_system = 4;
    d.vel2 = 10.0f;
    manage_wdg_data(2, t.wb, d);
    EXPECT_EQ(read_se_fields(t.se1).vel_sys, 2);
  }
}

TEST(WindingDataTest, TransientProblemsTakeTheCurrentWithoutFactor) {
  TwoSides t = two_sides();
  control().problem_type = 3;
  WdgData d;
  manage_wdg_data(1, t.wb, d);
  d.mask_real(kMaskValue1) = 7.0f;
  manage_wdg_data(2, t.wb, d);
  EXPECT_EQ(read_wb_fields(t.wb).cur_re, 7.0f);
  EXPECT_EQ(read_wb_fields(t.wb).volt_re, 0.0f);
  WdgData back;
  manage_wdg_data(1, t.wb, back);
  EXPECT_EQ(back.mask_real(kMaskValue1), 7.0f);
  EXPECT_EQ(back.mask_real(kMaskValue2), 0.0f);
}

TEST(WindingDataTest, EmptyWindingIsFreedByTheCurrentDensityUpdate) {
  TwoSides t = two_sides();
  std::vector<std::int32_t> srs;
  get_wb_sr(t.wb, srs);
  for (std::int32_t sr : srs) {
    SrFields s;
    int k = sr;
    read_sr(2, k, s);
    s.wbkey = 0;
    rewr_sr(sr, s);
  }
  set_wdg_curdens(t.wb, 0);
  const ModelDb& d = db();
  EXPECT_FALSE(d.wb_table.in_use(t.wb));
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(d.db_counters[NUMWBS], 0);
  EXPECT_EQ(d.wb_table.hwm, 0);
  EXPECT_EQ(d.wb_table.cursor, 0);
  EXPECT_EQ(d.wb_sr_pool.hwm, 0);
  set_wdg_curdens(0, 0);  // a key below 1 does nothing
}

TEST(WindingDataTest, DeletingWindingsKeepsTheirCoilSidesAsPlainSubregions) {
  // Nothing to delete.
  lua_del_all_coils();
  int free_key = 5;
  del_coil_sides(free_key);
  EXPECT_EQ(free_key, 0);

  TwoSides t = two_sides();
  int other = 0, status = 0;
  std::string text;
  int se3 = test::add_rect_se(0.30f, 0.0f, 0.31f, 0.01f);
  def_wdg_se_xy(0.305f, 0.005f, other, 2, "PH2", 4, 1, 0, 1, status, text);
  int numsr = get_numsr();
  lua_del_all_coils();
  EXPECT_EQ(get_numwb(), 0);
  EXPECT_EQ(get_numsr(), numsr);
  for (int key : {t.se1, t.se2, se3}) {
    SeFields f = read_se_fields(key);
    EXPECT_EQ(f.cond_typ, kWdgNone);
    EXPECT_EQ(f.col, 7);
    EXPECT_EQ(f.curd_re, 0.0f);
    int s = key, sr = 0, w = 0;
    get_upkeys_se(2, s, sr, w);
    EXPECT_NE(sr, 0);
    EXPECT_EQ(w, 0);
    SrFields r;
    read_sr(2, sr, r);
    EXPECT_EQ(r.curdir, 0);
    EXPECT_EQ(r.type, kWdgNone);
  }
}

TEST(WindingDataTest, DisplayedDirectionIsTheStoredOneOnlyInRzModels) {
  struct Case {
    int coord, mode, shown, stored, want_shown, want_stored;
  };
  const Case cases[] = {
      {kCoordCartesian, 1, 0, 1, -1, 1}, {kCoordPolar, 1, 0, -1, 1, -1},
      {kCoordRz, 1, 0, -1, -1, -1},      {kCoordCartesian, 2, -1, 0, -1, 1},
      {kCoordRz, 2, -1, 0, -1, -1},      {kCoordPolar, 3, 5, 6, 5, 6},
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    int shown = c.shown, stored = c.stored;
    conv_wdg_dir(c.mode, shown, stored);
    EXPECT_EQ(shown, c.want_shown);
    EXPECT_EQ(stored, c.want_stored);
  }
}

TEST(WindingDataTest, RegionAtAPointRefusals) {
  control().coord_system = kCoordCartesian;
  test::add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  struct Case {
    const char* name;
    float x, y;
    int status;
    const char* text;
  };
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(0.005f, 0.005f, wb, 2, "A", 1, 1, 0, 1, status, text);
  ASSERT_EQ(status, 0);
  int again = 0;
  def_wdg_se_xy(0.005f, 0.005f, again, 2, "A", 1, 1, 0, 1, status, text);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(text, "Region belongs to a winding, try next or delete");
  EXPECT_EQ(again, 0);
  int none = 0;
  def_wdg_se_xy(0.5f, 0.5f, none, 2, "A", 1, 1, 0, 1, status, text);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text, " No mesh at pointer location");
  control().ndchn_with_nodes = 0;
  def_wdg_se_xy(0.5f, 0.5f, none, 2, "A", 1, 1, 0, 1, status, text);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(none, 1);
}

}  // namespace
}  // namespace quelm::model
