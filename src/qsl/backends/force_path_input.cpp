#include "qsl/backends/force_path_input.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_results.h"
#include "model/draw/draw_primitives.h"
#include "ui/polyline_input.h"

namespace quelm::qsl {

namespace force_path_input {

// Radius tolerance (percent) of the arcs the polyline builder lays between two points of a
// polar model.
constexpr float kArcTolerancePct = 1.0f;
constexpr int kEndKey = 46;  // "."
constexpr int kPointKey = 1;
constexpr int kMarkColour = 1, kMarkSymbol = 1;

void fail(int& status, std::string& message, int message_len, std::string_view text) {
  status = 1;
  if (message_len <= 0) return;
  const auto n = static_cast<std::size_t>(message_len);
  message = blank_pad(first_chars(text, n), n);
}

// The polyline through the definition points, closed on its first point when asked.
void polyline(const calc::ForcePath& p, std::vector<float>& xs, std::vector<float>& ys) {
  xs.assign(ui::kPolylineCapacity, 0.0f);
  ys.assign(ui::kPolylineCapacity, 0.0f);
  int n = 0;
  const int count = std::clamp(p.def_count, 0, calc::kMaxPathDefPoints);
  for (int k = 0; k < count; ++k) {
    float x = p.def_x[static_cast<std::size_t>(k)], y = p.def_y[static_cast<std::size_t>(k)];
    ui::add_polyline_pnt(n, x, y, xs, ys, 1, kPointKey, 1, 1, kArcTolerancePct);
  }
  if (p.open_flag == 0 && n > 0) {
    float x = xs[0], y = ys[0];
    ui::add_polyline_pnt(n, x, y, xs, ys, 1, kEndKey, 0, 1, kArcTolerancePct);
  }
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
}

}  // namespace force_path_input

void input_move_path(int& status, std::string& message, int message_len) {
  using namespace force_path_input;  // NOLINT(google-build-using-namespace)
  status = 0;
  calc::MovePathTab& out = *state().calc.move_paths;
  calc::ForcePathTab& tab = *state().calc.force_paths;
  if (out.count <= 0) return;
  out.count = std::min(out.count, calc::kMaxPaths);
  if (tab.paths[0].defined == 0) {
    for (calc::ForcePath& p : tab.paths) {
      p.defined = 0;
      p.input_type = 0;
    }
  }
  for (int i = 0; i < out.count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const calc::ForcePath& p = tab.paths[u];
    if (p.defined == 0 && control().batch_mode == 0)
      return fail(status, message, message_len,
                  "force path input is not available in this version");
    std::vector<float> xs, ys;
    if (p.type != calc::kPathPolyline) {
      if (p.def_x[0] == 0.0f && p.def_y[0] == 0.0f) {
        out.points[u] = 0;
        return;
      }
      calc::PathSpec spec;
      const bool circle = p.open_flag <= 0 || (p.def_x[1] == 0.0f && p.def_y[1] == 0.0f);
      spec.mode = circle ? 0 : 1;
      spec.colour = 1;
      spec.x1 = p.def_x[0];
      spec.y1 = p.def_y[0];
      spec.x2 = p.def_x[1];
      spec.y2 = p.def_y[1];
      calc::def_move_path(spec, xs, ys);
    } else {
      polyline(p, xs, ys);
      for (std::size_t k = 0; k < xs.size(); ++k)
        model::draw_symbol(xs[k], ys[k], kMarkColour, kMarkSymbol);
    }
    const std::size_t n = std::min<std::size_t>(xs.size(), calc::kMaxPathPoints);
    out.points[u] = static_cast<int>(n);
    std::copy_n(xs.begin(), n, out.coord_1[u].begin());
    std::copy_n(ys.begin(), n, out.coord_2[u].begin());
  }
}

}  // namespace quelm::qsl
