// Behaviour every table shares: key handout, key check, rewrite protocol, deletion, counts and
// the capacity limits, run over all tables from one list of cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_curves.h"
#include "model/db/db_groups.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::model {
namespace {

using test::stop_text;

// One table's operations behind a common set of signatures, so that a single test body can run
// over every entry. The stack flag selects which order of key reuse a test expects. Key handout
// and key check report under different routine names, so check_routine holds the name the check
// prints, such as NXT_PPTR for points.
struct TableOps {
  const char* name;
  bool stack;                      // free-key stack, else lowest free key
  std::function<int()> next;       // next free key
  std::function<void(int)> write;  // a record at the key (key check first)
  std::function<void(int)> erase;
  std::function<void(int)> read;     // read by key, making it current
  std::function<void(int)> rewrite;  // empty when the table has no rewrite
  std::function<int()> count;
  std::string check_routine;  // the key check's routine name
  std::string missing_read;   // text of a rewrite without read
};

// Turns the key routines' output argument into a return value, so they fit the next member.
int next_of(void (*f)(int&)) {
  int k;
  f(k);
  return k;
}

// The entries keep no data of their own and work on the global model, so a list stays usable after
// reset_state(). The read entries discard the fields they fetch: what counts is that the record
// becomes the current one. Curves and groups pass nullptr for the rewrite, which the rewrite tests
// take as a sign to skip them.
std::vector<TableOps> all_tables() {
  return {
      {"points", true, [] { return next_of(nxt_ptkey); },
       [](int k) { writ_pnt(k, static_cast<float>(k), 0.0f); }, del_pnt,
       [](int k) {
         float x, y;
         read_pnt(2, k, x, y);
       },
       [](int k) { rewr_pnt(k, 1.0f, 1.0f); }, get_numpt, "NXT_PPTR",
       " F-ERROR in subroutine REWR_PNT; missing READ_PNT"},
      {"lines", true, [] { return next_of(nxt_lnkey); }, [](int k) { writ_lin(k, 1, 2); }, del_lin,
       [](int k) {
         int a, b;
         read_lin(2, k, a, b);
       },
       [](int k) { rewr_lin(k, 2, 1); }, get_numln, "NXT_LPTR",
       " F-ERROR in subroutine REWR_LIN; missing READ_LIN"},
      {"nodes", true, [] { return next_of(nxt_nkey); },
       [](int k) { writ_nod(k, 0, 0, 0, 0, 1.0f, 2.0f, 0.0f, 0.0f); }, del_nod,
       [](int k) {
         int b, p, s;
         float x, y, v, w;
         read_nod(2, k, 0, b, p, s, x, y, v, w);
       },
       [](int k) { rewr_nod(k, 0, 3, 0, 0, 1.0f, 2.0f, 0.0f, 0.0f); }, get_numnd, "NXT_NPTR",
       " F-ERROR in subroutine REWR_NOD; missing READ_NOD"},
      {"node chains", true, [] { return next_of(nxt_nckey); },
       [](int k) { writ_ndchn(k, 1, 2, 0); }, del_ndchn_rec,
       [](int k) {
         int a, b, m;
         read_ndchn(2, k, a, b, m);
       },
       [](int k) { rewr_ndchn(k, 2, 1, 0); }, get_numnc, "NXT_NCPTR",
       " F-ERROR in subroutine REWR_NDCHN; missing READ_NDCHN"},
      {"elements", true, [] { return next_of(nxt_ekey); },
       [](int k) { writ_ele(k, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f); }, del_ele,
       [](int k) {
         int t, s;
         float a, b, c, d;
         read_ele(2, k, t, s, a, b, c, d);
       },
       [](int k) { rewr_ele(k, 1, 0, 0.5f, 0.5f, 0.0f, 0.0f); }, get_numel, "NXT_EPTR",
       " F-ERROR in subroutine REWR_ELE, missing READ_ELE"},
      {"superelements", true, [] { return next_of(nxt_sekey); },
       [](int k) { writ_se(k, SeFields{}); }, del_se,
       [](int k) {
         SeFields f;
         read_se(2, k, f);
       },
       [](int k) { rewr_se(k, SeFields{}); }, get_numse, "NXT_SEPTR",
       " F-ERROR in subroutine REWR_SE, missing READ_SE"},
      {"subregions", false, [] { return next_of(nxt_srkey); },
       [](int k) { writ_sr(k, SrFields{}); }, del_sr,
       [](int k) {
         SrFields f;
         read_sr(2, k, f);
       },
       [](int k) { rewr_sr(k, SrFields{}); }, get_numsr, "NXT_SRPTR",
       " F-ERROR in subroutine REWR_SR, missing READ_SR"},
      {"windings", false, [] { return next_of(nxt_wbkey); }, [](int k) { writ_wb(k, WbFields{}); },
       del_wb,
       [](int k) {
         WbFields f;
         read_wb(2, k, f);
       },
       [](int k) { rewr_wb(k, WbFields{}); }, get_numwb, "NXT_WBPTR",
       " F-ERROR in subroutine REWR_WB, missing READ_WB"},
      {"curves", false,
       [] {
         // The error flag is dropped here because the tests using this list stay well below the
         // curve capacity; the flag has its own test further down.
         int k, e;
         nxt_mckey(k, e);
         return k;
       },
       [](int k) {
         writ_mc(k, "C" + std::to_string(k) + ".MC", "", "");
         add_mc_to_cf(k);
       },
       del_mc,
       [](int k) {
         std::string a, b, c;
         read_mc(2, k, a, b, c);
       },
       nullptr, get_nummc, "NXT_MCPTR", ""},
      {"groups", false, [] { return next_of(nxt_grpkey); }, [](int k) { writ_grp(k, k, "G", 0); },
       del_grp,
       [](int k) {
         int n, t;
         std::string s;
         read_grp(2, k, n, s, t);
       },
       nullptr, get_grp_count, "NXT_GRPPTR", ""},
  };
}

// Each key is written before the next is asked for, since asking alone reserves nothing. After a
// reset this gives the keys 1 to n.
void fill(const TableOps& t, int n) {
  for (int i = 0; i < n; ++i) t.write(t.next());
}

TEST(DbTables, NewKeysFollowTheHighWaterMarkAndCountsFollowWritesAndDeletes) {
  for (const TableOps& t : all_tables()) {
    reset_state();
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.next(), 1);
    // After five writes the high-water mark is 5, so the next key is 6. Deleting key 2 lowers the
    // count to 4.
    fill(t, 5);
    EXPECT_EQ(t.count(), 5);
    EXPECT_EQ(t.next(), 6);
    t.erase(2);
    EXPECT_EQ(t.count(), 4);
  }
}

