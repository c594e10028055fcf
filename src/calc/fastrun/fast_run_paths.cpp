/*
 * Copies the extra force paths into the run's line tables, and picks and checks circles that lie
 * in the air of a polar mesh. The path part reads the shared program state after the input
 * callback has filled it, so the callback has to run before the copy. The radius search reduces
 * the active elements to radial spans, sweeps them for the widest gap and then narrows that gap
 * with node chains. The circle test works separately, by sampling points through element lookups.
 */
#include "calc/fastrun/fast_run_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_results.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kMessageLength = 80;
constexpr float kSameRadius = 1e-6f;
constexpr float kBesideCircle = 1e-4f;  // of the radius: points just inside and outside a circle
constexpr int kCircleSamples = 72;      // angles at which a circle is tested for air

// The radial extent of an element.
void element_radii(int key, float& rmin, float& rmax) {
  const model::ModelDb& d = model::db();
  // Inverted start values: an element without nodes comes back with rmin > rmax, which
  // airgap_path_radius uses to drop it.
  rmin = 1e30f;
  rmax = -1e30f;
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  for (int i = 0; i < n; ++i) {
    const auto node = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
    const float r = std::hypot(d.nod_table.x[node], d.nod_table.y[node]);
    rmin = std::min(rmin, r);
    rmax = std::max(rmax, r);
  }
}

// Iron, magnets and current-carrying regions.
bool active_element(int key) {
  const model::ModelDb& d = model::db();
  const auto e = static_cast<std::size_t>(key);
  if (d.ele_table.mag_1[e] != 0.0f || d.ele_table.mag_2[e] != 0.0f) return true;
  if (std::fabs(d.ele_table.reluc_1[e]) < 1.0f) return true;
  // The sign of the key is ignored; an element whose key is not in use in that table counts as
  // inactive from here on.
  const int se = std::abs(d.ele_table.sekey[e]);
  if (!d.se_table.in_use(se)) return false;
  const auto s = static_cast<std::size_t>(se);
  if (d.se_table.mcv_typ[s] > 0 || d.se_table.curd_re[s] != 0.0f) return true;
  const int sr = d.se_table.srkey[s];
  return sr > 0 && d.sr_table.in_use(sr) && d.sr_table.wbkey[static_cast<std::size_t>(sr)] != 0;
}

}  // namespace

bool fast_extra_force_paths(
    const std::function<void(int& status, std::string& text, int text_len)>& input_move_path,
    int& status, std::string& message) {
  ForcePath& first = state().calc.force_paths->paths[0];
  first.defined = 0;
  if (control().batch_mode == 0) first.input_type = first.polyline_kind = 0;
  status = 0;
  if (input_move_path) input_move_path(status, message, static_cast<int>(kMessageLength));
  // A failed input leaves the run's extra lines as they were, though the first path is already
  // marked undefined. A negative status passes as success.
  if (status > 0) return false;
  const MovePathTab& paths = *state().calc.move_paths;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.force_dens_eval = 1;
  mc.extra_line_count = std::clamp(paths.count, 0, kMaxPaths);
  // Every slot is visited, not just the used ones: with 2 paths the slots from index 2 on get 0
  // points, so no line of an earlier run survives.
  for (int k = 0; k < kMaxPaths; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const int n = k < mc.extra_line_count ? std::clamp(paths.points[u], 0, kMaxPathPoints) : 0;
    mc.extra_line_points[u] = n;
    mc.eval.line_x[u].assign(paths.coord_1[u].begin(), paths.coord_1[u].begin() + n);
    mc.eval.line_y[u].assign(paths.coord_2[u].begin(), paths.coord_2[u].begin() + n);
    mc.eval.line_use[u] = 0;
    mc.eval.line_fixed[u] = 0;
  }
  return true;
}

