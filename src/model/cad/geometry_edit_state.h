// What the interactive geometry construction keeps from one call to the next: the settings of
// the transformation mask, the spline being stored, the angle of the last line drawn by length
// and angle, the chain remembered by the two-point builder, the CAD exchange menu's choices and
// the words of the position input with view commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// The spline pieces hold at most this many points.
inline constexpr int kSplinePiecePoints = 100;

// `geomt_state`: the nine settings of the geometry transformation mask.
struct GeomtState {
  bool operator==(const GeomtState&) const = default;
  std::int32_t move_copy = 1;       // 1 move, 2 copy
  std::int32_t transl_source = 1;   // 1 typed vector, 2 two picked points
  std::int32_t angle_source = 1;    // 1 typed angle, 2 angle of a picked point
  std::int32_t centre_source = 1;   // 1 origin, 2 picked point, 3 middle of two picks
  float dx = 0.0f;                  // mm
  float dy = 0.0f;                  // mm
  float angle = 0.0f;               // radians
  float sx = 1.0f;
  float sy = 1.0f;
};

// `spline_state`: the curve being stored piece by piece.
struct SplineState {
  bool operator==(const SplineState&) const = default;
  float tension = 3.0f;
  float segment_length = 0.0f;
  std::int32_t first_piece = 1;
  std::int32_t closed = 0;
  std::int32_t last_piece = 0;
  float start_slope = 0.0f;
  // The slope at the end of the piece stored last: the next piece starts with it.
  float end_slope = 0.0f;
  std::array<float, 2> start_point{};
  std::int32_t count = 0;
  std::array<float, kSplinePiecePoints> x{};
  std::array<float, kSplinePiecePoints> y{};
  // Where the last evaluation stopped: the interval (1-based end point) and the length before it.
  std::int32_t interval = 2;
  double length_before = 0.0;
};

// `cad_menu_state`: the remembered choices of the CAD exchange menu.
struct CadMenuState {
  bool operator==(const CadMenuState&) const = default;
  std::int32_t direction = 1;      // 1 IMPORT, 2 EXPORT, 3 CENTER
  std::int32_t cad_format = 2;     // 1 IGES, 2 DXF, 3 HPGL
  std::int32_t cad_unit_flag = 1;  // 1 inch, 2 mm, 3 m, 4 cm
  std::string layer = "0";         // at most 40 characters
};

// `geom_pick_points`: the points of the geometry menu's constructions, kept from one visit of
// the menu to the next (metres): the centre of the last arc or circle, the two working points
// of the line constructions, the point that gave a radius, and the polyline of the spline,
// join and area-delete inputs (at most 10000 points, `poly_n` of them in use).
struct GeomPickPoints {
  bool operator==(const GeomPickPoints&) const = default;
  std::array<float, 2> p0{};
  std::array<float, 2> p1{};
  std::array<float, 2> p2{};
  std::array<float, 2> p3{};
  std::vector<float> poly_x;
  std::vector<float> poly_y;
  std::int32_t poly_n = 0;
};

struct GeometryEditState {
  bool operator==(const GeometryEditState&) const = default;
  GeomtState geomt;
  // Set by every transformation that saved the undo copy; cleared by the undo.
  std::int32_t geomt_undo = 0;
  SplineState spline;
  // The angle of the last geometry line drawn by length and angle (radians).
  float last_line_angle = 0.0f;
  // The last equidistant chain built from a node count: its length and node count.
  float chain_length = 0.0f;
  std::int32_t chain_count = 0;
  CadMenuState cad_menu;
  // Set when the model was shifted onto an origin (saved with the view parameters).
  std::int32_t origin_moved = 0;
  // Words of the position input with view commands.
  std::int32_t locator_kbd_used = 0;
  std::int32_t locator_active = 0;
  // The title of the material input of the iron picking (60 characters).
  std::string fe_mat_title;
  // The message rows of the geometry menus under the mask: the running action's title, the
  // hint and the pick prompt.
  std::string menu_title, menu_hint, menu_prompt;
  GeomPickPoints pick;
};

GeometryEditState& geometry_edit();

}  // namespace quelm::model
