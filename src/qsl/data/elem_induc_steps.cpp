/*
 * Reads back the flux density a multi-position run stored per element, for one move step or for a
 * whole load step. The single-step reader tests the request against the position count, the array
 * extents and the run's own load steps before it converts units and turns polar components. The
 * whole-step reader repeats it until a step is refused. Both report a status, which the reason
 * functions turn into text for the script.
 */
#include "qsl/data/elem_induc_steps.h"

#include <cmath>
#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/losses/loss_run.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

// The element data read the current step 1 of each of the three load steps.
constexpr int kInducCurrentStep = 1;
constexpr int kInducLoadSteps = 3;

// Whether the stored table holds the entry: kInducFound, or why not.
int stored(const calc::Array4<std::int16_t>& a, int key, int step, int load_step) {
  // The extents follow the index order of the arrays: element, move step, current step, load step.
  // The third must be at least 1, as the readers use current step 1. Move step and load step are
  // tested only against their upper ends, so the caller has to rule out values below 1.
  if (!a.allocated()) return kInducNotStored;
  const auto& e = a.extents();
  if (e[2] < 1) return kInducNotStored;
  if (key < 1 || key > e[0]) return kInducElementNotStored;
  if (step > e[1]) return kInducStepOutOfRange;
  if (load_step > e[3]) return kInducLoadOutOfRange;
  return kInducFound;
}

}  // namespace

// The texts are string literals, so the returned view stays valid. A status without its own case,
// kInducStepOutOfRange among them, gets the default text.
std::string_view elem_induc_reason(int status) {
  switch (status) {
    case kInducFound: return "";
    case kInducNoRun: return "no move steps stored, run a multi-position calculation first";
    case kInducLoadOutOfRange: return "load step out of range";
    case kInducNotStored: return "the run stored no flux density of the elements";
    case kInducElementNotStored: return "the element is not one of the run's mesh";
    case kInducTooManySteps: return "more move steps stored than the list holds (at most 359)";
    case kInducOtherPositions: return "the load step was stored over other positions";
    case kInducLoadNotStored: return "no flux densities stored at the load step";
    default: return "move step or time step out of range";
  }
}

std::string elem_induc_refusal(int status, int load_step) {
  const std::string step = "load step " + std::to_string(load_step);
  if (status == kInducOtherPositions) {
    const std::string other = calc::point_positions_text(kInducCurrentStep, load_step);
    // Without a text for the other positions the general reason at the end is used.
    if (!other.empty()) return step + " of " + other;
  } else if (status == kInducLoadNotStored) {
    std::string stored;
    for (int j = 1; j <= kInducLoadSteps; ++j) {
      if (!calc::run_stored_point(kInducCurrentStep, j)) continue;
      // The separator goes in front of every number but the first: with steps 2 and 3 stored the
      // result is "2 3".
      if (!stored.empty()) stored += ' ';
      stored += std::to_string(j);
    }
    if (stored.empty()) stored = "none";
    return "no flux densities stored at " + step + " (stored: " + stored + ")";
  }
  return std::string(elem_induc_reason(status));
}

bool stored_instants() {
  return control().ctrl_word_block.integer(kWordMoveFlag) == 0 &&
         state().calc.multi_ctrl->move_action != calc::kMoveRotation;
}

void elem_induc_at_step(int key, int move_step, int load_step, float& position, float& b1,
                        float& b2, int& status) {
  position = b1 = b2 = 0.0f;
  // This is kInducStepOutOfRange, preset for the bare return on a bad move step below.
  status = 1;
  ProgramState& s = state();
  const int n = s.calc.loss_lists->loss_pos_count;
  calc::LossArrays& a = *s.calc.loss_arrays;
  if (n < 1) {
    status = kInducNoRun;
    return;
  }
  // n move steps have n + 1 positions, both ends included: with n = 30, steps 1 to 31 are
  // accepted.
  if (move_step < 1 || move_step > n + 1) return;
  if (load_step < 1 || load_step > kInducLoadSteps) {
    status = kInducLoadOutOfRange;
    return;
  }
  status = stored(a.el_fe_induction_1, key, move_step, load_step);
  // The components lie in separate arrays, so each must hold the entry before either is indexed.
  if (status == kInducFound) status = stored(a.el_fe_induction_2, key, move_step, load_step);
  if (status != kInducFound) return;
  // The stores keep an earlier run's load steps that this one did not compute; only those
  // stored over its positions are its own.
  if (!calc::run_stored_point(kInducCurrentStep, load_step)) {
    status = calc::point_positions_text(kInducCurrentStep, load_step).empty()
                 ? kInducLoadNotStored
                 : kInducOtherPositions;
    return;
  }
  // Instants and linear positions pass unchanged; angles are stored in radians, so 1.5708 is
  // delivered as 90 degrees.
  const float factor =
      stored_instants() ? 1.0f : (s.calc.multi_ctrl->linear_flag == 0 ? kRadToDegPiF : 1.0f);
  position = factor * s.calc.loss_lists->loss_pos_table[static_cast<std::size_t>(move_step - 1)];
  // The stored numbers are a thousandth of a tesla each: 1500 becomes 1.5 T.
  b1 = a.el_fe_induction_1.at(key, move_step, kInducCurrentStep, load_step) / 1000.0f;
  b2 = a.el_fe_induction_2.at(key, move_step, kInducCurrentStep, load_step) / 1000.0f;
  if (control().coord_system == kCoordPolar) {
    model::EleNodes nodes{};
    int k = key;
    const int count = model::read_ele_nd(model::kByKey, k, nodes);
    // The node coordinates are summed without dividing by the count, because atan2 needs only the
    // direction of the mean point.
    double mx = 0.0, my = 0.0;
    for (int i = 0; i < count; ++i) {
      float x = 0.0f, y = 0.0f;
      model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
      mx += x;
      my += y;
    }
    double theta = std::atan2(my, mx);
    if (theta < 0.0) theta += kTwoPiDouble;
    const float c = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
    // Copies are needed because b1 is overwritten before b2 is computed. At 90 degrees a radial
    // 1.2 and tangential 0.3 become b1 = -0.3 and b2 = 1.2.
    const float br = b1, bt = b2;
    b1 = br * c - bt * sn;
    b2 = br * sn + bt * c;
  }
  status = 0;
}

void elem_induc_all_steps(int key, int load_step, std::vector<float>& positions,
                          std::vector<float>& b1, std::vector<float>& b2, int& capacity,
                          int& status) {
  positions.clear();
  b1.clear();
  b2.clear();
  const int n = state().calc.loss_lists->loss_pos_count;
  status = n < 1 ? kInducNoRun : kInducTooManySteps;
  // n + 1 entries are delivered, so a capacity equal to n is already too small: 30 move steps need
  // room for 31.
  if (n < 1 || n >= capacity) {
    capacity = 0;
    return;
  }
  for (int step = 1; step <= n + 1; ++step) {
    float p, c1, c2;
    elem_induc_at_step(key, step, load_step, p, c1, c2, status);
    // Steps read before the refusal stay in the lists and are counted in capacity; a load step out
    // of range is refused at step 1 and delivers none.
    if (status != 0) break;
    positions.push_back(p);
    b1.push_back(c1);
    b2.push_back(c2);
  }
  capacity = static_cast<int>(positions.size());
}

}  // namespace quelm::qsl
