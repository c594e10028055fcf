/*
 * Sets thermal material values and loss densities for regions picked by a point. Material
 * definitions check their arguments, write the values into shared program state and then let one
 * routine copy that state into every superelement of the region, so the state must be set before
 * the copy. Thin layers are measured on the mesh first and get equivalent values that make the
 * drawn width behave like the real layer. Loss densities take another path: they are stored per
 * element and leave the shared thermal values alone.
 */
#include "model/materials/therm_definitions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_therm_data.h"
#include "model/mechload/mech_region_defs.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace {

constexpr int kMarkLineWidth = 3;
constexpr int kMarkFillStyle = 6;
constexpr float kMinRelLength = 0.01f;
// Air properties of a heat-transfer layer.
constexpr float kAirSpecWeight = 1.204f;
// Screen colours of the loss-import classes.
constexpr int kImportMagnetColour = 5, kImportIronColour = 3, kImportConductorColour = 14,
              kImportOtherColour = 6;

// The units are those of ThermInput. The magnet and iron rows carry the same figures as the NdFeB
// and M330-35A lines of the help table further down, where the density is in g/cm3: 7.70 there is
// 7700 here.
struct DefaultMaterial {
  float spec_weight, conductivity, capacity;
  int colour;
};
constexpr DefaultMaterial kMagnet{7500.0f, 8.0f, 440.0f, 5};
constexpr DefaultMaterial kIron{7700.0f, 24.0f, 480.0f, 3};
constexpr DefaultMaterial kConductor{3568.0f, 4.2f, 152.8f, 14};
constexpr DefaultMaterial kAir{0.0f, 0.0f, 0.0f, 6};

// Callers compare the result with 0, so this relies on kRegionDefOk being 0.
int region_at(float x, float y, std::vector<std::int32_t>& keys) {
  int pick_mode = kPickWinding, status = 0;
  get_se_at_pos(x, y, 0, pick_mode, keys, status);
  return status == 0 ? kRegionDefOk : kRegionNotFound;
}

std::string refused(const char* what, float value) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (%g)", what, static_cast<double>(value));
  return text;
}

// The first refusal among the material values, or empty.
std::string check_material(float spec_weight, float conductivity, float capacity) {
  // The negated form also refuses NaN, for which every comparison is false; a plain `< 0` would
  // let it through.
  if (!(spec_weight >= 0.0f)) return refused("Specific weight must not be negative", spec_weight);
  if (!(conductivity >= 0.0f))
    return refused("Thermal conductivity must not be negative", conductivity);
  if (!(capacity >= 0.0f)) return refused("Heat capacity must not be negative", capacity);
  return {};
}

bool is_magnet_element(int e) {
  const EleTable& et = db().ele_table;
  const auto u = static_cast<std::size_t>(e);
  return et.mag_1[u] != 0.0f || et.mag_2[u] != 0.0f;
}

// A curve on the superelement or a reluctivity below 1 in either direction is enough. The negative
// reluctivity of a polar magnet passes this test too, so callers must ask is_magnet_element first.
bool is_iron_element(int e) {
  const ModelDb& d = db();
  const auto u = static_cast<std::size_t>(e);
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[u]));
  const bool curve = d.se_table.in_range(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] != 0;
  return curve || d.ele_table.reluc_1[u] < 1.0f || d.ele_table.reluc_2[u] < 1.0f;
}

// Indexes the table without checking `se`; is_conductor_se makes that check before it calls here.
bool se_in_winding(int se) {
  const ModelDb& d = db();
  const int sr = d.se_table.srkey[static_cast<std::size_t>(se)];
  return sr > 0 && d.sr_table.in_range(sr) && d.sr_table.in_use(sr) &&
         d.sr_table.wbkey[static_cast<std::size_t>(sr)] != 0;
}

// Any non-zero conductivity counts, so a conducting magnet or iron region is a conductor here as
// well. Callers that want to tell them apart test for magnet and iron first.
bool is_conductor_se(int se) {
  const SeTable& st = db().se_table;
  if (!st.in_range(se) || !st.in_use(se)) return false;
  const auto u = static_cast<std::size_t>(se);
  return st.cond_typ[u] != 0 || st.conduc[u] != 0.0f || se_in_winding(se);
}