bool point_in_air(float x, float y) {
  int key = 0, st = 1;
  model::find_ele_at_xy(x, y, key, st);
  if (st != 0 || key < 1) return false;
  const model::EleTable& et = model::db().ele_table;
  const auto e = static_cast<std::size_t>(key);
  // The cast truncates, so 0.99 becomes 0 and is not air. Currents are not looked at.
  return static_cast<int>(et.reluc_1[e]) >= 1 && et.mag_1[e] == 0.0f && et.mag_2[e] == 0.0f;
}

bool circle_through_air(float radius) {
  // Written as a negation so that NaN is refused along with zero and negative radii.
  if (!(radius > 0.0f)) return false;
  // A circle along node chains runs between the elements of two rings: just inside and just
  // outside it lie different elements at every angle. One through a ring has the same element
  // on both sides but where it crosses an element's edge.
  int inside_elements = 0;
  for (int i = 0; i < kCircleSamples; ++i) {
    // The half step puts the samples at 2.5, 7.5 .. 357.5 degrees, off the co-ordinate axes.
    const double t = 2.0 * std::acos(-1.0) * (i + 0.5) / kCircleSamples;
    const auto c = static_cast<float>(std::cos(t)), sn = static_cast<float>(std::sin(t));
    if (!point_in_air(radius * c, radius * sn)) return false;
    int below = 0, above = 0, st = 1;
    const float r_in = radius * (1.0f - kBesideCircle), r_out = radius * (1.0f + kBesideCircle);
    model::find_ele_at_xy(r_in * c, r_in * sn, below, st);
    // Different negative marks, so that two failed lookups never count as the same element.
    if (st != 0) below = -1;
    model::find_ele_at_xy(r_out * c, r_out * sn, above, st);
    if (st != 0) above = -2;
    if (below == above) ++inside_elements;
  }
  // More than half must agree: 37 of 72 samples pass, 36 do not.
  return 2 * inside_elements > kCircleSamples;
}

float airgap_path_radius() {
  const model::ModelDb& d = model::db();
  std::vector<std::pair<float, float>> spans;
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k) || !active_element(k)) continue;
    float a = 0.0f, b = 0.0f;
    element_radii(k, a, b);
    if (a <= b) spans.emplace_back(a, b);
  }
  if (spans.size() < 2) return 0.0f;
  // Ordered by inner radius, so one pass with the largest outer radius so far finds every gap.
  // Spans 10-20, 12-30, 31-40 give the ring 30 to 31.
  std::sort(spans.begin(), spans.end());
  // The widest ring between the active regions.
  float inner = 0.0f, outer = 0.0f, reach = spans.front().second;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first > reach && spans[i].first - reach > outer - inner) {
      inner = reach;
      outer = spans[i].first;
    }
    // The maximum keeps a span nested in an earlier one from pulling the reach back inwards.
    reach = std::max(reach, spans[i].second);
  }
  if (!(outer > inner)) return 0.0f;
  // The arcs of node chains that split the ring; the middle of its innermost part.
  float split = outer;
  const model::NdchnTable& ct = d.ndchn_table;
  for (int k = 1; k <= ct.hwm; ++k) {
    if (!ct.in_use(k)) continue;
    const auto a = static_cast<std::size_t>(std::abs(ct.ncnod1[static_cast<std::size_t>(k)]));
    const auto b = static_cast<std::size_t>(std::abs(ct.ncnod2[static_cast<std::size_t>(k)]));
    const float ra = std::hypot(d.nod_table.x[a], d.nod_table.y[a]);
    const float rb = std::hypot(d.nod_table.x[b], d.nod_table.y[b]);
    // Only the end nodes are compared; below a radius of 1 the tolerance is absolute, 1e-6.
    if (std::fabs(ra - rb) > kSameRadius * std::max(ra, 1.0f)) continue;
    // Chains on the inner edge itself are left out, as they would shrink the ring to nothing. With
    // the ring 30 to 31 and arcs at 30.3 and 30.6, split ends at 30.3 and the result is 30.15.
    if (ra > inner * (1.0f + kSameRadius) && ra < split) split = ra;
  }
  return 0.5f * (inner + split);
}

}  // namespace quelm::calc