// Keys 3 and 7 are deleted in that order. A stack table returns 7 and then 3, the others 3 and
// then 7. With both gaps filled, each table goes on at 9, one above the high-water mark of 8.
TEST(DbTables, StackTablesHandOutTheKeyDeletedLastAndLowestFreeTablesTheLowest) {
  for (const TableOps& t : all_tables()) {
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 8);
    t.erase(3);
    t.erase(7);
    int first = t.next();
    // The first key has to be written before the second is asked for, or the same key would come
    // back.
    t.write(first);
    int second = t.next();
    t.write(second);
    if (t.stack) {
      EXPECT_EQ(first, 7);
      EXPECT_EQ(second, 3);
    } else {
      EXPECT_EQ(first, 3);
      EXPECT_EQ(second, 7);
    }
    EXPECT_EQ(t.next(), 9);
  }
}

TEST(DbTables, NextKeyIsHandedOutAgainUntilARecordIsWritten) {
  for (const TableOps& t : all_tables()) {
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 3);
    EXPECT_EQ(t.next(), 4);
    EXPECT_EQ(t.next(), 4);
    // The same rule for a reused key; stack tables get the corresponding check in the next test.
    if (!t.stack) {
      t.erase(2);
      EXPECT_EQ(t.next(), 2);
      EXPECT_EQ(t.next(), 2);
    }
  }
}