int element_se(int e) {
  return std::abs(static_cast<int>(db().ele_table.sekey[static_cast<std::size_t>(e)]));
}

float node_distance2(int node, float x, float y) {
  const NodTable& nt = db().nod_table;
  const float dx = nt.x[static_cast<std::size_t>(node)] - x;
  const float dy = nt.y[static_cast<std::size_t>(node)] - y;
  return dx * dx + dy * dy;
}

// Returns 0 for an empty list, which works as "none" because node keys start at 1. On equal
// distances the earlier node wins. Squared distances give the same ranking without a root.
int nearest_of(const std::vector<std::int32_t>& nodes, float x, float y) {
  int best = 0;
  float bd = 0.0f;
  for (std::int32_t n : nodes) {
    const float dd = node_distance2(n, x, y);
    if (best == 0 || dd < bd) {
      best = n;
      bd = dd;
    }
  }
  return best;
}

}  // namespace

// The first three members are references into the material table, so assigning to them changes the
// shared values at once. The fill factor is a copy of the control word: changing it takes
// set_therm_fill_factor, and a ThermInput fetched earlier keeps the old number.
ThermInput therm_input() {
  MechMaterialSets& m = *state().model.mech_materials;
  return ThermInput{m.density[0], m.thcond[0], m.thcap[0],
                    control().ctrl_word_block.real(kWordThermValue2)};
}

void set_therm_fill_factor(float fill) {
  control().ctrl_word_block.set_real(kWordThermValue2, fill);
}

void draw_se_therm_mark(int se, int colour, int style) {
  // The line width is global to the drawing, so it is put back to 1 after the outline.
  grf::g_lwidth(kMarkLineWidth);
  draw_se_fill(kByKey, se, colour, style);
  grf::g_lwidth(1);
}

// Fetches the values in force itself, so whatever the caller stored last is what gets written.
// Each relative length is compared with the one before it, not with the first: passing in 1 for
// lengths 1, 1 and 0.5 gives -1 and leaves 0.5 in `rlength`. The script functions pass in 0, so an
// ordinary length already gives -1 there, and they ignore the status.
int set_se_therm_values(std::span<const std::int32_t> keys, int colour, float& rlength,
                        float& area) {
  const ThermInput in = therm_input();
  int status = 0;
  double sum = 0.0;
  for (std::int32_t se : keys) {
    // Entries that are not positive or not in use are skipped and do not end the list.
    if (se <= 0 || !db().se_table.in_use(se)) continue;
    change_se_me(se, [&](SeMechFields& f) {
      if (f.rlength != rlength) status = kThermRelLengthDiffers;
      rlength = f.rlength;
      f.spec_weight = in.spec_weight;
      f.th_conduct = in.conductivity;
      f.th_capacity = in.capacity;
      // A relative length never set (below 0.01) is the full length.
      const float own = f.rlength < kMinRelLength ? 1.0f : f.rlength;
      // With a fill factor of 0 in force, a relative length of 0.8 becomes the fill factor 0.8,
      // and one of 0.005 becomes 1.
      f.fill_factor = in.fill_factor > 0.0f ? in.fill_factor : own;
    });
    draw_se_therm_mark(se, colour, kMarkFillStyle);
    sum += calc_se_area(se);
  }
  area = static_cast<float>(sum);
  return status;
}

void set_loss_density_se(float density, std::span<const std::int32_t> keys) {
  EleTable& et = db().ele_table;
  std::vector<std::int32_t> elements;
  for (std::int32_t se : keys) {
    int k = se;
    get_se_ele(kByKey, k, elements);
    for (std::int32_t e : elements) et.loss_density[static_cast<std::size_t>(e)] = density;
  }
}

void clear_loss_density() {
  EleTable& et = db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    // Keys run from 1 to the high-water mark, and slots in between may be unused.
    if (!et.in_use(e)) continue;
    et.loss_density[static_cast<std::size_t>(e)] = 0.0f;
    draw_ele_fill(kByKey, e, 1, 0);
  }
}

