// The movement of a flux-linkage identification run: the number of positions from the request,
// the movement kind, range and steps, the skew sections, and the advance from one position to
// the next with the bound of the result tables.
#pragma once

#include <string>

namespace quelm::calc {

inline constexpr int kIdentMaxPositions = 800;  // positions of the result tables
inline constexpr int kIdentMaxEntities = 50;    // observed entities of the result tables

// What the set-up reads.
struct IdentMoveRequest {
  int nmove = 0;            // requested moves (signed; every use takes the absolute value)
  int move_mode = 0;        // 0 rotation, otherwise translation
  float move_range = 0.0f;  // degrees (rotation) or millimetres along x
  float move_len_y = 0.0f;  // millimetres along y
  int coord_system = 0;
  int entities = 0;         // observed entities (`NUMFLX`)
  bool winding_shift = false;  // the phase windings are shifted instead of the rotor
  float skew_angle = 0.0f;  // degrees or millimetres
  int nskew = 0;            // skew sections
};

// The movement of the run.
struct IdentMovement {
  int status = 0;           // 0, or 1 with `message`: the run is refused
  std::string message;
  int positions = 1;        // P, the provisional number of positions
  int steps = 1;            // N, the number of moves (1 when none is requested)
  bool rotation = false, translation = false;
  int move_mode = 0;        // 0 rotation; 1, 11 (x only) or 12 (y only) translation
  double range = 0.0;       // radians or metres
  double step_x = 0.0, step_y = 0.0, step_max = 0.0;
  int sections = 1;         // S: passes per grid point at one position (without the unskewed one)
  bool use_sections = false;  // the skew is modelled by sections
  double section_step = 0.0;
  int nskew = 0;            // `NSKEW` after the set-up
  float skew_angle = 0.0f;  // |skew_angle|
};

// `NMOVE` 0 gives one position, -5 the same as 5, above 800 it is taken as 799; without the
// winding shift a request of 2 to 12 positions becomes 13. Refused: more than 50 observed
// entities, and a zero range with more than one position (the position loop would not end).
IdentMovement ident_movement(const IdentMoveRequest& request);

// The position state of the loop.
struct IdentPosition {
  int k = 1;                // position index
  double value = 0.0;       // angle (rad) or distance (m)
  double x = 0.0, y = 0.0;  // accumulated displacement
  bool end_flag = false;    // the position has passed the range
};

// The advance after all grid points of position k: true when the loop goes on (k is then the
// next position). The loop ends when the position that passed the range is done, after one
// position when N is 1, and at position 800 with `message` set (the tables are full).
bool ident_advance(const IdentMovement& mv, IdentPosition& pos, int& positions_done,
                   std::string& message);

// The positions the loop solves with this movement, the one past the range included: the
// advance from the first position to its end. P is provisional and may be larger (a short
// request without the winding shift keeps its step, so its loop ends long before P).
[[nodiscard]] int ident_loop_positions(const IdentMovement& mv);

}  // namespace quelm::calc
