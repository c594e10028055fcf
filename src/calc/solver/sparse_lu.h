// The bridges to the sparse LU solver for the unsymmetric systems (direct solver chosen): a
// complex one for the time-harmonic solutions and a real one for the velocity solution. Each
// owns a triplet list and a kept factorisation, so one factorisation serves several
// right-hand sides.
#pragma once

#include <span>

#include "base/status.h"

namespace quelm::calc {

void sparse_lu_clear();
void sparse_lu_add(int i, int j, double re, double im);
[[nodiscard]] int sparse_lu_count();
// Builds the n x n matrix from the list (entries of one position summed) and factorises it;
// the ordering and symbolic analysis are kept and made again only for a matrix of another
// pattern (the passes of one mesh share one analysis). status 309 when the library reports
// failure or an entry lies outside it.
Status sparse_lu_factor(int n);
// Solves with the kept factors; (re, im) in: right-hand side, out: solution. status 309 (and
// "solving failed" on the console) when no good factorisation of size n is kept.
Status sparse_lu_solve(std::span<float> re, std::span<float> im, int n);

// Numbers of analyses and of numeric factorisations made by the complex LU so far.
long sparse_lu_analyses();
long sparse_lu_factorisations();

void sparse_lu_vel_clear();
void sparse_lu_vel_add(int i, int j, double value);
[[nodiscard]] int sparse_lu_vel_count();
Status sparse_lu_vel_factor(int n);
Status sparse_lu_vel_solve(std::span<float> rhs, int n);

}  // namespace quelm::calc
