// The mechanical model on the magnetic mesh: its state record, the current input values of the
// mechanical menus and commands, the node force columns and the per-superelement attributes.
//
// The mechanical analysis has no mesh of its own. A superelement belongs to it exactly when
// its Young's modulus (field 3 of the mechanical set, `read_se_me`) is greater than 0. The
// node forces are the node columns `sol_1` (x) and `sol_2` (y), in newtons per millimetre of
// axial length, always cartesian; they are saved with the node records of the model file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/db/model_db.h"

namespace quelm::model {

// Analysis modes of `mech_state`: the first press-fit method moves the nodes before the
// elastic solution; the second (and the plain static solution) closes the joints by loads
// and applies the thermal expansion.
inline constexpr int kMechModeNone = 0;
inline constexpr int kMechModeShifted = 1;
inline constexpr int kMechModeLoaded = 2;

// The press-fit contact codes of a split joint node (sign: radial joint direction).
inline constexpr int kJointCodeFirst = 8;
inline constexpr int kJointCodeSecond = 9;

// `mech_state`, with the records of the press fit the static solution reads.
struct MechState {
  bool operator==(const MechState&) const = default;
  std::int32_t analysis_mode = kMechModeNone;
  std::int32_t results_valid = 0;     // 1 after a successful mechanical calculation
  float angular_acceleration = 0.0f;  // rad/s^2, read by the time stepping only; not saved
  // `pressfit_overlap_slots`: the closures (m) of the joints of code 8 and of code 9.
  std::array<float, 2> overlap{0.001f, 0.001f};
  // `mech_node_shift`: x and y pre-displacement per node key (m), read in mode 1 only; empty
  // until first written (every entry then reads as 0).
  std::vector<float> shift_x, shift_y;

  float node_shift_x(int node) const { return at(shift_x, node); }
  float node_shift_y(int node) const { return at(shift_y, node); }
  // Both shift arrays sized for every node key and set to 0.
  void clear_node_shift();

 private:
  static float at(const std::vector<float>& v, int node) {
    return node >= 0 && static_cast<std::size_t>(node) < v.size()
               ? v[static_cast<std::size_t>(node)]
               : 0.0f;
  }
};

MechState& mech_state();

// `mech_material_input`: the current input values, each the first slot of its stored set
// (saved with the model file). The density, conductivity and heat capacity inputs are those of
// the thermal material table (`MechMaterialSets::density`, `thcond`, `thcap`).
struct MechMaterialInput {
  float& e_modul;      // N/m^2, default 2.1e11
  float& poisson;      // default 0.3
  float& density;      // kg/m^3, default 7600
  float& damping_x;    // default 0
  float& damping_y;    // default 0
  float& expansion;    // 1/K, default 1.1e-5
  float& temperature;  // deg C, default 20
  // The last loads of the definition menu: node force, surface pressure, force density
  // (x or magnitude; y or angle in polar models).
  std::span<float, 3> last_load_x;
  std::span<float, 3> last_load_y;
};

MechMaterialInput mech_material_input();

// The node force columns (N per mm of axial length, cartesian).
inline float& force_x(int node) { return db().nod_table.sol_1[static_cast<std::size_t>(node)]; }
inline float& force_y(int node) { return db().nod_table.sol_2[static_cast<std::size_t>(node)]; }

// True when the superelement is in use and its Young's modulus is greater than 0.
bool se_is_mech(int se);

// The single access path to a node's force (values in single precision); returns the status,
// always 0.
//   key > 0: sets the node's force from (v1, v2): x and y components, or in a polar model
//            (coordinate system 2) the magnitude and the angle in degrees counter-clockwise
//            from the node's radius vector; (out_x, out_y) receive the stored components.
//   key < 0: queries node |key|: (v1, v2) and (out_x, out_y) receive the components; in a
//            polar model (v1, v2) become magnitude and angle in [0, 360) (0 below 1e-6).
//   key = 0: marks every node of every element that carries a force; the outs end with the
//            force of the last node visited.
// The node is found through the elements in key order; a node of no element is neither set nor
// read. A set or queried node is marked in the drawing.
int node_force_value(float& v1, float& v2, int key, float& out_x, float& out_y);

// Sets the force columns of every node slot to 0.
void lua_del_forces();
// Sets the constraint code and the periodic partner of every node slot to 0.
void clear_node_bconds();

// Writes Young's modulus, Poisson's ratio, density, damping x and y and the expansion
// coefficient of the current input values into each listed superelement (the other six
// fields kept) and fills it in the colour. `rlength`: the relative length of the last one;
// `area`: the summed element areas (m^2) of all of them.
void set_se_mech_values(std::span<const std::int32_t> keys, int colour, float& rlength,
                        float& area);

}  // namespace quelm::model
