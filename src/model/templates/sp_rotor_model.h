// The completion of a salient-pole model after the node chains of one rotor pole pitch: mesh of
// the rotor regions, their iron, the stator of the modelled sector, the outer air ring, the
// copies of the pole, the air-gap join, the stator, field and damper (or pole-face) windings and
// the boundary conditions of the sector.
#pragma once

#include <functional>
#include <string>

#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_points.h"

namespace quelm::model {

// What the completion needs of the layers above the model: the temporary model buffer, the
// magnetic axis of a winding, whether a script runs the model (the progress file) and where the
// progress marks go. Empty functions do nothing (the axis then is 0).
struct SpBuildServices {
  std::function<void()> save_tmp;
  std::function<void()> restore_tmp;
  std::function<float(int key)> winding_axis;
  bool script_run = false;
};

// Writes the progress file of a script run: the two list-directed records "20" and `step`, the
// file rewritten from its start. Errors are ignored.
void sp_write_progress(const SpRotorCommon& sp, bool script_run, std::string_view step);

// The number of windings of the built model (three phases, the field winding and the damper or
// pole-face windings) from the record.
int sp_model_winding_count(const SpRotorCommon& sp);

// A magnetic-axis angle below pi as the runs use it: 3.14159 (this constant) taken off an angle
// of 3.14159 or more.
float sp_reduced_axis(float axis);

// The pole count of the model after the build (it may rise from 1 to 2; the machine words get
// the pole pairs and the poles in the model before the join). "" when the model is complete;
// else the refusal of the stator (STATOR_ASYN, built and checked as every template is) or
// " Stator and rotor not joined: " and the join's reason, after which nothing more is built, or
// " Boundary condition not set: " and the words of the request refused.
std::string sp_complete_model(SpRotorCommon& sp, const SpPitchPoints& g, bool shaft,
                              const SpBuildServices& services);

// The outer air ring of a completed model brought to the radius |r_aus| (m) beyond RSA: the old
// ring (every chain with an end beyond 1.0001 RSA, with its mesh) removed when R_AUS was not 0,
// the new one laid and meshed as a new model has it when |r_aus| is not 0, and the boundary
// conditions of the sector defined again for the new outer circle; `g` are the key points of the
// model's pole pitch, `shaft` whether it has its shaft (a condition refused is said on the
// message line). False, and nothing changed, when the radius stays.
bool sp_rebuild_outer_ring(SpRotorCommon& sp, const SpPitchPoints& g, bool shaft, double r_aus);

// The damper winding pairs of n bars: (1, n), (2, n - 1), ...; the middle bar alone when n is
// odd. `even` is 1 when every pair holds two bars.
int sp_damper_pairs(int n, int& even);

// The boundary points Q1..Q4 and the kind (1: potential zero on whole circles, 3 or 4 periodic).
struct SpBoundary {
  std::array<float, 4> x{}, y{};
  int kind = 0;
  bool inner_circle = false;
};
SpBoundary sp_boundary_points(const SpRotorCommon& sp, const SpPitchPoints& g, bool shaft);

}  // namespace quelm::model
