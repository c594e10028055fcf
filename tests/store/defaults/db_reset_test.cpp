/*
 * Puts the model database to use, resets it with init_counters and checks that allocators,
 * bookkeeping and column contents stand at their start values again. The tests share the one
 * database that db() returns, so what one test leaves in it can reach the next; each therefore
 * resets it before checking start values. build_model fills the database through the record
 * functions, while the later column tests take fresh keys or write straight into table slots. The
 * last test checks the limit of the reset: the control settings outside the database stay as they
 * were.
 */
#include "store/defaults/db_reset.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::io {
namespace db_reset_test {
namespace {

using namespace model;

// Copies the full character range, padding included, so a blank name compares equal to four spaces
// and not to an empty string.
std::string name(const Name4& n) { return std::string(n.begin(), n.end()); }

// A small model with deleted records, so that counters, stacks and cursors are all in use.
void build_model() {
  int n1 = model::test::add_node(0.0f, 0.0f);
  int n2 = model::test::add_node(1.0f, 0.0f);
  int n3 = model::test::add_node(0.0f, 1.0f);
  model::test::add_chain(n1, n2);
  int se = model::test::add_se();
  model::test::add_element(1, se, {n1, n2, n3});
  int p = 0;
  nxt_ptkey(p);
  writ_pnt(p, 0.5f, 0.5f);
  // Added only to be deleted again, so that the node table has a freed key; the first test needs
  // nod_table.top above 0 before it resets.
  int extra = model::test::add_node(2.0f, 2.0f);
  del_nod(extra);
  int wb = 0;
  nxt_wbkey(wb);
  writ_wb(wb, WbFields{});
}

TEST(InitCounters, EveryAllocatorHandsOutKeyOneAfterTheReset) {
  build_model();
  ModelDb& d = db();
  ASSERT_GT(d.nod_table.top, 0);
  // NEQNS lies outside the range NUMPT..NUMWBS checked below, and its 5 has to survive: the reset
  // clears the record counters, not the whole array.
  d.db_counters[NEQNS] = 5;
  store::init_counters();
  for (int c = NUMPT; c <= NUMWBS; ++c)
    EXPECT_EQ(d.db_counters[static_cast<std::size_t>(c)], 0) << c;
  EXPECT_EQ(d.db_counters[NEQNS], 5);
  int key = 0;
  nxt_nkey(key);
  EXPECT_EQ(key, 1);
  nxt_sekey(key);
  EXPECT_EQ(key, 1);
  nxt_ptkey(key);
  EXPECT_EQ(key, 1);
  nxt_wbkey(key);
  EXPECT_EQ(key, 1);
}

TEST(InitCounters, BookkeepingStartsEmptyExceptTheSpareSlotAndTheCurveFileList) {
  build_model();
  ModelDb& d = db();
  // Set by hand to values other than the expected ones: spare table b gets count 0 because the
  // reset has to bring it to 1.
  d.spare_table_a.hwm = 3;
  d.spare_pool_a.top = 2;
  d.spare_table_b.count = 0;
  // The second pass resets a database that is already reset. The preset 1s must be assigned, not
  // added: an increment would give the curve files a high-water mark of 2.
  for (int pass = 0; pass < 2; ++pass) {
    store::init_counters();
    // The rows are built after the reset and copy the values of that moment. A literal 0 under
    // count or top means that the row compares only its other values.
    struct Case {
      const char* table;
      int count, cursor, hwm, top;
      int expected_count, expected_hwm;
    } cases[] = {
        {"points", 0, d.pnt_table.cursor, d.pnt_table.hwm, d.pnt_table.top, 0, 0},
        {"nodes", 0, d.nod_table.cursor, d.nod_table.hwm, d.nod_table.top, 0, 0},
        {"node-element cells", 0, d.nd_el_pool.cursor, d.nd_el_pool.hwm, d.nd_el_pool.top, 0, 0},
        {"elements", 0, d.ele_table.cursor, d.ele_table.hwm, d.ele_table.top, 0, 0},
        {"superelements", 0, d.se_table.cursor, d.se_table.hwm, d.se_table.top, 0, 0},
        {"windings", 0, d.wb_table.cursor, d.wb_table.hwm, d.wb_table.top, 0, 0},
        {"groups", d.grp_table.count, d.grp_table.cursor, d.grp_table.hwm, 0, 0, 0},
        {"spare table a", d.spare_table_a.count, d.spare_table_a.cursor, d.spare_table_a.hwm, 0, 0,
         0},
        {"spare pool a", d.spare_pool_a_count, d.spare_pool_a.cursor, d.spare_pool_a.hwm,
         d.spare_pool_a.top, 0, 0},
        {"spare table b", d.spare_table_b.count, d.spare_table_b.cursor, d.spare_table_b.hwm, 0, 1,
         1},
        {"spare pool b", d.spare_pool_b_count, d.spare_pool_b.cursor, d.spare_pool_b.hwm, 0, 0, 0},
        {"curves", d.mc_table.count, d.mc_table.cursor, d.mc_table.hwm, 0, 0, 0},
        {"curve files", d.cf_table.count, d.cf_table.cursor, d.cf_table.hwm, 0, 0, 1},
        {"curve-file cells", d.cf_mc_count, d.cf_mc_pool.cursor, d.cf_mc_pool.hwm, 0, 0, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.table) + (pass ? ", second reset" : ""));
      EXPECT_EQ(c.count, c.expected_count);
      EXPECT_EQ(c.cursor, 0);
      EXPECT_EQ(c.hwm, c.expected_hwm);
      EXPECT_EQ(c.top, 0);
    }
  }
}

TEST(InitCounters, NewRecordsFindTheirPresetColumns) {
  store::init_counters();
  ModelDb& d = db();
  int se = 0, sr = 0, wb = 0;
  // Keys are taken first, so the checks read the slot a caller would get: the presets have to
  // survive the allocation too.
  nxt_sekey(se);
  nxt_srkey(sr);
  nxt_wbkey(wb);
  EXPECT_EQ(d.se_table.vel_sys[static_cast<std::size_t>(se)], -1);
  EXPECT_EQ(d.se_table.temperature[static_cast<std::size_t>(se)], 20.0f);
  EXPECT_EQ(name(d.sr_table.name[static_cast<std::size_t>(sr)]), "----");
  EXPECT_EQ(name(d.wb_table.name[static_cast<std::size_t>(wb)]), "----");
  EXPECT_EQ(d.wb_table.word[static_cast<std::size_t>(wb)], -1);
  EXPECT_EQ(name(d.cf_table.name[1]), "CFNA");
  EXPECT_EQ(name(d.cf_table.name[2]), "CFNA");
  // Keys start at 1, so the capacity itself is a valid index; a reset that stopped one slot short
  // would show here.
  EXPECT_EQ(name(d.grp_table.name[kMaxGroups]), "    ");
  EXPECT_EQ(std::string(d.mc_table.name[kMaxCurves].begin(), d.mc_table.name[kMaxCurves].end()),
            std::string(80, ' '));
  EXPECT_EQ(std::string(d.spare_table_b.text[1].begin(), d.spare_table_b.text[1].end()),
            std::string(80, ' '));
}

TEST(InitCounters, ColumnsAreClearedOverTheirWholeCapacity) {
  ModelDb& d = db();
  // Values in the last slots, far above any high-water mark.
  d.nod_table.x[kMaxNodes] = 1.0f;
  d.nod_table.sol_2[kMaxNodes] = 1.0f;
  d.nd_el_pool.value[kMaxNodeEleCells] = 3;
  d.ele_table.mag_2[kMaxElements] = 1.0f;
  d.se_table.e_modul[kMaxSuperelements] = 2.0f;
  d.se_table.vel_sys[kMaxSuperelements] = 2;
  d.sr_table.area[kMaxSubregions] = 1.0f;
  d.wb_sr_pool.link[kMaxWbSrCells] = 4;
  d.pnt_table.free_keys[kMaxPoints] = 7;
  d.spare_table_a.word_2[kSpareSlotsA] = 9;
  store::init_counters();
  EXPECT_EQ(d.nod_table.x[kMaxNodes], 0.0f);
  EXPECT_EQ(d.nod_table.sol_2[kMaxNodes], 0.0f);
  EXPECT_EQ(d.nd_el_pool.value[kMaxNodeEleCells], 0);
  EXPECT_EQ(d.ele_table.mag_2[kMaxElements], 0.0f);
  EXPECT_EQ(d.se_table.e_modul[kMaxSuperelements], 0.0f);
  // Cleared means the column's own start value, which is -1 for vel_sys and 0 for the other
  // columns tested here.
  EXPECT_EQ(d.se_table.vel_sys[kMaxSuperelements], -1);
  EXPECT_EQ(d.sr_table.area[kMaxSubregions], 0.0f);
  EXPECT_EQ(d.wb_sr_pool.link[kMaxWbSrCells], 0);
  EXPECT_EQ(d.pnt_table.free_keys[kMaxPoints], 0);
  EXPECT_EQ(d.spare_table_a.word_2[kSpareSlotsA], 0);
}

TEST(InitCounters, ControlSettingsAreLeftAlone) {
  state().base.control->coord_system = kCoordRz;
  state().base.control->ctrl_word_block.set_integer(20, 4);
  store::init_counters();
  EXPECT_EQ(state().base.control->coord_system, kCoordRz);
  EXPECT_EQ(state().base.control->ctrl_word_block.integer(20), 4);
}

}  // namespace
}  // namespace db_reset_test
}  // namespace quelm::io
