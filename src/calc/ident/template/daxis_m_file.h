// "daxis.m": the air-gap curve of the d-axis search in matrix-script syntax (the frame of
// calc/ident/dqgrid/m_result_file.h), followed by the user's fragment "daxis_in.m":
//
//   RhoEl, VecPot               electrical node angles from 0 and their vector potentials
//   A0, An, Bn, PHId, phiOffset the mean potential, the fundamental's potential amplitude
//                               B1 r1 / p and flux-density amplitude B1, the d-axis angle and
//                               the electrical angle of the first node
#pragma once

#include <span>

namespace quelm::calc {

// `gen_daxis_m_file`: the first n angles and potentials (fewer when the spans are shorter)
// and the scalars; An = B1 r1 / p with p = `num_pol_pair` (0 without pole pairs). Returns
// kMFileWritten, kMFileNotOpened when the file cannot be created, or the close's refusal
// (kMFileFragmentRefused, kMFileNotWritten: calc/ident/dqgrid/m_result_file.h).
[[nodiscard]] int gen_daxis_m_file(int n, std::span<const float> angles, std::span<const float> potentials,
                                   float a0, float b1, float phi_d, float offset, float r1);

}  // namespace quelm::calc
