// The program-wide records of the design macros MAKRO_AUTO and MAKRO_ASYN: the run flags, the
// input of the previous run that decides what a new run rebuilds, the magnet data and iron
// length fractions, the template choice record and the points the builders leave for later
// steps. They live for the whole program (not in the model file), so a second run after a
// new model still sees the first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

// The values of one run that the change detection compares (`makro_auto_last_input`).
struct MakroLastInput {
  bool operator==(const MakroLastInput&) const = default;
  std::array<float, 6> lamination{};   // air gap, Da1, Di1, Di2, N1, N2
  std::array<float, 3> lengths{};      // lFE1, lFE2, lFE3 (kept, not compared)
  float rotor_type = 0.0f;
  std::array<float, 6> stator_holes{};  // K1, TK1, R1, H, BO, BU
  std::array<float, 6> rotor_holes{};
  std::array<float, 5> shaft{};         // shaft flag, webs, hub diameter, web coverage, gap
  std::array<float, 5> coefficients{};  // node-chain coefficients, lines 82 to 86
  float stator_slot_type = 0.0f, stator_template = 0.0f, gw_stator = 0.0f, proposed_stator = 0.0f;
  float rotor_slot_type = 0.0f, rotor_template = 0.0f, gw_rotor = 0.0f, proposed_rotor = 0.0f;
  float magnet_length = 0.0f;
  std::array<float, 4> magnet{};   // lines 64 to 67: Br, HC, permeability, orientation
  std::array<float, 7> winding{};  // lines 71 to 77
};

// `makro_auto_choice`: the proposed parameter values of the template chosen last (P1..P30) and
// the side the choice was made for (1 rotor, 0 stator).
struct MakroAutoChoice {
  bool operator==(const MakroAutoChoice&) const = default;
  std::array<float, 30> p{};
  std::int32_t rotor_side = 0;
  float rotor_type = 0.0f;
  float shaft_radius = 0.0f;  // m, set by the shaft builder
  // The menus' memory across calls: the group and item chosen last.
  std::int32_t last_group = 0, last_item = 0;
};

// `template_mat_points`: points inside iron regions that the templates and the macro leave, per
// group (0 stator, 1 rotor, 2 stator yoke, 3 shaft); x = 0 marks an empty place.
struct TemplateMatPoints {
  bool operator==(const TemplateMatPoints&) const = default;
  std::array<std::array<float, 20>, 4> x{}, y{};
};

// One superelement of the pole field winding: a point in it and its current density per
// ampere-turn of a pole.
struct MakroFieldPoint {
  bool operator==(const MakroFieldPoint&) const = default;
  float x = 0.0f, y = 0.0f;
  double per_theta = 0.0;
};

struct MakroAutoState {
  bool operator==(const MakroAutoState&) const = default;
  std::int32_t active = 0;   // `makro_auto_active`
  // `makro_auto_file`: the input file of the run in force; the template dialog writes the
  // template chosen into it.
  std::string input_file;
  std::int32_t rebuild = 0;  // `makro_auto_rebuild`
  MakroLastInput last_input;
  // `makro_auto_blocks`: the stator and rotor template blocks of the previous run, 23 lines of
  // 300 characters each (blank before the first run).
  std::array<std::string, 23> stator_block, rotor_block;
  // `makro_magnet_data`: Br (T), HC (kA/m), relative permeability, orientation code.
  std::array<float, 4> magnet{};
  // `makro_iron_fractions`: lFE1, then the length factors of stator, rotor, shaft and magnets.
  std::array<float, 5> iron_fractions{};
  MakroAutoChoice choice;
  TemplateMatPoints mat_points;
  // `makro_auto_points`: 20 points the ring builders leave (point 1 the outer ring's turned end,
  // point 17 the inner ring's iron point), m.
  std::array<float, 20> points_x{}, points_y{};
  // The iron length fraction the inner ring builder gives its material.
  float iron_fraction = 1.0f;
  // `template_geometry` as the ring builders leave it: Ri, Ra (m), node distance (m), Q, n.
  float ring_ri = 0.0f, ring_ra = 0.0f, ring_node_distance = 0.0f;
  std::int32_t ring_q = 0, ring_n = 0;
  // The shaft sector counts and node distance of the last shaft built.
  std::int32_t shaft_n = 0, shaft_nm = 0;
  float shaft_node_distance = 0.0f;
  // `sector_end_points`: the four corners of the modelled section (1 outer at the section
  // angle, 2 inner at it, 3 inner at 0, 4 outer at 0), m.
  std::array<float, 4> corner_x{}, corner_y{};
  // The pole field winding of a rotor of slots as the last build placed it: a point in each
  // superelement of its coil sides (m) with the current density per ampere-turn of a pole
  // (1/m^2, signed). A run that builds no geometry gives them the ampere-turns of its file.
  std::vector<MakroFieldPoint> field_points;
};

MakroAutoState& makro_auto_state();

}  // namespace quelm::calc