// Asking for the next key writes nothing: the key deleted last stays on the stack until a
// record is written at it, so a key asked for and not used is handed out again, not lost.
TEST(DbTables, StackTableHandsOutTheKeyDeletedLastUntilARecordIsWrittenThere) {
  for (const TableOps& t : all_tables()) {
    if (!t.stack) continue;
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 5);
    t.erase(2);
    t.erase(4);
    EXPECT_EQ(t.next(), 4);
    EXPECT_EQ(t.next(), 4);
    t.write(4);
    EXPECT_EQ(t.next(), 2);
    EXPECT_EQ(t.next(), 2);
    t.write(2);
    // Both deleted keys are in use again, so the handout returns to the high-water mark plus one,
    // and the count is back at five.
    EXPECT_EQ(t.next(), 6);
    EXPECT_EQ(t.count(), 5);
  }
}

// Writing at a deleted key without asking for it must also take that key off the free stack. If it
// stayed there, the next handout would return 3, which is in use, instead of 6.
TEST(DbTables, KeyOnTheStackUsedByACallerIsNotHandedOutAgain) {
  for (const TableOps& t : all_tables()) {
    if (!t.stack) continue;
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 5);
    t.erase(3);
    t.write(3);  // an import keeping its own numbering
    EXPECT_EQ(t.next(), 6);
  }
}

// With keys 1 to 3 written, 5 would leave a gap and is illegal, 2 is taken, and 0 and -1 lie below
// the first key. Only 4 is accepted. The count of 3 after the four refusals shows that the check
// runs before anything is counted.
TEST(DbTables, CallerChosenKeyMustBeFreeAndAtMostOneAboveTheHighWaterMark) {
  for (const TableOps& t : all_tables()) {
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 3);
    const std::string prefix = " F-ERROR in subroutine " + t.check_routine;
    EXPECT_EQ(stop_text([&] { t.write(5); }), prefix + ", illegal key ");
    EXPECT_EQ(stop_text([&] { t.write(2); }), prefix + ", duplicated key ");
    EXPECT_EQ(stop_text([&] { t.write(0); }), prefix + ", illegal key ");
    EXPECT_EQ(stop_text([&] { t.write(-1); }), prefix + ", illegal key ");
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(stop_text([&] { t.write(4); }), "<no stop>");
    EXPECT_EQ(t.count(), 4);
  }
}

// Reading makes a record the current one, and a rewrite must name that record. Reading 6 after 5
// moves the cursor, so rewriting 5 is refused although it was read a moment before.
TEST(DbTables, RewriteIsAcceptedOnlyRightAfterReadingTheSameRecord) {
  for (const TableOps& t : all_tables()) {
    if (!t.rewrite) continue;
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 6);
    t.read(5);
    EXPECT_EQ(stop_text([&] { t.rewrite(5); }), "<no stop>");
    t.read(5);
    t.read(6);
    EXPECT_EQ(stop_text([&] { t.rewrite(5); }), t.missing_read);
    EXPECT_EQ(t.count(), 6);
  }
}

// The cursor matches the key here, so comparing the two is not enough: the rewrite must also find
// that the record no longer exists.
TEST(DbTables, RewriteOfADeletedRecordIsRefused) {
  for (const TableOps& t : all_tables()) {
    if (!t.rewrite) continue;
    reset_state();
    SCOPED_TRACE(t.name);
    fill(t, 4);
    t.erase(4);  // deletion moves the cursor onto the deleted key
    EXPECT_EQ(stop_text([&] { t.rewrite(4); }), t.missing_read);
    EXPECT_EQ(t.count(), 3);
  }
}

// ---- Capacities -----------------------------------------------------------------------------

struct CapacityCase {
  // For the tables and pools that stop the program when full; text is the complete message
  // expected, compared character for character.
  const char* name;
  std::function<void()> fill_up;  // brings the table or pool to its capacity
  std::function<void()> take;     // asks for one more key or cell
  std::string text;
};