// Goes through the same shared values as a single definition, once per superelement. Afterwards
// the table holds the defaults of the last superelement handled, and the fill factor in force is
// 0.
void set_default_therm_materials() {
  const ModelDb& d = db();
  std::vector<std::int32_t> elements;
  ThermInput in = therm_input();
  // A fill factor of 0 makes set_se_therm_values fall back to each superelement's relative length.
  set_therm_fill_factor(0.0f);
  for (int se = 1; se <= d.se_table.hwm; ++se) {
    if (!d.se_table.in_use(se)) continue;
    int k = se;
    get_se_ele(kByKey, k, elements);
    // Stays in force for a superelement without elements, as there is nothing to classify.
    DefaultMaterial m = kAir;
    if (!elements.empty()) {
      const int e = elements.front();
      // The order decides for mixed cases: a conducting magnet gets magnet values, and solid iron
      // with a conductivity gets iron values.
      if (is_magnet_element(e))
        m = kMagnet;
      else if (is_iron_element(e))
        m = kIron;
      else if (is_conductor_se(se))
        m = kConductor;
    }
    // These assignments write through the references into the material table, from where
    // set_se_therm_values reads them back.
    in.spec_weight = m.spec_weight;
    in.conductivity = m.conductivity;
    in.capacity = m.capacity;
    float rlength = 0.0f, area = 0.0f;
    const std::int32_t one[] = {se};
    set_se_therm_values(one, m.colour, rlength, area);
  }
}

