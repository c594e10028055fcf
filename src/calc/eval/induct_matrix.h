// The inductance matrix of a sequence of regions (windings, subregions, superelements): one
// linear field solution per region excited with 1 A times its turns, the flux of every region
// per solution, written row by row to the inductance-matrix data file.
#pragma once

#include <string>
#include <vector>

#include "model/windings/mtx_data.h"

namespace quelm::calc {

// Ends of `calc_mtx_new` besides status 308 (no field sources), which ends the rows with the
// region before it. Any other failure of a region's solution (303, 306, 309, 310 ...) is told
// on the message line and its row is still written, from the solution in memory.
inline constexpr int kMtxDone = 0;        // every row written
inline constexpr int kMtxRefused = 1;     // region check, r-z check or no file: nothing solved
inline constexpr int kMtxStopped = 2;     // Ctrl-C: the rows so far are in the file
inline constexpr int kMtxWriteFailed = 3;

// `calc_mtx_new`: checks the regions (a winding takes its name and turns), opens the file
// through the output-file dialog and writes the region part, then per region i solves the
// linear field with region i carrying 1 A times its turns (every other current density 0;
// magnets stay active) and writes row i: per region j its flux per millimetre (plane models
// 0.001 x flux, r-z models 2 pi x flux; time-harmonic problems -(0.001 or 2 pi) x field_freq x
// imaginary flux), six values per line in "(6(1PG15.7E2))". The model in memory, with its
// current densities, potentials and unsaved changes, and the solver's state words are the same
// after the call as before. `open_flag` is 0 on return (the file is closed and kept).
[[nodiscard]] int calc_mtx_new(std::string& file_name, std::vector<model::MtxRegion>& regions,
                               std::string& title, int& open_flag);

// `calc_smx_matrix`: the inductance matrix of the sub-windings (`smx_subwdg_table`) into
// `smx_ind_matrix`: per sub-winding k one linear solution with 1 A in k alone, and M(k, j) the
// flux linkage of every sub-winding j (0.001 x flux per millimetre, 2 pi x flux in r-z
// models); then M(i, j) and M(j, i) both become the mean of the two mutual values. `done` 1
// when the matrix is complete. Open node chains, a model
// without mesh or without boundary conditions are refused with a message; a failed solution
// ends the run; Ctrl-C after a solution zeroes the block. The model, its current densities and
// potentials and the solver's state words are the same after the call as before.
void calc_smx_matrix(int& done);

}  // namespace quelm::calc
