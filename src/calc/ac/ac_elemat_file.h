// The element arrays of the time-harmonic solution on the element-matrix work file ("CAL"):
// pass 1 of a solution writes them element by element in the order of the element list, every
// later pass reads them back in the same order after a rewind.
//
// Per element up to three blocks of unformatted records, always in this order:
//   n  (always): one record n (32-bit integer); then for i = 1..n one record (f(i), g(i)),
//      followed for j = i..n by one record (K(i,j), Mw(i,j)), all double precision;
//   ve (a conducting element with a velocity): n x n records of one single-precision V(i,j),
//      column by column;
//   ic (an element of a massive conductor): for i = 1..n one record (a(i), b(i), c(i)), then
//      one record d(1) and one record d(2), double precision.
// Whether a ve or ic block follows is not in the file: the reader decides from the element as
// the writer did. A record that cannot be read as written ends the run (IOException).
#pragma once

#include <array>

#include "calc/ac/ac_element_matrix.h"

namespace quelm::calc {

// Block n. A count of 0 or less writes (and reads) the count record alone. The reader takes
// the count from the file and fills K and Mw symmetrically.
void c_save_elemat_n(int count, const EleMatrix& k, const EleMatrix& mw, const EleVector& f,
                     const EleVector& g);
void c_rest_elemat_n(int& count, EleMatrix& k, EleMatrix& mw, EleVector& f, EleVector& g);

// Block ve for the element's node count.
void c_save_elemat_ve(int count, const std::array<float, kEleDim * kEleDim>& v);
void c_rest_elemat_ve(int count, std::array<float, kEleDim * kEleDim>& v);

// Block ic for the element's node count; the two d records whatever the count.
void c_save_elemat_ic(int count, const EleVector& a, const EleVector& b, const EleVector& c,
                      const std::array<double, 2>& d);
void c_rest_elemat_ic(int count, EleVector& a, EleVector& b, EleVector& c,
                      std::array<double, 2>& d);

}  // namespace quelm::calc
