// The moving and the fixed part of a multi-position run: the mesh sorted along force
// integration path 1 (and path 2) into the two parts, and the element lists the run keeps of
// each part.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

struct MovingPartLists {
  std::vector<std::int32_t> rotor_iron;   // iron elements of the moving part, key order
  std::vector<std::int32_t> stator_iron;  // iron elements of the fixed part
  float ref_x = 0.0f, ref_y = 0.0f;       // a point of the moving part (mean element centre)
  int rotor_magnets = 0, stator_magnets = 0;  // magnet elements on either side (1 = some)
  // The magnet elements (with a magnetisation) of either part, key order: the loss runs keep
  // their potentials for the eddy-current losses of the magnets.
  std::vector<std::int32_t> rotor_magnet_els, stator_magnet_els;
};

// `move_rotor_nodes`: sorts the mesh along path 1 (np1 points) and path 2 (np2, 0 for none)
// with `sel_moving_region` (so `move_region_sets` holds both parts and the nodes that move) and
// lists the iron of both parts: elements in a superelement with a magnetisation curve or of a
// relative reluctivity below 0.85 in magnitude, without magnetisation; and the magnet elements
// of both parts. The moving part is the
// outside of the path when the control word of the outer region says so, else the inside.
void move_rotor_nodes(int np1, std::span<const float> x1, std::span<const float> y1, int np2,
                      std::span<const float> x2, std::span<const float> y2,
                      MovingPartLists& out);

// The model as one part, for a run that moves nothing and has no path: every element of a
// positive superelement lies inside (`move_region_sets`), its iron and magnets are those of the
// moving part's lists (with the outer region moving, of the fixed part's), and no node moves.
void whole_model_part(MovingPartLists& out);

}  // namespace quelm::model