// Works in four steps: collect the region's boundary edges, group their nodes by the neighbour
// they touch, take two nearby nodes of the largest group as one side, and measure the
// perpendicular distance from a node of the opposite side to the line through them. On a curved
// layer that line is a chord, so the result is an approximation. `width` is written only on
// success.
int measure_layer_width(float x, float y, float& width, std::string& message) {
  message.clear();
  int element = 0, status = 0;
  find_ele_at_xy(x, y, element, status);
  if (status != 0 || element == 0) return kRegionNotFound;
  int se = element_se(element);
  std::vector<std::int32_t> elements;
  get_se_ele(kByKey, se, elements);
  // Boundary edges of the superelement's elements: outline sides met once.
  std::map<std::pair<int, int>, int> sides;
  // Keeps the edges in the order they are met, with their original direction, which the sorted map
  // key loses. Ties further down are settled by this order.
  std::vector<std::pair<int, int>> order;
  EleNodes nodes{};
  for (std::int32_t e : elements) {
    int k = e;
    const int n = read_ele_nd(kByKey, k, nodes);
    for (int j = 0; j < n; ++j) {
      // The modulo closes the outline: four nodes give the sides 0-1, 1-2, 2-3 and 3-0.
      const int a = nodes[static_cast<std::size_t>(j)], b = nodes[static_cast<std::size_t>((j + 1) % n)];
      // Two neighbouring elements may run along a shared side in opposite directions. Sorting the
      // pair makes 7-12 and 12-7 one key, so an inner side reaches the count 2 and a boundary side
      // stays at 1.
      const auto key = std::minmax(a, b);
      if (++sides[key] == 1) order.emplace_back(a, b);
    }
  }
  // Group the first node of each boundary edge by the superelements on its other side.
  std::vector<int> group_se;
  std::vector<std::vector<std::int32_t>> groups;
  std::vector<std::int32_t> outer, around;
  std::vector<char> grouped;
  const EleTable& et = db().ele_table;
  auto add = [](std::vector<std::int32_t>& g, int node) {
    if (std::find(g.begin(), g.end(), node) == g.end()) g.push_back(node);
  };
  std::vector<std::int32_t> boundary_nodes;
  for (const auto& [a, b] : order) {
    if (sides[std::minmax(a, b)] != 1) continue;
    add(boundary_nodes, a);
    add(boundary_nodes, b);
    int node = a;
    read_nd_ele(kByKey, node, kMaxElements, around);
    for (std::int32_t e : around) {
      if (!et.in_use(e)) continue;
      const int other = element_se(e);
      // Elements of the region itself and those without a superelement form no neighbour group.
      if (other == se || other == 0) continue;
      auto it = std::find(group_se.begin(), group_se.end(), other);
      if (it == group_se.end()) {
        group_se.push_back(other);
        groups.emplace_back();
        it = group_se.end() - 1;
      }
      // A corner node that touches several neighbours goes into each of their groups, and add()
      // keeps it from being listed twice in one.
      add(groups[static_cast<std::size_t>(it - group_se.begin())], a);
    }
  }
  for (std::int32_t n : boundary_nodes) {
    bool in_group = false;
    for (const auto& g : groups)
      if (std::find(g.begin(), g.end(), n) != g.end()) in_group = true;
    // Boundary nodes without a neighbouring superelement, as on the outer edge of the model,
    // together form one more side. A layer lying on that edge can thus still be measured.
    if (!in_group) outer.push_back(n);
  }
  if (!outer.empty()) groups.push_back(outer);
  char text[128];
  std::snprintf(text, sizeof text, "Layer at (%g, %g) has no second side",
                static_cast<double>(x), static_cast<double>(y));
  if (groups.size() < 2) {
    message = text;
    return kMaterialRefused;
  }
  // The strict comparison keeps the earlier group when two are equally large.
  std::size_t first = 0;
  for (std::size_t g = 1; g < groups.size(); ++g)
    if (groups[g].size() > groups[first].size()) first = g;
  const std::vector<std::int32_t>& g1 = groups[first];
  const int a = nearest_of(g1, x, y);
  int b = 0;
  int node = a;
  read_nd_ele(kByKey, node, kMaxElements, around);
  // Looks for a second node of the same side that shares an element with `a`; the last one found
  // is kept. If the group has no such node, `b` stays 0 and no line can be laid along the side.
  for (std::int32_t e : around) {
    int k = e;
    const int n = read_ele_nd(kByKey, k, nodes);
    for (int j = 0; j < n; ++j) {
      const int c = nodes[static_cast<std::size_t>(j)];
      if (c != a && std::find(g1.begin(), g1.end(), c) != g1.end()) b = c;
    }
  }
  if (b == 0) {
    message = text;
    return kMaterialRefused;
  }
  // Several groups can share the second place, for instance when the far side borders on two
  // regions. With sizes 9, 5, 5 and 2, the nodes of both groups of 5 become candidates.
  std::size_t most = 0;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (g != first) most = std::max(most, groups[g].size());
  const NodTable& nt = db().nod_table;
  const float xa = nt.x[static_cast<std::size_t>(a)], ya = nt.y[static_cast<std::size_t>(a)];
  const float xb = nt.x[static_cast<std::size_t>(b)], yb = nt.y[static_cast<std::size_t>(b)];
  std::vector<std::int32_t> candidates;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (g != first && groups[g].size() == most)
      candidates.insert(candidates.end(), groups[g].begin(), groups[g].end());
  // Measuring from the middle of a-b picks a node opposite the chosen piece of the side, not one
  // further along the layer.
  const int c = nearest_of(candidates, 0.5f * (xa + xb), 0.5f * (ya + yb));
  const float xc = nt.x[static_cast<std::size_t>(c)], yc = nt.y[static_cast<std::size_t>(c)];
  const double ab = std::hypot(xb - xa, yb - ya);
  // The cross product is twice the area of the triangle a-b-c, and dividing by the length of a-b
  // gives its height. With a at (0, 0), b at (0.002, 0) and c at (0.001, 0.0005), that is 1e-6 /
  // 0.002 = 0.0005 m.
  width = static_cast<float>(
      std::fabs(static_cast<double>(yc - ya) * (xb - xa) - static_cast<double>(xc - xa) * (yb - ya)) /
      ab);
  return kRegionDefOk;
}

// All arguments are checked before the first assignment, so a refusal leaves the values in force
// as they were. They are set before the region is looked up, however, and remain set when the
// point hits none.
int lua_def_mat_therm(float x, float y, int colour, float spec_weight, float conductivity,
                      float capacity, float fill, std::string& message) {
  message = check_material(spec_weight, conductivity, capacity);
  if (message.empty() && !(fill >= 0.0f)) message = refused("Fill factor must not be negative", fill);
  // A fill factor of 0 is accepted and means the relative length of each superelement.
  if (message.empty() && fill > 1.0f) message = refused("Fill factor must not exceed 1", fill);
  if (!message.empty()) return kMaterialRefused;
  ThermInput in = therm_input();
  in.spec_weight = spec_weight;
  in.conductivity = conductivity;
  in.capacity = capacity;
  set_therm_fill_factor(fill);
  std::vector<std::int32_t> keys;
  if (region_at(x, y, keys) != 0) return kRegionNotFound;
  float rlength = 0.0f, area = 0.0f;
  set_se_therm_values(keys, colour, rlength, area);
  return kRegionDefOk;
}

