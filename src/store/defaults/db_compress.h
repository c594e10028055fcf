// Compaction of the model database before the model file is saved, and the report of the
// references it found broken.
//
// The compaction removes the deleted slots of fourteen tables and link pools: the survivors get
// the keys 1 to count in their old order, every stored reference is rewritten to the new keys,
// each high-water mark becomes the count, the free-key stacks are emptied and the cursors set to
// 1. Every per-key column moves with its record, also the columns kept beside a table: the
// winding's group and its current in the machine data, the mechanical and thermal values of a
// superelement, the node potentials of the multi-position calculation, the reluctivity
// derivative and the multi-position loss rows of an element. The key lists kept outside the
// database follow their records too: the teeth-foot nodes (keys of deleted nodes leave the
// list), the magnet and side element lists of the loss runs and the winding tables of the
// winding routines (keys of deleted records become 0). The slots above the new high-water marks
// hold no record and no list afterwards: a record written there later starts with empty lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::store {

inline constexpr int kDbCheckCodes = 30;

// `db_check_list`: the check codes the compaction recorded, in positions 1 to next - 1 (stored
// from index 0), -1 in the rest.
struct DbCheckList {
  std::array<std::int32_t, kDbCheckCodes> codes{};
  std::int32_t next = 0;

  bool consistent() const { return codes[0] == -1; }
};

// Compacts the database in memory. A group of references to records without survivor is
// replaced by 0 (a subregion's winding key keeps its value) and its check code (0 to 28) is
// appended to the list once. Runs to the end in every case and writes no message.
void compress_model_db(DbCheckList& list);

// Writes two lines per recorded code on the message line: what is damaged, and what to check.
void print_db_check_errors(const DbCheckList& list);

// The two lines of a check code (blank for a code outside 0 to 28).
std::array<std::string, 2> db_check_text(int code);

}  // namespace quelm::store