// A table whose keys 1..capacity were all written and never deleted.
template <class T>
void full_table(T& table, std::int32_t& count) {
  // Sets the bookkeeping directly instead of writing every record. Keys start at 1, so the flags
  // run from 1 to the capacity inclusive. Flags, high-water mark and count must agree: in a
  // lowest-free table, a count below the mark would give the index management error instead of the
  // capacity message.
  for (int k = 1; k <= table.capacity; ++k) table.flag[static_cast<std::size_t>(k)] = 1;
  table.hwm = table.capacity;
  count = table.capacity;
}

// The counterpart for cell pools, which have no flag array: a nonzero value marks a cell as used.
// The count is passed separately because it lives outside the pool.
template <class P>
void full_pool(P& pool, std::int32_t& count) {
  for (int c = 1; c <= pool.capacity; ++c) pool.value[static_cast<std::size_t>(c)] = 1;
  pool.hwm = pool.capacity;
  count = pool.capacity;
}

TEST(DbCapacity, ExhaustedTablesAndPoolsStopWithTheirTexts) {
  // The explicit reference return type matters: without it the lambda would return the model by
  // value and the fills would not reach the real tables. The cases capture this lambda by
  // reference, so they may be used only within this test.
  auto d = []() -> ModelDb& { return db(); };
  // Curves are missing from the list because nxt_mckey reports a full table through its flag and
  // does not stop. Groups and curve-file cells keep their counts outside db_counters, hence the
  // different second argument.
  std::vector<CapacityCase> cases = {
      {"points", [&] { full_table(d().pnt_table, d().db_counters[NUMPT]); },
       [] {
         int k;
         nxt_ptkey(k);
       },
       " F-ERROR in subroutine NXT_PTKEY, index out of range"},
      {"lines", [&] { full_table(d().lin_table, d().db_counters[NUMLN]); },
       [] {
         int k;
         nxt_lnkey(k);
       },
       " F-ERROR in subroutine NXT_LNKEY, index out of range"},
      {"nodes", [&] { full_table(d().nod_table, d().db_counters[NUMND]); },
       [] {
         int k;
         nxt_nkey(k);
       },
       " F-ERROR in subroutine NXT_NKEY, index out of range"},
      {"node chains", [&] { full_table(d().ndchn_table, d().db_counters[NUMNC]); },
       [] {
         int k;
         nxt_nckey(k);
       },
       " F-ERROR in subroutine NXT_NCKEY, index out of range"},
      {"elements", [&] { full_table(d().ele_table, d().db_counters[NUMEL]); },
       [] {
         int k;
         nxt_ekey(k);
       },
       " F-ERROR in subroutine NXT_EKEY, index out of range"},
      {"superelements", [&] { full_table(d().se_table, d().db_counters[NUMSE]); },
       [] {
         int k;
         nxt_sekey(k);
       },
       " F-ERROR in subroutine NXT_SEKEY, index out of range"},
      {"subregions", [&] { full_table(d().sr_table, d().db_counters[NUMSR]); },
       [] {
         int k;
         nxt_srkey(k);
       },
       " F-ERROR in subroutine NXT_SRKEY, index out of range"},
      {"windings", [&] { full_table(d().wb_table, d().db_counters[NUMWB]); },
       [] {
         int k;
         nxt_wbkey(k);
       },
       " F-ERROR in subroutine NXT_WBKEY, index out of range"},
      {"groups", [&] { full_table(d().grp_table, d().grp_table.count); },
       [] {
         int k;
         nxt_grpkey(k);
       },
       " F-ERROR in subroutine NXT_GRPKEY, index out of range"},
      {"node-element cells", [&] { full_pool(d().nd_el_pool, d().db_counters[NUMNE]); },
       [] { nxt_neptr(); }, " F-ERROR in subroutine NXT_NEPTR, index out of range"},
      {"element-node cells", [&] { full_pool(d().el_nd_pool, d().db_counters[NUMEN]); },
       [] { nxt_enptr(); }, " F-ERROR in subroutine NXT_ENPTR, index out of range"},
      {"boundary cells", [&] { full_pool(d().se_nc_pool, d().db_counters[NUMSND]); },
       [] { nxt_sencptr(); }, " F-ERROR in subroutine NXT_SENCPTR, index out of range"},
      {"superelement-element cells", [&] { full_pool(d().se_el_pool, d().db_counters[NUMSEE]); },
       [] { nxt_seelptr(); }, " F-ERROR in subroutine NXT_SEELPTR, index out of range80001"},
      {"subregion-superelement cells", [&] { full_pool(d().sr_se_pool, d().db_counters[NUMSRE]); },
       [] { nxt_srseptr(); }, " F-ERROR in subroutine NXT_SRSEPTR, index out of range 8001"},
      {"winding-subregion cells", [&] { full_pool(d().wb_sr_pool, d().db_counters[NUMWBS]); },
       [] { nxt_wbsrptr(); }, " F-ERROR in subroutine NXT_WBSRPTR, index out of range"},
      {"curve-file cells", [&] { full_pool(d().cf_mc_pool, d().cf_mc_count); },
       [] { nxt_cfmcptr(); }, " F-ERROR in subroutine NXT_CFMCPTR, index out of range"},
  };
  for (const CapacityCase& c : cases) {
    reset_state();
    SCOPED_TRACE(c.name);
    // Must follow the reset, which would otherwise undo the filling.
    c.fill_up();
    EXPECT_EQ(stop_text(c.take), c.text);
  }
}

