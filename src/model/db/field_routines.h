// What the model asks of the field numerics: the Gauss-rule integrals of an element, the start
// potential of a node made in a solved mesh, the flux density of a solved element, the flux
// linkages of the windings, the mark that the model now needs the nonlinear solution, and the
// walk of a circle through the mesh. The routines belong to the calculation layer (calc/fe,
// calc/magstat, calc/eval, calc/solver); the construction of the program state installs them
// here (app/program_state_setup.cpp), so that they are there from the start on every road,
// after a reset of the state as well.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

struct FieldRoutines {
  // `calc_ele_int_vp`: ∫ A dS and the area ∫ dS of an element in the measure of the model's
  // coordinate system, by the Gauss rules of its type.
  void (*ele_int_vp)(int element_key, int type, float& integral, float& area) = nullptr;
  // `calc_node_vp_local`: the start potential of a node from the elements around it.
  void (*node_vp_local)(int node) = nullptr;
  // `ele_induc`: the flux density of a stored element in the computing coordinate system.
  void (*ele_induc)(int element_key, float& b1, float& b2) = nullptr;
  // `calc_flux_wdg_sr`: the flux linkage of every winding from the solved field.
  void (*flux_wdg_sr)() = nullptr;
  // The field parameters ask for the nonlinear solution (a curve of its own was assigned).
  void (*need_nonlinear)() = nullptr;
  // `trace_circle_mesh`: the elements a circle of radius r round the origin crosses, walked
  // with the path trace of the evaluations; the count.
  int (*trace_circle)(float r, std::vector<std::int32_t>& elements) = nullptr;
};

// The installed routines (`state().model.field_routines`). A state without all of them is an
// integrity error: RuntimeException.
const FieldRoutines& field_routines();

}  // namespace quelm::model
