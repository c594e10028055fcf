/*
 * Moves mechanical data between the current input values, the superelement records and the force
 * columns of the node table. Input values are handed out as references into the stored sets, and
 * set_se_mech_values copies them into superelements, where a positive Young's modulus then makes
 * se_is_mech true. Node forces stay cartesian in the table; node_force_value converts to and from
 * magnitude and angle at its interface when the model is polar.
 */
#include "model/materials/mech_model_data.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/draw/chain_drawing.h"
#include "model/materials/mech_therm_data.h"
#include "model/materials/se_material.h"

namespace quelm::model {

namespace {

// The marker of a node whose force is set or shown.
constexpr int kMechForceMarker = 3;
constexpr int kMechForceMarkerColour = 2;

bool mech_node_in_element(int node) {
  NodTable& t = db().nod_table;
  // The range is tested before in_use and the column are indexed with the key.
  if (node <= 0 || node > t.capacity || !t.in_use(node)) return false;
  return t.el_pntr[static_cast<std::size_t>(node)] != 0;
}

bool mech_polar_model() { return control().coord_system == kCoordPolar; }

}  // namespace

void MechState::clear_node_shift() {
  // Node keys start at 1, so one entry more than the largest key is needed and entry 0 stays
  // unused.
  const auto n = static_cast<std::size_t>(kMaxNodes) + 1;
  shift_x.assign(n, 0.0f);
  shift_y.assign(n, 0.0f);
}

MechState& mech_state() { return *state().model.mech_state; }

MechMaterialInput mech_material_input() {
  ProgramState& s = state();
  MechMaterialSets& m = *s.model.mech_materials;
  ThermMaterialTable& t = *s.model.therm_materials;
  // The members are bound by position, so this order must follow the declaration of
  // MechMaterialInput. Writing through a member changes the stored set itself; damping_y is bound
  // to material_array.
  return MechMaterialInput{m.emodul[0],
                           m.poison[0],
                           m.density[0],
                           m.dampfact[0],
                           m.material_array[0],
                           t.thexp[0],
                           t.temperature[0],
                           std::span<float, 3>(m.load_words_1.data(), 3),
                           std::span<float, 3>(m.load_words_2.data(), 3)};
}

bool se_is_mech(int se) {
  const SeTable& t = db().se_table;
  if (se <= 0 || se > t.capacity || !t.in_use(se)) return false;
  return t.e_modul[static_cast<std::size_t>(se)] > 0.0f;
}

int node_force_value(float& v1, float& v2, int key, float& out_x, float& out_y) {
  NodTable& t = db().nod_table;
  if (key == 0) {
    // A node shared by several elements is visited and marked once for each of them. Without any
    // element in use the outputs keep their values.
    const EleTable& et = db().ele_table;
    EleNodes nodes{};
    for (int e = 1; e <= et.hwm; ++e) {
      if (!et.in_use(e)) continue;
      int k = e;
      const int n = read_ele_nd(kByKey, k, nodes);
      for (int i = 0; i < n; ++i) {
        const int nd = nodes[static_cast<std::size_t>(i)];
        const float fx = force_x(nd), fy = force_y(nd);
        out_x = fx;
        out_y = fy;
        if (fx != 0.0f || fy != 0.0f)
          draw_node_marker(kByKey, nd, kMechForceMarker, kMechForceMarkerColour);
      }
    }
    return 0;
  }
  const int node = std::abs(key);
  // Returns before anything is written, so the caller's four values stay as they were although the
  // status is 0.
  if (!mech_node_in_element(node)) return 0;
  const auto u = static_cast<std::size_t>(node);
  if (key > 0) {
    if (mech_polar_model()) {
      // The given angle counts from the node's radius, so the node's own angle is added first. For
      // a node at (0, 50), magnitude 10 and angle 90 give w = 180 degrees and a force of about
      // (-10, 0).
      const double theta = std::atan2(static_cast<double>(t.y[u]), static_cast<double>(t.x[u]));
      const double w = theta + static_cast<double>(v2) * kPiDouble / 180.0;
      force_x(node) = static_cast<float>(v1 * std::cos(w));
      force_y(node) = static_cast<float>(v1 * std::sin(w));
    } else {
      force_x(node) = v1;
      force_y(node) = v2;
    }
    out_x = force_x(node);
    out_y = force_y(node);
  } else {
    out_x = force_x(node);
    out_y = force_y(node);
    v1 = out_x;
    v2 = out_y;
    if (mech_polar_model()) {
      const double fx = out_x, fy = out_y;
      const double mag = std::hypot(fx, fy);
      double angle = 0.0;
      // A force this small has no meaningful direction, so its angle is reported as 0.
      if (mag >= 1e-6) {
        const double theta = std::atan2(static_cast<double>(t.y[u]), static_cast<double>(t.x[u]));
        // The difference of two atan2 results can be negative and is brought into one turn: a
        // force at -170 degrees on a node at 170 degrees gives -340, which becomes 20.
        angle = (std::atan2(fy, fx) - theta) * 180.0 / kPiDouble;
        angle = std::fmod(angle, 360.0);
        if (angle < 0.0) angle += 360.0;
        // Rounding may leave a value a hair below 360 for a force along the radius.
        if (angle >= 360.0 - 1e-9) angle = 0.0;
      }
      v1 = static_cast<float>(mag);
      v2 = static_cast<float>(angle);
    }
  }
  draw_node_marker(kByKey, node, kMechForceMarker, kMechForceMarkerColour);
  return 0;
}

void lua_del_forces() {
  NodTable& t = db().nod_table;
  // Clears the stored values only; markers already drawn are not touched here.
  std::fill(t.sol_1.begin(), t.sol_1.end(), 0.0f);
  std::fill(t.sol_2.begin(), t.sol_2.end(), 0.0f);
}

void clear_node_bconds() {
  NodTable& t = db().nod_table;
  // The forces are kept; lua_del_forces clears those.
  std::fill(t.bc.begin(), t.bc.end(), std::int16_t{0});
  std::fill(t.per_nd.begin(), t.per_nd.end(), 0);
}

void set_se_mech_values(std::span<const std::int32_t> keys, int colour, float& rlength,
                        float& area) {
  const MechMaterialInput in = mech_material_input();
  area = 0.0f;
  // Summed in double and rounded once at the end, which limits the error over many superelements.
  // A key listed twice counts twice.
  double sum = 0.0;
  for (std::int32_t se : keys) {
    change_se_me(se, [&](SeMechFields& f) {
      f.e_modul = in.e_modul;
      f.poisson = in.poisson;
      f.spec_weight = in.density;
      f.damping_x = in.damping_x;
      f.damping_y = in.damping_y;
      f.expansion = in.expansion;
      // Read inside the callback, where the record's fields are at hand; an empty list leaves
      // rlength unchanged and area at 0.
      rlength = f.rlength;
    });
    sum += calc_se_area(se);
    redraw_se_material(se, colour);
  }
  area = static_cast<float>(sum);
}

}  // namespace quelm::model
