/*
 * Each pass reads the whole table afresh through survey, counts how often each end key occurs and
 * deletes records with a key that occurs once. Deleting a record can leave its neighbour with a
 * single end, hence the repeated passes.
 */
#include "model/cad/open_end_pruning.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_superelements.h"

namespace quelm::model {

namespace open_end_pruning {

struct Ends {
  int start = 0, end = 0, key = 0;
};

// All records in key order; those with both keys 0 are deleted on the way.
std::vector<Ends> survey(int mode) {
  std::vector<Ends> listed;
  // Keys wait here until the reading loop has ended, so that no record is deleted while the table
  // is still being read.
  std::vector<int> empty;
  const int count = mode == kPruneGeometryLines ? get_numln() : get_numnc();
  for (int i = 0; i < count; ++i) {
    Ends e;
    if (mode == kPruneGeometryLines) {
      if (!read_lin_sign(i == 0 ? 0 : 1, e.key, e.start, e.end)) break;
    } else {
      int middle = 0;
      read_ndchn(i == 0 ? 0 : 1, e.key, e.start, e.end, middle);
    }
    e.start = std::abs(e.start);
    e.end = std::abs(e.end);
    if (e.start == 0 && e.end == 0) empty.push_back(e.key);
    else listed.push_back(e);
  }
  for (int key : empty) {
    if (mode == kPruneGeometryLines) del_geom_line(key);
    else del_ndchn_rec(key);
  }
  return listed;
}

}  // namespace open_end_pruning

void prune_open_ends(int mode) {
  using namespace open_end_pruning;  // NOLINT(google-build-using-namespace)
  const int count = mode == kPruneGeometryLines ? get_numln() : get_numnc();
  if (count <= 2) return;
  // With records 1-2, 2-3, 3-1, 3-4 and 4-5 the first pass deletes 4-5, the second 3-4, and the
  // third finds the triangle closed.
  for (;;) {
    const std::vector<Ends> listed = survey(mode);
    std::unordered_map<int, int> uses;
    for (const Ends& e : listed) {
      for (int k : {e.start, e.end}) {
        int& u = uses[k];
        // The count stops at 2, and a record with two equal ends reaches 2 alone.
        u = u == 0 ? 1 : 2;
      }
    }
    bool open = false;
    for (const auto& [key, u] : uses)
      if (u == 1) open = true;
    if (listed.empty() || !open) return;
    for (const Ends& e : listed) {
      if (uses[e.start] != 1 && !(uses[e.end] == 1 && e.key > 0)) continue;
      if (mode == kPruneGeometryLines) del_geom_line(e.key);
      else del_ndchn_record(e.key);
    }
  }
}

}  // namespace quelm::model
