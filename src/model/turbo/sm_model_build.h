// The build of the turbogenerator model of one pole pitch from the key data: the previous
// model deleted, the key file read again, the geometry (rotor slot kinds, rotor body, stator
// slots, stator yoke, air gap), the material curves, regions and mesh, the stator winding, the
// strand windings, the boundary conditions and the model key list, in this order. Every step
// leaves its entry in the calculation protocol.
#pragma once

#include <span>
#include <string>

namespace quelm::model {

// Status of the air gap of zero or negative width, and of the material curves that fail.
inline constexpr int kSmAirGapStatus = 20;
inline constexpr int kSmMaterialStatus = 11;
// Status of a model whose regions could not all be meshed, and of one whose outer boundary
// does not close (no boundary conditions): neither is a model to compute with.
inline constexpr int kSmMeshStatus = 12;
inline constexpr int kSmBoundaryStatus = 13;
// Status of a model whose elements do not fill the pole pitch between the bore of the rotor
// and the outer circle (a hole, or elements over each other), and how far the element areas
// may differ from the sector's (the arcs are meshed as chords).
inline constexpr int kSmMeshAreaStatus = 14;
inline constexpr double kSmMeshAreaTolerance = 0.01;

// `sm_modell_erzeugen`: builds the model; status 0 or the error of the step that failed (its
// prefixed text in `sm_message_line`); `done` 1 only when the model was built and its key
// list written. `material_files`: the curve files of the material classes 1.. in order;
// `script_model` takes them without asking.
void sm_modell_erzeugen(std::span<const std::string> material_files, bool script_model,
                        int& status, int& done);

// The element areas of the model against the pole pitch between the rotor's inner radius and
// the outer diameter DAS: 0 when they fill it within `kSmMeshAreaTolerance`; otherwise 1 and
// the message names the share of the pole pitch the mesh covers (" Mesh: 31 % of the pole
// pitch meshed, model not built !"). One pass over the superelements.
[[nodiscard]] int sm_mesh_area_check(std::string& message);

// `sm_build_geometry`: kind 1 the whole model, 2 the rotor, 0 the rotor slot kinds up to the
// one marked last, -k the kinds 1..k. `marker_next` the next region marker on return; status
// and the unprefixed message (60 characters) of the step that failed.
void sm_build_geometry(int kind, int& marker_next, int& status, std::string& message);

// `sm_airgap_geometry`: the chains of the air gap (two radial lines of four chains, three arcs
// of `gap_nodes` nodes) and its four region markers; status 20 when the gap has no width.
void sm_airgap_geometry(int& status, int gap_nodes, std::string& message, int& marker_next);

// `sm_boundary_conditions`: value zero on the inner and the outer boundary, the two radial
// boundaries paired negative-periodic; differing node counts on them are reported. Status 0
// when they were set; 1 when the boundary of the model does not close, 2 when the corner nodes
// of the periodic boundaries are not on it (each with its message written; nothing set).
[[nodiscard]] int sm_boundary_conditions();

}  // namespace quelm::model
