// What the element routines of the field solution read of a stored element: its node keys
// and, per node, the cartesian coordinates, the potential and the constraint data; and the
// relative length of its superelement.
#pragma once

#include <array>

#include "calc/fe/field_constants.h"

namespace quelm::calc {

struct EleNodeData {
  int n = 0;  // at most 9
  std::array<int, kEleDim> keys{};
  std::array<float, kEleDim> x{}, y{}, vp{};
  std::array<int, kEleDim> bc{}, partner{}, eq{};
};

// Reads the node list of element `key` (absolute keys, at most 9 nodes) and each node through
// the node reader; the node cursor is left on the last node. Returns the node count (0 for an
// element without nodes or a key not in use).
int read_element_nodes(int key, EleNodeData& d);

// The type code of a stored element; 0 for a key not in use.
int element_type(int key);

// The relative length (`LENGHT`) of a superelement (key taken absolute); a missing or
// non-positive value counts as 1, the full machine length, so that it can divide.
float relative_length(int se_key);

// A stored element with what its energy functional needs: type, nodes, reluctivity nu
// (A/(T m), |reluctivity| times nu0), magnetisation (m1, m2), current density of its
// superelement (0 when the superelement is not in use) and relative length.
struct EleEnergyData {
  int type = 0;
  EleNodeData d;
  float nu = 0.0f, m1 = 0.0f, m2 = 0.0f, j = 0.0f, len = 1.0f;
};

// Reads the energy data of element `key`; false (nothing read) for a key not in use.
bool read_element_energy_data(int key, EleEnergyData& e);

}  // namespace quelm::calc
