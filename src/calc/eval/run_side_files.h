// The side files of a run over positions beside its result file: the force-density files of
// its current steps (per air gap and extra force path) and the field-strength file, opened
// one by one and closed together with the result file at the run's end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::io {
struct FileUnits;
}

namespace quelm::calc {

// The titles of the force-density and field-strength files.
inline constexpr const char* kForceDensityTitle = "*** NORMAL + TANG. FORCE DENSITY in air gap ***";
inline constexpr const char* kLineDensityTitle =
    "*** CALC. OF NORMAL and TANGENT. FORCE DENSITY ***";
inline constexpr const char* kFieldStrengthTitle = "FIELD-STRENGTH HXM HY";
// Force-density file units per extra force path in the unit table of a run.
inline constexpr std::size_t kLineUnitStride = 17;

// The side files of a run: each opened by `open_file_data_di` with `entry_flag` (0: its "----"
// comment line written, 1: none) and kept in `units`, which the run closes at its end. With
// `spare_units` 0 or more, no file is opened once no more than that many file units are free
// (the run needs them) and `short_of_units` tells so. `open` gives the unit, 0 for a file not
// opened.
struct FastSideFiles {
  std::vector<int>& units;
  int entry_flag = 1;
  int spare_units = -1;
  bool short_of_units = false;

  [[nodiscard]] int open(std::string_view kind, std::string_view title);
};

// What the end of a run does with its files: a completed run keeps them, a failed one removes
// them (a listing of a run that failed is none of its results).
enum class RunFiles { Keep, Remove };

// The end of a run's files: the result file and every side file closed (kept or removed), the
// result unit cleared and the list of side files emptied.
void close_fast_run_files(io::FileUnits& units, std::vector<int>& side_files, RunFiles files);

// The kind (file extension) of the force-density file of current step k (0 .. 16): `stem`
// "PLT" for air gap 1, "PLT2" for air gap 2, "PLT3" with the extra path j (1 .. 3). The kind
// table holds "PLT0" .. "PLT11", "PLT20" .. "PLT211", "PLT301" .. "PLT3113"; the steps beyond
// it continue the names ("PLT12", "PLT212", "PLT3121" ...).
std::string force_density_kind(std::string_view stem, int k, int j);

}  // namespace quelm::calc
