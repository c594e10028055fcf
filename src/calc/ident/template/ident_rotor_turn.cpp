/*
 * Collects the rotor once, turns it for each position and restores it afterwards. The element list
 * and range polygon gathered at the start feed every later turn, so collection has to come first;
 * the base must be kept before the model is first turned.
 */
#include "calc/ident/template/ident_rotor_turn.h"

#include <cmath>

#include "base/numbers.h"
#include "calc/eval/airgap_elements.h"
#include "model/db/db_snapshots.h"
#include "model/geometry/coord_helpers.h"
#include "model/transform/range_transform.h"

namespace quelm::calc {

namespace ident_rotor_turn_detail {

// Points of the torque path round the full circle (one step of the arc each).
constexpr int kPathSteps = 1000;
// Corners of the range polygon round the rotor, half a step off the whole degrees.
constexpr int kRangeCorners = 360;

}  // namespace ident_rotor_turn_detail

namespace irt = ident_rotor_turn_detail;

void ident_torque_path(float radius, std::vector<float>& px, std::vector<float>& py) {
  px.clear();
  py.clear();
  const double step = kTwoPiDouble / irt::kPathSteps;
  // Starting at 1 leaves out angle 0: 999 points plus the repeated first make 1000 entries, and
  // the closing chord spans two steps.
  for (int j = 1; j < irt::kPathSteps; ++j) {
    float x = 0.0f, y = 0.0f;
    model::pol_to_cart(radius, static_cast<float>(j * step), x, y);
    px.push_back(x);
    py.push_back(y);
  }
  px.push_back(px.front());
  py.push_back(py.front());
}

void collect_ident_rotor(float radius, IdentRotor& rotor) {
  // Clears earlier contents, since the corners below are appended.
  rotor = IdentRotor{};
  find_ele_at_radius(kEleInside, radius, rotor.elements);
  for (int j = 0; j < irt::kRangeCorners; ++j) {
    // Corners fall at 0.5, 1.5, ... 359.5 degrees; the first is not repeated at the end.
    const double phi = (j + 0.5) * kTwoPiDouble / irt::kRangeCorners;
    rotor.range_x.push_back(static_cast<float>(radius * std::cos(phi)));
    rotor.range_y.push_back(static_cast<float>(radius * std::sin(phi)));
  }
  model::set_transf_dialog_mode(2);
}

int turn_ident_rotor(const IdentRotor& rotor, float angle) {
  // Exact comparison: even a tiny nonzero angle runs the full transformation.
  if (angle == 0.0f) return 0;
  model::TransfRangeLists lists;
  lists.elements = rotor.elements;
  lists.n_elem = static_cast<int>(rotor.elements.size());
  model::TransfResult result;
  float dx = 0.0f, dy = 0.0f;
  int status = 0;
  model::transf_ndchn_mesh(static_cast<int>(rotor.range_x.size()), rotor.range_x, rotor.range_y,
                           dx, dy, angle, 1, 0, status, 0, 1, lists, result);
  return status;
}

IdentRotorBase keep_ident_rotor_base() {
  return IdentRotorBase{model::ModelSnapshot::take()};
}

int put_back_ident_rotor(const IdentRotorBase& base, const IdentRotor& rotor, float angle) {
  if (base.model.held()) return base.model.put_back();
  // Reverses only the rotation; currents, magnets and reluctivities changed since then stay
  // changed.
  return turn_ident_rotor(rotor, -angle);
}

}  // namespace quelm::calc