int lua_def_insulation(float x, float y, int colour, float thickness, float spec_weight,
                       float conductivity, float capacity, std::string& message) {
  message = check_material(spec_weight, conductivity, capacity);
  // The offset of 1 skips the leading blank of the message constant.
  if (message.empty() && !(thickness > 0.0f)) message = refused(kThicknessNotPositive + 1, thickness);
  if (!message.empty()) return kMaterialRefused;
  std::vector<std::int32_t> keys;
  if (region_at(x, y, keys) != 0) return kRegionNotFound;
  float w = 0.0f;
  // Passes on the status and message of the measurement. The values in force are still untouched
  // at this point.
  if (const int s = measure_layer_width(x, y, w, message); s != 0) return s;
  ThermInput in = therm_input();
  in.spec_weight = spec_weight;
  // A fill factor of 1 keeps the relative length out of the equivalent layer.
  set_therm_fill_factor(1.0f);
  // Keeps the thermal resistance, thickness over conductivity, equal to that of the real layer.
  // For 0.0002 m of insulation with 0.2 W/(m K) drawn 0.001 m wide, the region gets 1.0 W/(m K).
  in.conductivity = conductivity * w / thickness;
  // Scales the other way, so that the heat stored per unit of surface stays the same: 1000 J/(kg
  // K) in that example becomes 200. The specific weight is not scaled. A measured width of 0 gives
  // 0 instead of a division by zero.
  in.capacity = w > 0.0f ? capacity * thickness / w : 0.0f;
  float rlength = 0.0f, area = 0.0f;
  set_se_therm_values(keys, colour, rlength, area);
  return kRegionDefOk;
}

int lua_def_heat_transfer(float x, float y, int colour, float alpha, float area_factor,
                          std::string& message) {
  message.clear();
  if (!(alpha >= 0.0f)) message = refused("Heat-transfer coefficient must not be negative", alpha);
  if (!message.empty()) return kMaterialRefused;
  std::vector<std::int32_t> keys;
  if (region_at(x, y, keys) != 0) return kRegionNotFound;
  float w = 0.0f;
  if (const int s = measure_layer_width(x, y, w, message); s != 0) return s;
  ThermInput in = therm_input();
  set_therm_fill_factor(1.0f);
  in.spec_weight = kAirSpecWeight;
  in.capacity = 0.0f;
  // A layer of width w conducts conductivity / w per unit of surface, which has to equal alpha
  // times the area factor. With alpha 50, a width of 0.001 m and a factor of 1.2, this gives 0.06
  // W/(m K).
  in.conductivity = alpha * w * area_factor;
  float rlength = 0.0f, area = 0.0f;
  set_se_therm_values(keys, colour, rlength, area);
  return kRegionDefOk;
}

int lua_def_loss_density(float x, float y, int colour, float density) {
  std::vector<std::int32_t> keys;
  if (region_at(x, y, keys) != 0) return kRegionNotFound;
  set_loss_density_se(density, keys);
  for (std::int32_t se : keys) draw_se_therm_mark(se, colour, kMarkFillStyle);
  return kRegionDefOk;
}

int lua_def_losses(float x, float y, int colour, float losses) {
  std::vector<std::int32_t> keys;
  if (region_at(x, y, keys) != 0) return kRegionNotFound;
  const float area = calc_se_list_area(keys);
  // Spreads the total evenly over all superelements found, so `losses` is per metre of depth: 100
  // W/m on 2e-4 m² gives 5e5 W/m^3. A region without area gets 0.
  set_loss_density_se(area > 0.0f ? losses / area : 0.0f, keys);
  for (std::int32_t se : keys) draw_se_therm_mark(se, colour, kMarkFillStyle);
  return kRegionDefOk;
}

