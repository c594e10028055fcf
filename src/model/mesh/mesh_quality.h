// The mesh quality test: slim elements in the non-ferromagnetic parts of the mesh (air, air
// gap, magnets, conductors), where badly shaped elements spoil the field.
#pragma once

namespace quelm::model {

inline constexpr int kMeshSlim = 2;  // status: slim elements were found

// Tests the elements of relative reluctivity above 0.8 of a model with at least three
// superelements. A triangle is slim when its inradius is below 0.1 (3-node) or 0.12 (6-node)
// times its circumradius, a quadrilateral when its second side is below `quad_slim_ratio` times
// its first. Slim elements are filled green; the sound share of the meshed area goes into
// `mesh_quality` (1.0 when at least 99.9 % of the tested elements are sound, with status 0),
// and below 99.99 % " GREEN elements are too slim, Mesh quality [%]:" with the percentage is
// shown. Status 0 or 2.
[[nodiscard]] int test_mesh_con();

}  // namespace quelm::model
