// Settings and flags of the mesh generators that live for the whole run.
#pragma once

#include <memory>

namespace quelm::model {

namespace front {
struct Front;
}  // namespace front

// Control word (numbered from 0) holding the colour in which new elements are drawn.
inline constexpr int kWordMeshColour = 25;

struct MeshSettings {
  // Tested by the generators before they draw a new element; the driver sets it from the
  // graphics-on flag for the time of a generator call.
  int mesh_draw_progress = 0;
  // Not 0: the free mesh of a superelement is paired into quadrilaterals after generation.
  int tri_pair_switch = 0;
  // The mesh parameter mesh.con1: relaxation of the size rules of the front generator
  // (negative values count as 0).
  float gleich_seit_dreieck = 0.0f;
  // 1 when the boundary conditions of the model define the potential, as decided last by the
  // pre-solve checks of the conditions.
  int bcond_valid = 0;
  // The table whose limit the last refused generator step would have passed (2 nodes,
  // 3 elements); 0 while no step was refused. Set by the limit check, cleared by its readers.
  int limit_reached = 0;
  // The work arrays of the front generator, made at its first use and kept for the run.
  std::shared_ptr<front::Front> front_work;
};

// The mesh settings of this run.
MeshSettings& mesh_settings();

}  // namespace quelm::model
