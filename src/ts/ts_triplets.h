// The four entry lists of the direct time step, which solves
// (A + B / dt) x = f + (C + D / dt) x_old: A the constant and B the step-dependent part of the
// left-hand matrix, C and D those of the right-hand one. Entries are appended unordered and
// never merged; equal positions are summed when a matrix is built.
#pragma once

#include <vector>

#include "calc/solver/eigen_bridge.h"

namespace quelm::ts {

// `ts_triplet_lists`. `generation` counts the clearings: a matrix built from the lists stays
// valid while the generation and the lengths of the lists are those it was built from.
struct TsTripletLists {
  std::vector<calc::RealTriplet> left, left_dt, right, right_dt;
  unsigned long long generation = 0;
};

TsTripletLists& ts_triplet_lists();

// The adders: (row - 1, column - 1, value) onto list A, B, C or D; rows and columns from 1,
// not checked.
void sparse_ts_add_left(int row, int col, double value);
void sparse_ts_add_left_dt(int row, int col, double value);
void sparse_ts_add_right(int row, int col, double value);
void sparse_ts_add_right_dt(int row, int col, double value);
// Empties the four lists, keeping their storage.
void sparse_ts_clear();
// Empties list A alone: the later passes of a direct step rebuild the reluctivity part and keep
// the step's conductances and circuit equations.
void sparse_ts_clear_left();

// The n x n matrix of a list, entries of one position summed.
calc::RealSparse ts_list_matrix(const std::vector<calc::RealTriplet>& list, int n);

}  // namespace quelm::ts
