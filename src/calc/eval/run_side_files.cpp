/*
 * Names, opens and closes the files a run writes beside its result. Units gained through open
 * collect in the caller's vector, which close_fast_run_files later empties, so both must be given
 * the same list.
 */
#include "calc/eval/run_side_files.h"

#include <cstddef>

#include "base/program_state.h"
#include "calc/eval/result_file_header.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void close_fast_run_files(io::FileUnits& units, std::vector<int>& side_files, RunFiles files) {
  std::string name;
  // The files of a run are opened new (io::kModeNew): closed in that mode they are kept or
  // deleted.
  const int keep = files == RunFiles::Keep ? 1 : 0;
  if (units.result_unit > 0) io::file_close(units.result_unit, name, keep, io::kModeNew);
  units.result_unit = 0;
  for (int f : side_files) {
    int u = f;
    if (u > 0) io::file_close(u, name, keep, io::kModeNew);
  }
  side_files.clear();
}

int FastSideFiles::open(std::string_view kind, std::string_view title) {
  // A negative reserve switches the check off; with a reserve of 2, two free units refuse the file
  // and three allow it.
  if (spare_units >= 0 && io::free_lun_count() <= spare_units) {
    short_of_units = true;
    return 0;
  }
  int u = -1, f = entry_flag;
  std::string note;
  open_file_data_di(u, f, note, 0, kind, title);
  if (f != 0 || u < 1) return 0;
  units.push_back(u);
  return u;
}

std::string force_density_kind(std::string_view stem, int k, int j) {
  const MultiPosTab& names = *state().calc.multi_pos;
  const auto at = static_cast<std::size_t>(k);
  if (k >= 0 && at < names.plot_names.size()) {
    if (stem == "PLT") return std::string(names.plot_names[at].text());
    if (stem == "PLT2") return std::string(names.plot2_names[at].text());
    // Extra paths use row j - 1. Step 0 takes a table name only for j = 1, so "PLT3" with j = 2 is
    // composed below as "PLT302".
    if (j >= 1 && j <= 3 && !(k == 0 && j > 1))
      return std::string(names.plot3_names[static_cast<std::size_t>(j - 1)][at].text());
  }
  std::string kind = std::string(stem) + std::to_string(k);
  if (j > 0) kind += std::to_string(j);
  return kind;
}

}  // namespace quelm::calc
