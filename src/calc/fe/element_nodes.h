// What the element routines of the field solution read of a stored element: its node keys
// and, per node, the cartesian coordinates, the potentials and the constraint data; the
// relative length of its superelement; and the whole gather of an element (`EleData`).
#pragma once

#include <array>

#include "calc/fe/field_constants.h"

namespace quelm::calc {

struct EleNodeData {
  int n = 0;  // at most 9
  std::array<int, kEleDim> keys{};
  std::array<float, kEleDim> x{}, y{}, vp{}, vp_im{};
  std::array<int, kEleDim> bc{}, partner{}, eq{};
};

// Reads the node list of element `key` (absolute keys, at most 9 nodes) and each node through
// the node reader; the node cursor is left on the last node. Returns the node count (0 for an
// element without nodes or a key not in use).
int read_element_nodes(int key, EleNodeData& d);

// The type code of a stored element; 0 for a key not in use.
[[nodiscard]] int element_type(int key);

// The relative length (`LENGHT`) of a superelement (key taken absolute); a missing or
// non-positive value counts as 1, the full machine length, so that it can divide.
float relative_length(int se_key);

// Everything the element numerics read of one stored element, gathered once: its record
// (type, superelement, the two reluctivity columns, magnetisation), what its superelement
// holds for the field (curve key, current density, relative length) and its nodes in
// cartesian coordinates. A superelement not in use contributes neither curve nor current.
struct EleData {
  int key = 0;
  int type = 0;
  int se = 0;                      // superelement key (absolute)
  float nu1 = 0.0f, nu2 = 0.0f;    // stored reluctivity columns (relative, nu1 signed)
  float m1 = 0.0f, m2 = 0.0f;      // magnetisation (T)
  int curve = 0;                   // signed curve key of the superelement
  float cur_dens = 0.0f;           // current density J of the superelement: real part
  float cur_dens_im = 0.0f;        // and imaginary part (time-harmonic fields)
  float len = 1.0f;                // relative length (`relative_length`)
  EleNodeData nodes;

  // The reluctivity nu = |nu_r| nu0 (A/(T m)).
  float nu() const;
};

// Gathers element `key` (the element cursor stays on it, the node cursor on its last node);
// false, and nothing read, for a key not in use.
bool gather_element(int key, EleData& e);

// The same gather from the tables alone, moving no cursor of the database: for readers on
// several threads at once while nothing writes the element, node and superelement tables.
bool gather_element_shared(int key, EleData& e);

// The node count `gather_element` gives an element (0 for a key not in use), from the tables
// alone.
[[nodiscard]] int element_node_count(int key);

// The same for an element that must exist: a key not in use is an integrity error of the
// database, thrown as reading the element record throws it.
void gather_required_element(int key, EleData& e);

// The second potential column of a transient state holds the potential of the step before;
// a node of constraint code 1 or -1, which the step holds, keeps there the potential saved for
// a new start: its previous potential is set to its present one (it does not change).
void fixed_nodes_unchanged(EleNodeData& d);

// (r, phi) of the element's nodes, the angles on one branch.
void polar_node_coords(const EleNodeData& d, float* r, float* phi);

// The node coordinates in the model's coordinate system as the element node readers of the
// database give them: (r, phi) on one branch in a polar model, else unchanged.
void to_model_coords(EleNodeData& d);

}  // namespace quelm::calc