// Fills the table by real writes, so that the deletion works on genuine records. A full table with
// one gap must offer that gap, key 17, before it looks at the capacity, and offer it again until
// it is written. Once 17 is taken, the next request stops.
TEST(DbCapacity, FullStackTableWithOneKeyDeletedHandsItOutAsOftenAsAsked) {
  for (int i = 1; i <= kMaxSuperelements; ++i) {
    int k;
    nxt_sekey(k);
    writ_se(k, SeFields{});
  }
  del_se(17);
  int k = 0;
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(stop_text([&] { nxt_sekey(k); }), "<no stop>");
    EXPECT_EQ(k, 17);
  }
  writ_se(k, SeFields{});
  EXPECT_EQ(get_numse(), kMaxSuperelements);
  EXPECT_EQ(stop_text([&] { nxt_sekey(k); }), " F-ERROR in subroutine NXT_SEKEY, index out of range");
}

// The caller has to look at the flag: the key returned with it, 21, is one above the capacity of
// 20 and is no usable key. Nothing is counted by the refused request.
TEST(DbCapacity, TwentyFirstCurveIsReportedByTheErrorFlagWithoutAStop) {
  for (int i = 1; i <= kMaxCurves; ++i) {
    int k, e;
    nxt_mckey(k, e);
    ASSERT_EQ(e, 0);
    writ_mc(k, "CURVE.MC", "CURVE", "");
  }
  int k = 0, e = 0;
  EXPECT_EQ(stop_text([&] { nxt_mckey(k, e); }), "<no stop>");
  EXPECT_EQ(e, 1);
  EXPECT_EQ(k, 21);
  EXPECT_EQ(get_nummc(), 20);
}

// Writes the whole table to prove that the last key, kMaxNodes, can be used and that the request
// after it stops.
TEST(DbCapacity, NodeTableTakesExactlyItsCapacity) {
  for (int i = 1; i <= kMaxNodes; ++i) {
    int k;
    nxt_nkey(k);
    writ_nod(k, 0, 0, 0, 0, static_cast<float>(i), 0.0f, 0.0f, 0.0f);
  }
  EXPECT_EQ(get_numnd(), kMaxNodes);
  EXPECT_EQ(stop_text([] {
              int k;
              nxt_nkey(k);
            }),
            " F-ERROR in subroutine NXT_NKEY, index out of range");
  // Even right above a full table a caller-chosen key cannot index past it.
  EXPECT_EQ(stop_text([] { writ_nod(kMaxNodes + 1, 0, 0, 0, 0, 0, 0, 0, 0); }),
            " F-ERROR in subroutine NXT_NPTR, illegal key ");
}

