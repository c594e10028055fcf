// The winding branches of the winding-matrix analysis: keys, records, the sub-winding lists
// and the integrity stops of their accessors.
#include "model/windings/winding_branches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/db_test_helpers.h"

namespace quelm::model {
namespace winding_branch_records_test {
namespace {

using test::stop_text;

// Drops the directions and returns only the sub-winding numbers in list order, so a check shows
// both content and sequence.
std::vector<std::int32_t> list_of(int key) {
  std::vector<std::int32_t> numbers, directions;
  read_wn_sw_list(kByKey, key, numbers, directions);
  return numbers;
}

// The next key is the lowest free one: 4 after 1, 2 and 3 are written, but 2 again once branch 2
// is deleted.
TEST(WindingBranchRecordsTest, KeysRecordsAndTheirStops) {
  EXPECT_EQ(nxt_wnkey(), 1);
  writ_wn(1, 2, "A", 1.0f);
  writ_wn(2, 3, "B", 2.0f);
  writ_wn(3, 5, "C", 3.0f);
  EXPECT_EQ(nxt_wnkey(), 4);
  del_wn(2);
  EXPECT_EQ(get_numwn(), 2);
  EXPECT_EQ(nxt_wnkey(), 2);
  EXPECT_EQ(stop_text([] { writ_wn(5, 1, "E", 1.0f); }),
            " F-ERROR in subroutine NXT_WNPTR, illegal key ");
  EXPECT_EQ(stop_text([] { writ_wn(3, 1, "E", 1.0f); }),
            " F-ERROR in subroutine NXT_WNPTR, duplicated key ");
  // The number after Access is the access mode, not the key: by key it prints 2, for a step to the
  // next record 1.
  EXPECT_EQ(stop_text([] { set_wnptr(kByKey, 2); }),
            " F-ERROR in subroutine SET_WNPTR, record not found\n Access =    2");

  int colour = 0;
  std::string name;
  float turns = 0.0f;
  // First and next access ignore the key argument and return the key they reach; the step from 1
  // lands on 3 because 2 is deleted.
  EXPECT_EQ(read_wn(kFirstRecord, 0, colour, name, turns), 1);
  EXPECT_EQ(read_wn(kNextRecord, 0, colour, name, turns), 3);
  EXPECT_EQ(name, "C                   ");
  rewr_wn(3, 6, "Phase C", 4.0f);
  read_wn(kByKey, 3, colour, name, turns);
  EXPECT_EQ(colour, 6);
  EXPECT_EQ(turns, 4.0f);
  read_wn(kByKey, 1, colour, name, turns);
  // A rewrite must name the branch read last. Reading 1 just before makes the rewrite of 3 stop,
  // while the earlier one followed a read of 3.
  EXPECT_EQ(stop_text([] { rewr_wn(3, 1, "X", 1.0f); }),
            " F-ERROR in subroutine REWR_WN, missing READ_WN");
  // After the last record a further step stops.
  set_wnptr(kByKey, 3);
  EXPECT_EQ(stop_text([] { set_wnptr(kNextRecord, 0); }),
            " F-ERROR in subroutine SET_WNPTR, record not found\n Access =    1");
}

TEST(WindingBranchRecordsTest, SubWindingLists) {
  writ_wn(1, 2, "A", 1.0f);
  add_sw_to_wn(1, 7, 1);
  add_sw_to_wn(1, 8, -1);
  add_sw_to_wn(1, 9, 1);
  EXPECT_EQ(list_of(1), (std::vector<std::int32_t>{7, 8, 9}));
  // Held by reference, so the later checks see the live cells and counts after each change.
  const WindingBranches& b = winding_branches();
  EXPECT_EQ(b.cells[3].next, -1);  // the last cell names its branch
  EXPECT_EQ(b.wn_sw_pool.count, 3);

  // The sub-winding comes first and the branch second, the reverse of add_sw_to_wn.
  del_sw_to_wn(8, 1);  // the middle one
  EXPECT_EQ(list_of(1), (std::vector<std::int32_t>{7, 9}));
  del_sw_to_wn(7, 1);  // the head
  EXPECT_EQ(list_of(1), (std::vector<std::int32_t>{9}));
  // Deleting does not move cells: sub-winding 9 stays in cell 3, which becomes the head while 1
  // and 2 are free.
  EXPECT_EQ(b.records[1].head, 3);
  EXPECT_EQ(stop_text([] { del_sw_to_wn(4, 1); }),
            " F-ERROR in subroutine DEL_SW_TO_WN, record not found");
  // A free cell is handed out again, the lowest first.
  writ_wn(2, 3, "B", 1.0f);
  add_sw_to_wn(2, 4, 1);
  EXPECT_EQ(b.records[2].head, 1);

  std::vector<std::int32_t> numbers, directions;
  read_wn_sw_list(kByKey, 2, numbers, directions);
  // No key is passed: the rewrite goes to the branch that the read before it selected.
  rewr_wn_sw_list(numbers, {-1});
  read_wn_sw_list(kByKey, 2, numbers, directions);
  EXPECT_EQ(directions, (std::vector<std::int32_t>{-1}));

  move_sw_to_wn(1, 2, 9, 1);  // the only sub-winding of branch 1: the branch goes
  EXPECT_EQ(list_of(2), (std::vector<std::int32_t>{4, 9}));
  EXPECT_EQ(get_numwn(), 1);
  EXPECT_EQ(stop_text([] { set_wnptr(kByKey, 1); }),
            " F-ERROR in subroutine SET_WNPTR, record not found\n Access =    2");
  // Deleting a branch also releases its cells, here the two holding 4 and 9.
  del_wn(2);
  EXPECT_EQ(b.wn_sw_pool.count, 0);
  EXPECT_EQ(get_numwn(), 0);
}

TEST(WindingBranchRecordsTest, FullTablesStop) {
  for (int k = 1; k <= kMaxWindingBranches; ++k) writ_wn(k, 1, "", 1.0f);
  EXPECT_EQ(stop_text([] { nxt_wnkey(); }), " F-ERROR in subroutine NXT_WNKEY, index out of range");
  // Branch 1 takes every cell of the shared pool, so even the empty branch 2 cannot get one.
  for (int c = 1; c <= kMaxBranchCells; ++c) add_sw_to_wn(1, c, 1);
  EXPECT_EQ(stop_text([] { add_sw_to_wn(2, 1, 1); }),
            " F-ERROR in subroutine NXT_WNSWPTR, index out of range");
}

}  // namespace
}  // namespace winding_branch_records_test
}  // namespace quelm::model
