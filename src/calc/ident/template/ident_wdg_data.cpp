#include "calc/ident/template/ident_wdg_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_order.h"
#include "model/windings/coil_centres.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace ident_wdg_data_detail {

// Electrical node angles up to this (times 100, rounded) cover the first pole pitch.
constexpr int kPolePitchCentiRad = 315;

int nint_f(float v) { return static_cast<int>(std::lround(v)); }

// The polar coordinates (r, phi) of every node of the elements across the circle, in element
// order (a node shared by elements once for each).
template <class Visit>
void visit_across_nodes(float radius, Visit visit) {
  std::vector<std::int32_t> elements;
  if (find_ele_at_radius(kEleAcross, radius, elements) == 0) return;
  const model::EleTable& t = model::db().ele_table;
  for (const std::int32_t ele : elements) {
    model::EleNodes nodes{};
    int key = ele;
    const int n = std::min(model::read_ele_nd(model::kByKey, key, nodes),
                           model::ele_type_nodes(t.type[static_cast<std::size_t>(ele)]));
    for (int i = 0; i < n; ++i) {
      float x = 0.0f, y = 0.0f, r, phi;
      model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
      model::cart_to_pol(x, y, r, phi);
      visit(r, phi);
    }
  }
}

// The electrical angles of the inner-side nodes of the elements across the circle, each once,
// over the first pole pitch.
std::vector<float> inner_node_angles(float radius, int p) {
  std::vector<float> kept;
  visit_across_nodes(radius, [&](float r, float phi) {
    if (!(r < radius)) return;
    const float e = static_cast<float>(p) * model::norm_angle_2pi(phi);
    if (nint_f(100.0f * e) > kPolePitchCentiRad) return;
    if (std::find(kept.begin(), kept.end(), e) == kept.end()) kept.push_back(e);
  });
  return kept;
}

// The mechanical angles [0, 2 pi) of the nodes of the elements across the circle, each once,
// ascending.
std::vector<float> across_node_angles(float radius) {
  std::vector<float> angles;
  visit_across_nodes(radius, [&](float, float phi) { angles.push_back(model::norm_angle_2pi(phi)); });
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
  return angles;
}

// The largest step between neighbours of an ascending list (0 for fewer than two).
float largest_step(const std::vector<float>& sorted) {
  float gap = 0.0f;
  for (std::size_t i = 1; i < sorted.size(); ++i) gap = std::max(gap, sorted[i] - sorted[i - 1]);
  return gap;
}

}  // namespace ident_wdg_data_detail

namespace iwd = ident_wdg_data_detail;

int airgap_ring_pitches(float radius, int pitches_on_circle) {
  if (pitches_on_circle < 1) return 0;
  const std::vector<float> angles = iwd::across_node_angles(radius);
  if (angles.size() < 2) return 0;
  // The widest opening of the ring, the step round the end included: the sector's missing
  // part, or one element's step of a whole ring.
  const float opening =
      std::max(iwd::largest_step(angles), kTwoPi - (angles.back() - angles.front()));
  const float span = kTwoPi - opening;
  return std::max(1, iwd::nint_f(span * static_cast<float>(pitches_on_circle) / kTwoPi));
}

int all_wdg_keys(std::vector<std::int32_t>& keys) {
  keys.clear();
  const int count = model::get_numwb();
  for (int i = 0; i < count; ++i) {
    int wb = 0;
    model::set_wbptr(i == 0 ? model::kFirstRecord : model::kNextRecord, wb);
    keys.push_back(wb);
  }
  return count;
}

void set_wdg_curr_rec(float value, int key) {
  model::change_wb(key, [&](model::WbFields& w) { w.cur_re = value; });
  model::set_wdg_curdens(key, 0);
}

int zero_wdg_currents(std::vector<std::int32_t>& keys) {
  const int count = all_wdg_keys(keys);
  for (const std::int32_t wb : keys) set_wdg_curr_rec(0.0f, wb);
  return count;
}

int calc_num_slots() {
  std::vector<std::int32_t> windings;
  all_wdg_keys(windings);
  std::vector<float> angles;
  for (const std::int32_t wb : windings) {
    std::vector<std::int32_t> subregions;
    model::get_wb_sr(wb, subregions);
    for (const std::int32_t sr : subregions) {
      float x = 0.0f, y = 0.0f, r, phi;
      model::get_sr_centre(sr, x, y);
      model::cart_to_pol(x, y, r, phi);
      angles.push_back(phi);
    }
  }
  std::sort(angles.begin(), angles.end());
  const float gap = iwd::largest_step(angles);
  // Coil sides all at one angle leave no step to count slots by.
  return gap > 0.0f ? iwd::nint_f(kTwoPi / gap) : 0;
}

void find_field_winding(int& status, int& key, float airgap_radius) {
  model::find_radial_odd_winding(status, key, airgap_radius);
}

void calc_airgap_divisions(int& order, int& n_el) {
  const MachineParam& mp = *state().base.machine;
  const int p = mp.num_pol_pair;
  order = 0;
  n_el = 0;
  std::vector<float> e = iwd::inner_node_angles(mp.fc_radius, p);
  std::sort(e.begin(), e.end());
  if (e.size() < 2) return;
  // Cut the list at the angle nearest pi.
  while (e.size() >= 2 && std::fabs(e.back() - kPi) > std::fabs(e[e.size() - 2] - kPi)) {
    e.pop_back();
  }
  if (e.size() < 2) return;
  const float gap = iwd::largest_step(e);
  if (!(gap > 0.0f)) return;
  const int per_pitch = iwd::nint_f(kPi / gap);
  n_el = 2 * p * per_pitch;
  const int q = mp.tot_num_slot;
  if (q < 1) return;
  const int two_p = 2 * p;
  const int lcm = q * two_p / calc_gcd(q, two_p);
  order = calc_gcd(two_p * n_el, lcm);
}

}  // namespace quelm::calc