// Each case marks keys or cells 1 to 3 as used and then sets the count to 2. A count below the
// high-water mark promises a gap, but the search finds none, and the routine must stop rather than
// hand out a key in use.
TEST(DbCapacity, LowestFreeTablesWithCountsOffTheirFlagsStopWithIndexManagementError) {
  struct Case {
    const char* name;
    std::function<void()> corrupt;
    std::function<void()> take;
    std::string text;
  };
  std::vector<Case> cases = {
      {"windings",
       [] {
         // The keys can be given as i + 1 without asking, because each is one above the current
         // high-water mark.
         for (int i = 0; i < 3; ++i) writ_wb(i + 1, WbFields{});
         db().db_counters[NUMWB] = 2;
       },
       [] {
         int k;
         nxt_wbkey(k);
       },
       " F-ERROR in subroutine NXT_WBKEY, index management error"},
      {"subregions",
       [] {
         for (int i = 0; i < 3; ++i) writ_sr(i + 1, SrFields{});
         db().db_counters[NUMSR] = 2;
       },
       [] {
         int k;
         nxt_srkey(k);
       },
       " F-ERROR in subroutine NXT_SRKEY, index management error"},
      {"curves",
       [] {
         for (int i = 0; i < 3; ++i) writ_mc(i + 1, "A", "", "");
         // Curves and groups carry the count in the table itself, not in db_counters.
         db().mc_table.count = 2;
       },
       [] {
         int k, e;
         nxt_mckey(k, e);
       },
       " F-ERROR in subroutine NXT_MCKEY, index management error"},
      {"groups",
       [] {
         for (int i = 0; i < 3; ++i) writ_grp(i + 1, 0, "G", 0);
         db().grp_table.count = 2;
       },
       [] {
         int k;
         nxt_grpkey(k);
       },
       " F-ERROR in subroutine NXT_GRPKEY, index management error"},
      {"winding-subregion cells",
       [] {
         // Pools have no write routine in use here, so the cells and the mark are set by hand. The
         // expected text also differs from that of the tables: it has "subr." followed by two
         // blanks.
         auto& p = db().wb_sr_pool;
         for (int c = 1; c <= 3; ++c) p.value[static_cast<std::size_t>(c)] = 1;
         p.hwm = 3;
         db().db_counters[NUMWBS] = 2;
       },
       [] { nxt_wbsrptr(); }, " F-ERROR in subr.  NXT_WBSRPTR, index management error"},
      {"curve-file cells",
       [] {
         auto& p = db().cf_mc_pool;
         for (int c = 1; c <= 3; ++c) p.value[static_cast<std::size_t>(c)] = 1;
         p.hwm = 3;
         db().cf_mc_count = 2;
       },
       [] { nxt_cfmcptr(); }, " F-ERROR in subr.  NXT_CFMCPTR, index management error"},
  };
  for (const Case& c : cases) {
    reset_state();
    SCOPED_TRACE(c.name);
    c.corrupt();
    EXPECT_EQ(stop_text(c.take), c.text);
  }
}

TEST(DbLimits, ReportCountersAndCapacitiesWithNelmaxByProblemType) {
  int k;
  // One node, so that the counters are shown to come from the model and are not all zero.
  nxt_nkey(k);
  writ_nod(k, 0, 0, 0, 0, 0, 0, 0, 0);
  std::array<std::int32_t, kDbCounterCount> counters{};
  std::array<std::int32_t, kDbLimitCount> limits{};
  get_db_limits(counters, limits);
  EXPECT_EQ(counters[NUMND], 1);
  const std::array<std::int32_t, kDbLimitCount> expected{30500, 20000,  80000, 400000, 80000,
                                                         70000, 300000, 4000,  80000,  80000,
                                                         1000,  8000,   200,   5000,   400000};
  EXPECT_EQ(limits, expected);
  // The last entry depends on the problem type: it is 400000 in the state after a reset and
  // 7500000 for type 2. The limits are worked out at each call, so the routine has to be called
  // again after the change.
  control().problem_type = 2;
  get_db_limits(counters, limits);
  EXPECT_EQ(limits[14], 7500000);
}

}  // namespace
}  // namespace quelm::model
