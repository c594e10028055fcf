// The multiple calculation of forces and flux (`fem_multi_calc`): the dialogue in which the
// user picks the source regions with their base values, chooses how the excitation varies,
// which further fluxes are evaluated, how the moving part moves, the force and move paths,
// the movie and the force-density files, and which then runs the multi-position calculation
// of a magnetostatic model. It works on the pages of multi_calc_pages.
#pragma once

#include <string>

namespace quelm::ui {

// Force-density files of one run: one per current-step index (at most 16) and path (the force
// path, the second air-gap path and up to 3 further paths).
inline constexpr int kMaxForceDensityPaths = 3;
inline constexpr int kMaxDensityFiles = 16 * (2 + kMaxForceDensityPaths);

// How the last dialogue ended.
enum class MultiCalcEnd {
  kRun,            // the calculation ran
  kNoRun,          // the user ended it or nothing was left to calculate
  kRefused,        // a limit or a set-up check refused the run
  kNotMagnetostatic  // the dialogue went through, no calculation for this problem type
};

struct MultiCalcOutcome {
  MultiCalcEnd end = MultiCalcEnd::kNoRun;
  int status = 0;        // the run's status
  std::string message;   // why it was refused or failed
};

// `fem_multi_calc`: one dialogue and at most one run; `period` receives the period length of
// the movement after a run, 0 otherwise. The graphics-on flag and the hardcopy orientation are
// those of before the call on every exit; every file the dialogue opened is closed.
MultiCalcOutcome fem_multi_calc(float& period);

// The current-step indices of the force-density files: 0 stands for a step without excitation.
// `first`, `last` the first and last factor, `base` the base value of the first source region.
// Returns the count of indices; `from` the first of them.
int density_file_indices(int nsteps, float first, float last, float base, int& from);

}  // namespace quelm::ui
