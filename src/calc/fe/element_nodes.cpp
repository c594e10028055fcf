/*
 * Gathers what the element numerics need of a stored element into EleData, by two routes that fill
 * the same fields. One goes through the database readers and moves their cursors, the other
 * indexes the tables directly and touches no shared position. Both take superelement values from
 * the same helper, and coordinates stay cartesian until to_model_coords is called on the gathered
 * nodes.
 */
#include "calc/fe/element_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

int read_element_nodes(int key, EleNodeData& d) {
  d = EleNodeData{};
  if (!model::db().ele_table.in_use(key)) return 0;
  model::EleNodes nodes{};
  int k = key;
  const int count = std::min(model::read_ele_nd(model::kByKey, k, nodes), kEleDim);
  for (int i = 0; i < count; ++i) {
    // Stored node keys may carry a sign; only the magnitude indexes the node table.
    int node = std::abs(nodes[static_cast<std::size_t>(i)]);
    d.keys[i] = node;
    model::read_nod(model::kByKey, node, 0, d.bc[i], d.partner[i], d.eq[i], d.x[i], d.y[i], d.vp[i],
                    d.vp_im[i]);
  }
  d.n = count;
  return count;
}

int element_type(int key) {
  const auto& et = model::db().ele_table;
  return et.in_use(key) ? et.type[static_cast<std::size_t>(key)] : 0;
}

float relative_length(int se_key) {
  const auto& se = model::db().se_table;
  const int k = std::abs(se_key);
  if (!se.in_range(k)) return 1.0f;
  const float len = se.rlength[static_cast<std::size_t>(k)];
  // The comparison is false for NaN as well, so that also becomes 1.
  return len > 0.0f ? len : 1.0f;
}

float EleData::nu() const { return std::fabs(nu1) * kNu0; }

namespace {

// The values of the element's superelement: curve, current density, relative length.
void fill_se_values(EleData& e) {
  // Needs e.se already set. For a superelement not in use, curve and current density keep the
  // zeros of the reset EleData.
  const auto& st = model::db().se_table;
  if (st.in_use(e.se)) {
    const auto s = static_cast<std::size_t>(e.se);
    e.curve = st.mcv_typ[s];
    e.cur_dens = st.curd_re[s];
    e.cur_dens_im = st.curd_im[s];
  }
  e.len = relative_length(e.se);
}

// Reads the element record (`read_ele`, which stops on a key not in use), its superelement's
// values and its nodes.
void fill_element(int key, EleData& e) {
  e = EleData{};
  e.key = key;
  int k = key;
  // Must come before fill_se_values, which looks up the superelement key read here.
  model::read_ele(model::kByKey, k, e.type, e.se, e.nu1, e.nu2, e.m1, e.m2);
  fill_se_values(e);
  read_element_nodes(key, e.nodes);
}

}  // namespace

bool gather_element(int key, EleData& e) {
  if (!model::db().ele_table.in_use(key)) {
    e = EleData{};
    return false;
  }
  fill_element(key, e);
  return true;
}

void gather_required_element(int key, EleData& e) { fill_element(key, e); }

namespace {

// Calls visit(node) for the listed nodes of an element in use, as `read_ele_nd` walks them, at
// most kEleDim; returns their count.
template <class Visit>
int walk_element_nodes(int key, Visit&& visit) {
  // The key indexes the table unchecked, so callers test in_use first.
  const model::ModelDb& d = model::db();
  const model::DbPool& pool = d.el_nd_pool;
  int n = 0;
  // The walk ends at a link of zero or outside the pool, and the read limit also stops a chain
  // that loops back on itself.
  for (int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
       cell > 0 && cell <= pool.capacity && n < model::kEleNodeReadMax;
       cell = pool.link[static_cast<std::size_t>(cell)]) {
    // Nodes beyond the ninth are counted but not visited, which keeps the visitor's index inside
    // the kEleDim arrays; the returned count is cut to match.
    if (n < kEleDim) visit(n, pool.value[static_cast<std::size_t>(cell)]);
    ++n;
  }
  return std::min(n, kEleDim);
}

}  // namespace

int element_node_count(int key) {
  if (!model::db().ele_table.in_use(key)) return 0;
  return walk_element_nodes(key, [](int, int) {});
}

bool gather_element_shared(int key, EleData& e) {
  e = EleData{};
  const model::ModelDb& db = model::db();
  const auto& et = db.ele_table;
  if (!et.in_use(key)) return false;
  const auto k = static_cast<std::size_t>(key);
  e.key = key;
  e.type = et.type[k];
  e.se = std::abs(static_cast<int>(et.sekey[k]));
  e.nu1 = et.reluc_1[k];
  e.nu2 = et.reluc_2[k];
  e.m1 = et.mag_1[k];
  e.m2 = et.mag_2[k];
  fill_se_values(e);
  const auto& nt = db.nod_table;
  EleNodeData& d = e.nodes;
  d.n = walk_element_nodes(key, [&](int i, int node) {
    node = std::abs(node);
    d.keys[i] = node;
    // A node not in use still counts and keeps its key, but its coordinates, potentials and codes
    // stay zero.
    if (!nt.in_use(node)) return;
    const auto u = static_cast<std::size_t>(node);
    d.bc[i] = nt.bc[u];
    d.partner[i] = nt.per_nd[u];
    d.eq[i] = nt.sv_pntr[u];
    d.x[i] = nt.x[u];
    d.y[i] = nt.y[u];
    d.vp[i] = nt.vp_re[u];
    d.vp_im[i] = nt.vp_im[u];
  });
  return true;
}

void fixed_nodes_unchanged(EleNodeData& d) {
  for (int i = 0; i < d.n; ++i)
    if (d.bc[i] == 1 || d.bc[i] == -1) d.vp_im[i] = d.vp[i];
}

void polar_node_coords(const EleNodeData& d, float* r, float* phi) {
  for (int i = 0; i < d.n; ++i) model::cart_to_pol(d.x[i], d.y[i], r[i], phi[i]);
  // Needs all angles first, since unwrapping relates them to each other: an element across the
  // branch cut would otherwise seem to span nearly a full turn.
  model::unwrap_angles(std::span<float>(phi, static_cast<std::size_t>(d.n)));
}

// In a polar model x then holds r and y holds phi, so call it once per gather: a second call would
// convert r and phi as if they were x and y.
void to_model_coords(EleNodeData& d) {
  if (control().coord_system != kCoordPolar || d.n == 0) return;
  // Separate buffers, because polar_node_coords still reads x and y while it writes its results.
  float r[kEleDim], phi[kEleDim];
  polar_node_coords(d, r, phi);
  std::copy_n(r, d.n, d.x.data());
  std::copy_n(phi, d.n, d.y.data());
}

}  // namespace quelm::calc
