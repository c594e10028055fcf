/*
 * Keeps two shared tables in step: the definition of each path and the points generated from it.
 * The writers share one index check, and the combined writer checks its arguments before it calls
 * the two single ones, so a refused path changes neither table.
 */
#include "calc/multi/force_path_tab.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::calc {

namespace {

std::size_t path_index(int i) {
  if (i < 0 || i >= kMaxPaths)
    QUELM_THROW(IllegalArgumentException, "force path " + std::to_string(i + 1) + " of " +
                                              std::to_string(kMaxPaths));
  return static_cast<std::size_t>(i);
}

}  // namespace

void set_force_path_definition(int i, const ForcePath& def) {
  ForcePath& p = state().calc.force_paths->paths[path_index(i)];
  p = def;
  // A definition with 0 here and 5 definition points counts as defined with 5.
  p.defined = def.defined != 0 ? def.defined : def.def_count;
}

void store_force_path_points(int i, std::span<const float> xs, std::span<const float> ys) {
  const std::size_t u = path_index(i);
  MovePathTab& out = *state().calc.move_paths;
  const std::size_t n = std::min({xs.size(), ys.size(), std::size_t{kMaxPathPoints}});
  // Entries beyond the new count keep their old values, so only the count tells where the path
  // ends.
  out.points[u] = static_cast<std::int32_t>(n);
  std::copy_n(xs.begin(), n, out.coord_1[u].begin());
  std::copy_n(ys.begin(), n, out.coord_2[u].begin());
}

void set_force_path(int i, const ForcePath& def, std::span<const float> xs,
                    std::span<const float> ys) {
  path_index(i);
  if (def.def_count < 1 || def.def_count > kMaxPathDefPoints)
    QUELM_THROW(IllegalArgumentException,
                "force path " + std::to_string(i + 1) + " laid with " +
                    std::to_string(def.def_count) + " definition points");
  set_force_path_definition(i, def);
  store_force_path_points(i, xs, ys);
}

void clear_force_path(int i) {
  ForcePath& p = state().calc.force_paths->paths[path_index(i)];
  p.defined = 0;
  p.def_count = 0;
  // The index has passed the check above; the old coordinates stay behind the zero count.
  state().calc.move_paths->points[static_cast<std::size_t>(i)] = 0;
}

}  // namespace quelm::calc
