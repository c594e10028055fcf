// The circuit data of windings beside the winding table: cage end rings, external sources,
// the conductor factors reset when coil sides are deleted, and the deletion of groups.
#include "model/windings/wdg_circuit_data.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "store/modelfile/model_file.h"
#include "io/files/model_file_state.h"
#include "model/db/db_groups.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/wdg_edit_services.h"
#include "model/windings/winding_data.h"
#include "ring_model.h"
#include "support/test_support.h"

namespace quelm::model {
namespace {

// Windings 1..n, each a square coil side of its own.
void windings(int n) {
  // The keys 1 to n come out only when the model holds no windings yet, since each call below asks
  // for a new key with wb = 0. The tests then use these keys as literals.
  control().coord_system = kCoordCartesian;
  for (int i = 0; i < n; ++i) {
    const float x0 = 0.1f * static_cast<float>(i + 1);
    test::add_rect_se(x0, 0.0f, x0 + 0.01f, 0.01f);
    int wb = 0, status = 0;
    std::string text;
    def_wdg_se_xy(x0 + 0.005f, 0.005f, wb, 2, "W", 1, 1, 0, 1, status, text);
    ASSERT_EQ(status, 0) << text;
  }
}

TEST(WindingCircuitData, CageWithFourValuesGivesBothSidesTheSame) {
  windings(5);
  int status = -1;
  std::string message;
  lua_def_cage_resist(3, 5, 1e-5f, 2e-8f, 1e-5f, 2e-8f, status, message);
  ASSERT_EQ(status, 0);
  int end = 0;
  float r1 = 0, l1 = 0, r2 = 0, l2 = 0;
  get_cage_resist(3, end, r1, l1, r2, l2);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(r1, 1e-5f);
  EXPECT_EQ(l1, 2e-8f);
  EXPECT_EQ(r2, 1e-5f);
  EXPECT_EQ(l2, 2e-8f);
  // The columns the model file carries: end key, then side 1 and side 2.
  const WbTable& t = db().wb_table;
  EXPECT_EQ(t.cage_count[3], 5);
  EXPECT_EQ(t.cage_values[3], (std::array<float, 4>{1e-5f, 2e-8f, 1e-5f, 2e-8f}));
  // Winding 4 lies between the two keys given, yet has no cage data: the values belong to the
  // winding named first, and the end key is stored as part of them. An end key of 0 means that no
  // cage is defined.
  get_cage_resist(4, end, r1, l1, r2, l2);
  EXPECT_EQ(end, 0);
}

TEST(WindingCircuitData, WrongWindingKeyIsAStatusNotAStop) {
  windings(2);
  int status = -1;
  std::string message;
  struct Case {
    int key, end;
    const char* message;
  };
  // Two windings exist, so 7 and 9 are beyond the last key. An end key of 0 is refused as well, so
  // this call cannot be used to clear a cage.
  const Case cases[] = {{7, 1, "Winding key not exist"},
                        {0, 1, "Winding key not exist"},
                        {1, 9, "End winding key not exist"},
                        {1, 0, "End winding key not exist"}};
  for (const Case& c : cases) {
    lua_def_cage_resist(c.key, c.end, 1, 1, 1, 1, status, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, c.message);
  }
  // Winding 1 was a valid key in two of the refused calls, and still nothing was stored for it.
  EXPECT_EQ(db().wb_table.cage_count[1], 0);
  lua_def_ext_source(7, kWaveSinus, kExtSourceVoltage, 1, 0, 50, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "Winding key not exist");
  lua_del_grp(4, status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "Group key not exist");
  lua_del_grp(11, status, message);
  EXPECT_EQ(status, 1);
}

TEST(WindingCircuitData, ExternalSourceRoundTripsWithItsCodes) {
  windings(2);
  int status = -1;
  std::string message;
  lua_def_ext_source(2, kWaveSinus, kExtSourceVoltage, 230.0f, -30.0f, 50.0f, status, message);
  ASSERT_EQ(status, 0);
  int form = -1, type = -1;
  float amplitude = 0, phase = 0, frequency = 0;
  EXPECT_EQ(get_ext_source(2, form, type, amplitude, phase, frequency), 0);
  // The literals pin the numbers behind kWaveSinus and kExtSourceVoltage, so renumbering the
  // constants would fail here.
  EXPECT_EQ(form, 2);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(amplitude, 230.0f);
  EXPECT_EQ(phase, -30.0f);
  EXPECT_EQ(frequency, 50.0f);
  // The three-mode access reads with its own argument order.
  wdg_ext_source_data(kWdgDataRead, 2, type, form, amplitude, frequency, phase);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(form, 2);
  EXPECT_EQ(frequency, 50.0f);
  EXPECT_EQ(phase, -30.0f);
  // Unknown codes are refused.
  lua_def_ext_source(1, 5, kExtSourceCurrent, 1, 0, 50, status, message);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(message, "Source wave form not implemented");
  lua_def_ext_source(1, kWaveConst, 2, 1, 0, 50, status, message);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(message, "Source type not implemented");
  // A winding whose source was refused is still read with status 0 and an amplitude of 0; status 1
  // is kept for a key without a winding, such as 9 below.
  EXPECT_EQ(get_ext_source(1, form, type, amplitude, phase, frequency), 0);
  EXPECT_EQ(amplitude, 0.0f);
  EXPECT_EQ(get_ext_source(9, form, type, amplitude, phase, frequency), 1);
}

TEST(WindingCircuitData, ThreeModeAccessStoresResetsAndIgnoresNoWinding) {
  windings(1);
  int type = kExtSourceCurrent, form = kWaveRect6;
  float amplitude = 10.0f, frequency = 60.0f, phase = 90.0f;
  // Mode 2 stores the arguments, as the values read back by get_ext_source show.
  wdg_ext_source_data(2, 1, type, form, amplitude, frequency, phase);
  int f = 0, t = 0;
  float a = 0, p = 0, fr = 0;
  get_ext_source(1, f, t, a, p, fr);
  EXPECT_EQ(f, kWaveRect6);
  EXPECT_EQ(t, kExtSourceCurrent);
  EXPECT_EQ(fr, 60.0f);
  EXPECT_EQ(p, 90.0f);
  // A reset works on both the stored source and the caller's variables, so values to be kept must
  // be copied first.
  wdg_ext_source_data(kWdgDataReset, 1, type, form, amplitude, frequency, phase);
  EXPECT_EQ(type, kExtSourceExtern);
  EXPECT_EQ(amplitude, 0.0f);
  get_ext_source(1, f, t, a, p, fr);
  EXPECT_EQ(f, kWaveConst);
  EXPECT_EQ(a, 0.0f);
  // Keys that name no winding leave the values as they are.
  type = 7;
  // One winding exists, so neither 0 nor 5 names one. The value 7 would be replaced by a reset or
  // a read that took effect.
  wdg_ext_source_data(kWdgDataReset, 0, type, form, amplitude, frequency, phase);
  wdg_ext_source_data(kWdgDataRead, 5, type, form, amplitude, frequency, phase);
  EXPECT_EQ(type, 7);
}

TEST(WindingCircuitData, DeletingCoilSidesResetsSourceAndConductorFactors) {
  windings(1);
  int status = 0;
  std::string message;
  lua_def_ext_source(1, kWaveCosinus, kExtSourceCurrent, 5.0f, 10.0f, 50.0f, status, message);
  float factor = 0.4f, rlength = 1.3f;
  wdg_se_rlength_data(2, 1, factor, rlength, status, message);
  // The variables are cleared so that 0.4 and 1.3 can come only from the read, not from what was
  // passed in for storing.
  factor = rlength = 0.0f;
  wdg_se_rlength_data(kWdgDataRead, 1, factor, rlength, status, message);
  EXPECT_EQ(factor, 0.4f);
  EXPECT_EQ(rlength, 1.3f);
  // The model has a single superelement, with key 1. It outlives its winding, so its factors can
  // still be read after the deletion.
  const int se = 1;
  int key = 1;
  del_coil_sides(key);
  // The factors go back to 1, not 0: the length from 1.3 and the fill factor from 0.4. Left as
  // they were, they would stay with a region that no longer belongs to a winding.
  EXPECT_EQ(read_se_fields(se).rlength, 1.0f);
  SeMechFields me;
  int k = se;
  read_se_me(2, k, me);
  EXPECT_EQ(me.fill_factor, 1.0f);
  const WbTable& t = db().wb_table;
  // The table row is read directly because the winding is gone. Cleared, it cannot pass the old
  // source on to a later winding that gets key 1 again.
  EXPECT_EQ(t.ext_src_words[1], (std::array<std::int16_t, 2>{0, 0}));
  EXPECT_EQ(t.ext_src_values[1], (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST(WindingCircuitData, ConductorFactorsOfAWindingWithoutSuperelementsAreNotRead) {
  int wb = 0;
  nxt_wbkey(wb);
  writ_wb(wb, WbFields{});
  float factor = 7.0f, rlength = 8.0f;
  int status = -1;
  std::string message;
  // There is no superelement to read from, so the caller's values stay. They must therefore be set
  // before such a read; the reset further down writes 1 to both without needing one.
  wdg_se_rlength_data(kWdgDataRead, wb, factor, rlength, status, message);
  EXPECT_EQ(factor, 7.0f);
  EXPECT_EQ(rlength, 8.0f);
  wdg_se_rlength_data(kWdgDataReset, wb, factor, rlength, status, message);
  EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(rlength, 1.0f);
}

TEST(WindingCircuitData, DeletingAGroupFreesItsWindings) {
  windings(4);
  // The groups get the keys 1 and 2 in this order, which the literals below rely on.
  for (int g = 1; g <= 2; ++g) {
    int key = 0;
    nxt_grpkey(key);
    writ_grp(key, 8, "GRP", 1);
  }
  set_wb_group(1, 2);
  set_wb_group(4, 2);
  set_wb_group(3, 1);
  int status = -1;
  std::string message;
  lua_del_grp(2, status, message);
  ASSERT_EQ(status, 0);
  // Windings 1 and 4 fall back to 0, which means no group. Winding 3 keeps group 1, so the other
  // group is neither emptied nor renumbered.
  EXPECT_EQ(get_wb_group(1), 0);
  EXPECT_EQ(get_wb_group(4), 0);
  EXPECT_EQ(get_wb_group(3), 1);
  EXPECT_EQ(get_grp_count(), 1);
  EXPECT_FALSE(db().grp_table.in_use(2));
  EXPECT_EQ(db().grp_table.name[2], (Name4{' ', ' ', ' ', ' '}));
}

TEST(WindingCircuitData, DeletingAllGroups) {
  windings(1);
  for (int g = 1; g <= 7; ++g) {
    int key = 0;
    nxt_grpkey(key);
    writ_grp(key, 0, "G", 2);
  }
  int status = 0;
  std::string message;
  // The deletions leave gaps in the keys: 3 groups remain, but the highest key is 7. Deleting by
  // running from 1 to the count would miss group 7, the one that winding 1 is put in below.
  for (int g : {2, 4, 5, 6}) lua_del_grp(g, status, message);
  set_wb_group(1, 7);
  ASSERT_EQ(get_grp_count(), 3);  // groups 1, 3 and 7
  lua_del_all_grp();
  EXPECT_EQ(get_grp_count(), 0);
  EXPECT_EQ(get_wb_group(1), 0);
  for (int g = 1; g <= kMaxGroups; ++g) EXPECT_FALSE(db().grp_table.in_use(g));
  lua_del_all_grp();  // nothing left: nothing happens
}

TEST(WindingCircuitData, CircuitDataSurviveTheModelFile) {
  windings(2);
  int status = 0;
  std::string message;
  // The two sides get different values here, unlike in the first cage test, so a file that mixed
  // them up would show in r2 and l2.
  lua_def_cage_resist(1, 2, 1e-5f, 2e-8f, 3e-5f, 4e-8f, status, message);
  lua_def_ext_source(2, kWaveRect3, kExtSourceCurrent, 12.0f, 30.0f, 60.0f, status, message);
  int group = 0;
  nxt_grpkey(group);
  writ_grp(group, 8, "STAR", 1);
  set_wb_group(2, group);
  change_wb(1, [](WbFields& w) {
    w.extra_1 = 0.5f;
    w.extra_2 = 2e-3f;
  });
  quelm::test::ScratchDir dir;
  const std::string file = dir.file("circuit.I7");
  ASSERT_EQ(store::write_model_file(file, 1), 0);
  // The model is emptied between writing and reading. Without this the old values would still be
  // in memory, and the checks would pass even if the file carried none of them.
  reset_state();
  ASSERT_EQ(store::read_model_file(file, 1), 0) << state().io.model_file->message;

  int end = 0;
  float r1 = 0, l1 = 0, r2 = 0, l2 = 0;
  get_cage_resist(1, end, r1, l1, r2, l2);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(r2, 3e-5f);
  EXPECT_EQ(l2, 4e-8f);
  int form = 0, type = 0;
  float amplitude = 0, phase = 0, frequency = 0;
  get_ext_source(2, form, type, amplitude, phase, frequency);
  EXPECT_EQ(form, kWaveRect3);
  EXPECT_EQ(type, kExtSourceCurrent);
  EXPECT_EQ(amplitude, 12.0f);
  EXPECT_EQ(phase, 30.0f);
  EXPECT_EQ(frequency, 60.0f);
  // The membership is compared with the key from before the reset, so the group key must come back
  // unchanged with its winding.
  EXPECT_EQ(get_wb_group(2), group);
  EXPECT_EQ(read_wb_fields(1).extra_1, 0.5f);
  EXPECT_EQ(read_wb_fields(1).extra_2, 2e-3f);
}

}  // namespace
}  // namespace quelm::model