// Evens out the element losses already in the model, in two passes because the mean is known only
// after the first. Magnet and iron elements outside conductor regions keep their own density,
// conductor elements get one common mean, and all others are set to 0.
void lua_import_losses_from_quelm_dc() {
  EleTable& et = db().ele_table;
  double sum = 0.0, total = 0.0;
  std::vector<char> conductor(static_cast<std::size_t>(et.hwm) + 1, 0);
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const auto u = static_cast<std::size_t>(e);
    const int se = element_se(e);
    // Marked before the magnet and iron tests, so such elements of a conductor region also receive
    // the mean in the second pass although their own losses do not enter it.
    if (is_conductor_se(se)) conductor[u] = 1;
    if (is_magnet_element(e)) {
      draw_ele_fill(kByKey, e, kImportMagnetColour, 0);
    } else if (is_iron_element(e)) {
      draw_ele_fill(kByKey, e, kImportIronColour, 0);
    } else if (conductor[u] != 0) {
      const float area = calc_ele_area(et.type[u], e);
      // Weighted by area, so that small elements do not count as much as large ones: 4e5 on 1 mm²
      // and 8e5 on 3 mm² give a mean of 7e5.
      sum += static_cast<double>(et.loss_density[u]) * area;
      total += area;
    } else {
      et.loss_density[u] = 0.0f;
      draw_ele_fill(kByKey, e, kImportOtherColour, 0);
    }
  }
  // Conductor elements (magnet and iron elements of conductor regions included) share the
  // area-weighted mean; none in the first pass gives them 0.
  const float mean = total > 0.0 ? static_cast<float>(sum / total) : 0.0f;
  // The new colour also covers the magnet or iron colour that the first pass gave to elements of
  // conductor regions.
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e) || conductor[static_cast<std::size_t>(e)] == 0) continue;
    et.loss_density[static_cast<std::size_t>(e)] = mean;
    draw_ele_fill(kByKey, e, kImportConductorColour, 0);
  }
}

// These figures are per mm² and metre of depth, a factor of 1e6 away from the W/m^3 stored in the
// elements: 0.03 here is 3e4 there.
std::vector<std::string> loss_density_help_lines() {
  return {"Loss Density Values in [W/mm2.m] for:", "Iron 4 W/kg, 50 Hz, 1 T:  0.03",
          "Copper 5 A/mm2:           0.43", "Aluminium 5 A/mm2:        0.66"};
}

std::vector<std::string> therm_conduct_help_lines() {
  struct Row {
    const char* name;
    const char* lambda;
    const char* cap;
    const char* density;
  };
  static constexpr Row kRows[] = {
      {"Air (1bar, 20C):", "0.026", "1007", "0.00119"},
      {"Air (1bar, 80C):", "0.030", "1010", "0.00099"},
      {"Iron:", "77.0", "480", "7.85"},
      {"M330-35A, 1.0804:", "24.0", "480", "7.70"},
      {"M400-50A, 1.0811:", "24.0", "480", "7.70"},
      {"M600-50A, 1.0814:", "30.3", "480", "7.75"},
      {"M800-65A, 1.0827:", "42.4", "480", "7.80"},
      {"Copper:", "400", "385", "8.92"},
      {"Aluminium:", "235", "900", "2.70"},
      {"Magnets NdFeB:", "8.0", "440", "7.50"},
      {"Magnets SmCo:", "12.0", "370", "8.30"},
      {"Paper Insulation:", "0.12", "1200", "0.88"},
      {"Polyimid:", "0.31", "1100", "1.34"},
      {"Polyamid 6:", "0.25", "1700", "1.15"},
  };
  std::vector<std::string> lines{
      "       Heat conducting [W/m.K], heat capacity [J/kg.K ], density [g/cm3]:"};
  for (const Row& r : kRows) {
    // Each row starts as 73 blanks, and the texts overwrite them in place, which keeps the columns
    // aligned. A text must end before the next column starts, or the next one cuts into it.
    std::string line(73, ' ');
    // Columns count from 1, hence the subtraction.
    auto put = [&](std::size_t column, std::string_view text) {
      line.replace(column - 1, text.size(), text);
    };
    put(1, r.name);
    put(25, r.lambda);
    put(47, r.cap);
    put(66, r.density);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace quelm::model
