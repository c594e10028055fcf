/*
 * Collects matrix entries in lists held by the set-up record, then turns a list into a sparse
 * matrix on request.
 */
#include "ts/ts_triplets.h"

#include "ts/ts_system.h"

namespace quelm::ts {

TsTripletLists& ts_triplet_lists() {
  TsSystem& s = ts_system();
  if (!s.triplets) s.triplets = std::make_unique<TsTripletLists>();
  return *s.triplets;
}

void sparse_ts_add_left(int row, int col, double value) {
  // Eigen counts from 0, so entry (1, 1) is stored as (0, 0).
  ts_triplet_lists().left.emplace_back(row - 1, col - 1, value);
}
void sparse_ts_add_left_dt(int row, int col, double value) {
  ts_triplet_lists().left_dt.emplace_back(row - 1, col - 1, value);
}
void sparse_ts_add_right(int row, int col, double value) {
  ts_triplet_lists().right.emplace_back(row - 1, col - 1, value);
}
void sparse_ts_add_right_dt(int row, int col, double value) {
  ts_triplet_lists().right_dt.emplace_back(row - 1, col - 1, value);
}

void sparse_ts_clear() {
  TsTripletLists& t = ts_triplet_lists();
  t.left.clear();
  t.left_dt.clear();
  t.right.clear();
  t.right_dt.clear();
  // Refilling a list to its old length would otherwise look unchanged to a holder of a built
  // matrix.
  ++t.generation;
}

void sparse_ts_clear_left() {
  TsTripletLists& t = ts_triplet_lists();
  t.left.clear();
  ++t.generation;
}

calc::RealSparse ts_list_matrix(const std::vector<calc::RealTriplet>& list, int n) {
  calc::RealSparse m(n, n);
  // Duplicates add up: values 2 and 3 at one position give 5. Indices must lie in 0..n-1.
  m.setFromTriplets(list.begin(), list.end());
  return m;
}

}  // namespace quelm::ts
