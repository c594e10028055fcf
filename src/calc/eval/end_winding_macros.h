// End-winding leakage inductances of involute, tooth-coil and distributed end windings: one
// coil of the model (two coil sides) gives the three-dimensional path of its end, the path and
// its copies at all coil positions of the machine their self, mutual and internal inductances,
// the winding layout the phase inductance matrix, and that matrix its zero-sequence, d- and
// q-axis inductances. The results go into the parameter record of the macro, into
// `leak_results` and into the relative conductor length of the conductor-loss data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/windings/end_winding_paths.h"

namespace quelm::calc {

// The parameter record of the macros (lengths in mm as the script gives them): inputs first,
// the results in slots 12 to 18 (0-based 11 to 17): the end winding length (mm), L0, Ld, Lq of
// the external and of the internal inductance (H).
using LeakParams = std::array<float, 30>;
inline constexpr std::size_t kLeakLength = 11;
inline constexpr std::size_t kLeakResults = 12;

inline constexpr int kMaxLeakPhases = 6;
inline constexpr int kMaxLeakPositions = 200;

// One coil side as the macros see it: centre (m), phase number (from 1) and signed conductor
// count (the sign the current direction).
struct LeakCoilSide {
  float x = 0.0f, y = 0.0f;
  int phase = 0;
  int count = 0;
};

// The coil sides of the coil-side table (`calc_coil_centres`): the phase of a coil side is the
// place of its winding among the windings of the table in key order, its count its turns
// rounded with the sign of its direction.
std::vector<LeakCoilSide> leak_coil_sides();

// `select_end_coil`: among the first sides i = 1 .. `layers` and the later sides k, the pair of
// one phase whose counts cancel with the smallest k - i (the first among equals): flag 0;
// otherwise the first side with a phase alone (`second` unchanged): flag 2; no such side: 1.
// Sides are numbered from 1.
void select_end_coil(const std::vector<LeakCoilSide>& sides, int layers, int& first,
                     int& second, int& flag);

// `end_wdg_layout`: the winding table (6 phases by 200 coil positions of the whole machine,
// signed conductor counts) of `segments` copies of the model with `poles` poles simulated,
// from the chosen coil (`flag` of select_end_coil) and the coil sides in table order.
struct LeakLayout {
  int phases = 0;     // m
  int positions = 0;  // n
  std::array<std::array<int, kMaxLeakPositions>, kMaxLeakPhases> table{};
  [[nodiscard]] int at(int phase, int position) const {
    return table[static_cast<std::size_t>(phase - 1)][static_cast<std::size_t>(position - 1)];
  }
};
// Returns 0, or non-zero when the layout cannot be made (layers other than 1 and 2, more than
// 6 phases, positions beyond 200, no pair of a two-layer winding).
[[nodiscard]] int end_wdg_layout(const std::vector<LeakCoilSide>& sides, int layers, int segments, int poles,
                                 int phases, int first, int flag, LeakLayout& layout);

// `end_wdg_phase_matrix`: L_ph(a, b) = sum over i, j of W(a, i) L(i, j) W(b, j) over the
// `count` coil positions of the coil matrix (row-major, count x count).
std::vector<double> end_wdg_phase_matrix(const LeakLayout& layout, int count,
                                         const std::vector<double>& coil_matrix);

// `phase_to_dq0`: M = T L_ph T' with the orthonormal real transformation of an m-phase system;
// L0 = M(0, 0), Ld = M(1, 1) (0 for one phase), Lq = M(m - 1, m - 1).
void phase_to_dq0(int phases, const std::vector<double>& phase_matrix, double& l0, double& ld,
                  double& lq);

// The three macros: `p` the parameter record, two further arguments that are not used, the
// status (0 on success) and the message (60 characters; blanks on success), which is also shown
// on the message line outside batch runs. On a failure the results and the iron length are
// left as they were.
void calc_leak_tooth_wind(LeakParams& p, std::array<int, 3>& int_results,
                          std::array<float, 3>& real_results, int& status, std::string& message);
void calc_leak_dist_wind(LeakParams& p, std::array<int, 3>& int_results,
                         std::array<float, 3>& real_results, int& status, std::string& message);
void calc_leak_evol_wind(LeakParams& p, std::array<int, 3>& int_results,
                         std::array<float, 3>& real_results, int& status, std::string& message);

}  // namespace quelm::calc
