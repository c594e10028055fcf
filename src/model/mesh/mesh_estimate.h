// What meshing every closed region of the model would add, estimated from the node chains
// before anything is meshed: the regions are the faces of the plane network of the chains, and
// each unmeshed one is filled, in the estimate, by equilateral triangles of the mean length of
// its boundary pieces.
#pragma once

namespace quelm::model {

struct MeshEstimate {
  // Equilateral triangles of the boundary's own length over the unmeshed area: what a uniform
  // free mesh would make. The front generator grows its elements inward and the structured
  // generators lay quadrilaterals, so a mesh makes fewer, but never fewer than a tenth.
  double uniform_elements = 0.0;
  int unmeshed_regions = 0;
};

// The estimate of the unmeshed regions of the model as it stands (nothing changes).
MeshEstimate estimate_unmeshed_mesh();

// The share of the uniform count below which no generator comes.
inline constexpr double kLeastMeshShare = 0.1;

}  // namespace quelm::model
