/*
 * Provides the labels, the blank plot store and the path trace for the evaluation along lines. The
 * store sits inside the record handed out by `evals()`, so a new trace replaces the previous one
 * for all users of that store. Labels depend on their arguments alone and need no store. The
 * traced point count is handed back as the return value and is not entered in the path's `count`.
 */
#include "calc/eval/eval_plot_store.h"

#include <algorithm>

#include "base/zeroed_column.h"
#include "base/control_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_eval_points.h"

namespace quelm::calc {

namespace {

// Labels by code: static r-z, static polar, static cartesian; the eddy-current tables differ
// in codes 5 and 10 to 14 only.
struct LabelRow {
  const char* rz;
  const char* polar;
  const char* cartesian;
};

constexpr LabelRow kStatic[14] = {
    {"  Not drawn     ", "  Not drawn     ", "  Not drawn     "},
    {" Absolute B     ", " Absolute B     ", " Absolute B     "},
    {" Br component   ", " Br component   ", " Bx component   "},
    {" Bz component   ", " Bphi component ", " By component   "},
    {" Bn (from VP )  ", " Bn (from VP )  ", " Bn (from VP )  "},
    {" Absolute H     ", " Absolute H     ", " Absolute H     "},
    {" Hr component   ", " Hr component   ", " Hx component   "},
    {" Hz component   ", " Hphi component ", " Hy component   "},
    {" Product H*dl   ", " Product H*dl   ", " Product H*dl   "},
    {" Abs f-dens tot ", " Abs f-dens tot ", " Abs f-dens tot "},
    {"  f-dens n      ", "  f-dens n      ", "  f-dens n      "},
    {"  f-dens t      ", "  f-dens t      ", "  f-dens t      "},
    {"Integral H*dl   ", "Integral H*dl   ", "Integral H*dl   "},
    {" Potential      ", " Potential      ", " Potential      "},
};

// Returns null for a code without a text of its own here, which sends the caller on to the static
// table.
const char* eddy_label(int code) {
  switch (code) {
    case 5: return " Abs. EC-density";
    case 10: return " EC-dens. real  ";
    case 11: return " EC-dens imagine";
    case 12: return " EC-dens t=0    ";
    case 13: return " Losses distrib.";
    case 14: return " V-Potential    ";
    default: return nullptr;
  }
}

}  // namespace

std::string_view eval_quantity_label(int code, int problem_type, int coord_system) {
  if (code < 1 || code > 14) return "                ";
  if (problem_type != kProblemMagnetostatic)
    if (const char* e = eddy_label(code)) return e;
  // The range check above keeps the index in 0..13: code 3 in polar coordinates reads row 2 and
  // gives the Br label.
  const LabelRow& row = kStatic[code - 1];
  if (coord_system == kCoordRz) return row.rz;
  if (coord_system == kCoordPolar) return row.polar;
  return row.cartesian;
}

// The work columns have one entry more than kPlotPoints because point indices start at 1 and index
// 40000 must exist.
EvalPlotStore::EvalPlotStore()
    : line_pool(zeroed_column<std::array<float, 2>>(kLinePool)),
      path(zeroed_column<std::array<float, 2>>(kPlotPoints + 1)),
      x(zeroed_column<std::array<float, 2>>(kPlotPoints + 1)),
      y(zeroed_column<std::array<float, 2>>(kPlotPoints + 1)),
      radius(zeroed_column<std::array<float, 2>>(kPlotPoints + 1)) {
  for (auto& t : texts) t.fill(std::string(40, ' '));
  curve_titles.fill(std::string(40, ' '));
  y_titles.fill(std::string(40, ' '));
  unit_texts.fill(std::string(40, ' '));
}

EvalPlots& eval_plots() { return evals().plots; }

int trace_eval_path(std::span<const float> xs, std::span<const float> ys, int npts) {
  EvalPath& path = eval_plots().store.eval_path;
  // `first` needs a count within its span, so the request is cut to the shorter list: 12 points
  // asked for with 10 x and 8 y values become 8, and a negative number becomes 0.
  npts = std::clamp(npts, 0, static_cast<int>(std::min(xs.size(), ys.size())));
  path.points.clear();
  path.local.clear();
  path.keys.clear();
  int count = 0;
  trace_path_values(xs.first(static_cast<std::size_t>(npts)),
                    ys.first(static_cast<std::size_t>(npts)), npts, path.points, path.local,
                    path.keys, count);
  // The smallest of the three numbers keeps a loop over the result inside both the points and the
  // keys.
  return std::min({count, static_cast<int>(path.points.size()),
                   static_cast<int>(path.keys.size())});
}

}  // namespace quelm::calc
