// The import of the forces that the magnetic field exerts on the surfaces of the mechanically
// active regions: the air elements that touch such a region give, by virtual work, the force
// on each of their nodes on its surface. The import replaces every node load defined before
// (loads meant to act together with the field forces are defined after it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

inline constexpr int kMaxSurfaceForceElements = 70000;

// The air elements beside the mechanical model, in element key order, each with the nodes it
// shares with a mechanically active element (every such node, in the element's order).
struct SurfaceForceElements {
  std::vector<std::int32_t> elements;
  std::vector<std::vector<std::int32_t>> nodes;
};

// `find_surface_force_elements`: an air element has both relative reluctivities above 0.99 in
// magnitude and no magnetisation.
void find_surface_force_elements(SurfaceForceElements& found);

// `lua_get_surface_forces`: clears every node force and adds the field's force on each
// interface node (N per mm of axial length). Always status 0; the mechanical results become
// invalid.
[[nodiscard]] int lua_get_surface_forces(std::string& message);

}  // namespace quelm::calc
