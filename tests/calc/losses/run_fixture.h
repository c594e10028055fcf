// A multi-position run written straight into the loss stores: a rotation over one electrical
// period in equal steps, and the two flux-density components of chosen elements at every
// position (millitesla, as the run stores them). No field is solved.
#pragma once

#include <cmath>
#include <functional>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "loss_fixture.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc::test {

// The flux density (b1, b2) in tesla at the electrical angle theta (radians).
using FieldOfAngle = std::function<void(double theta, float& b1, float& b2)>;

struct RotationRun {
  int steps = 180;  // fine enough that the transforms of linear segments lose < 0.1 %
  int pole_pairs = 1;
  double periods = 1.0;  // electrical periods covered
  int elements = 1;      // extent of the stores (largest element key)

  // Sets the run's positions and the movement (a rotation over `periods` electrical periods).
  void start() const {
    ProgramState& s = state();
    s.base.machine->num_pol_pair = pole_pairs;
    s.base.machine->move_period = 360.0f / static_cast<float>(pole_pairs);
    s.calc.multi_ctrl->move_action = 0;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    LossLists& l = *s.calc.loss_lists;
    l.loss_pos_count = steps;
    const double span = 2.0 * M_PI * periods / pole_pairs;
    for (int k = 0; k <= steps; ++k)
      l.loss_pos_table[static_cast<std::size_t>(k)] = static_cast<float>(span * k / steps);
    LossArrays& a = *s.calc.loss_arrays;
    a.el_fe_induction_1.allocate(elements, steps + 1, 1, 1);
    a.el_fe_induction_2.allocate(elements, steps + 1, 1, 1);
  }
  // Stores the field of element `e` at every position.
  void store(int e, const FieldOfAngle& field) const {
    LossArrays& a = *state().calc.loss_arrays;
    for (int k = 0; k <= steps; ++k) {
      const double theta = 2.0 * M_PI * periods * k / steps;
      float b1 = 0.0f, b2 = 0.0f;
      field(theta, b1, b2);
      a.el_fe_induction_1.at(e, k + 1, 1, 1) = static_cast<std::int16_t>(std::lround(1000.0 * b1));
      a.el_fe_induction_2.at(e, k + 1, 1, 1) = static_cast<std::int16_t>(std::lround(1000.0 * b2));
    }
  }
};

// A one-cell square of `spec` (whose present field is `present`) and the run over it; the
// first element stores `field`. Returns that element.
inline int stored_element(RotationRun& run, RegionSpec spec, const FieldOfAngle& field,
                          const std::function<float(float, float)>& present) {
  spec.cells = 1;
  const Region r = add_region(spec, present);
  run.elements = r.elements.back();
  run.start();
  run.store(r.elements[0], field);
  return r.elements[0];
}

inline FieldOfAngle alternating(float amplitude, float mean = 0.0f) {
  return [=](double t, float& b1, float& b2) {
    b1 = mean + amplitude * static_cast<float>(std::cos(t));
    b2 = 0.0f;
  };
}

inline FieldOfAngle rotating(float amplitude, float mean = 0.0f) {
  return [=](double t, float& b1, float& b2) {
    b1 = mean + amplitude * static_cast<float>(std::cos(t));
    b2 = amplitude * static_cast<float>(std::sin(t));
  };
}

}  // namespace quelm::calc::test
