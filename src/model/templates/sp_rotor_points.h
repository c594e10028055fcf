// The key points of one pole pitch of the salient-pole rotor: pole shoe (concentric or eccentric
// surface, plain, rounded or bevelled edges), pole core, dovetail or T-head suspension, exciter
// winding spaces, rotor yoke, the air-gap split lines on the inter-polar axes, the damper-slot
// template on the pole axis and the pole-face layer lines. The pole axis is the x axis; the
// lower half (y < 0) is constructed and mirrored. Nothing here lays a chain.
#pragma once

#include <array>
#include <string>

#include "model/templates/sp_rotor_common.h"

namespace quelm::model {

inline constexpr int kSpKeyPoints = 200;

// The kinds of the pole-shoe edge and of the damper-slot ends.
enum class SpEdge { Plain, Rounded, Bevelled };
enum class SpSlotEnd { Straight, Circle, Ellipse };

struct SpPitchPoints {
  std::array<SpPoint, kSpKeyPoints + 1> kp{};  // `sp_key_points`, 1..200
  // Surface: the arc of radius rho about (xc, 0) (concentric: rho = r1, xc = 0).
  bool eccentric = false;
  float rho = 0.0f, xc = 0.0f;
  SpEdge edge = SpEdge::Plain;
  SpPoint Cr, F, T, Crm, Fm, Tm;  // rounded edge (m: the mirror)
  SpPoint B, S, Bm, Sm;           // bevelled edge
  SpPoint E, Em;                  // flank end of each edge (F, B or key point 1)
  SpPoint Es, Esm;                // surface end (T, S or key point 1)
  // Damper-slot template (key points 27 to 34).
  bool damper = false;
  SpSlotEnd top = SpSlotEnd::Straight, bottom = SpSlotEnd::Straight;
  SpPoint top_centre, bottom_centre;
  float top_radius = 0.0f, bottom_radius = 0.0f;
  // `sp_shoe_layer_points`: 1..21 the inner line, 22..42 the surface line (no damper slots).
  std::array<SpPoint, 43> layer{};
  float layer_step = 0.0f;  // angular step d of the layer lines about the arc centre
  // Suspension: 0 dovetail, 1 T-heads, -1 none; T-heads placed.
  int suspension = -1;
  int heads = 0;
};

// Which point numbers are in use (the others are zero and never laid).
bool sp_has_damper(const SpRotorCommon& sp);

// The key points from the working values and RSI, RSA, TAUP of `sp`, with the corrections and
// messages E30 to E33 and E47 (write_mess) and the question of E31 with a flank gap
// (choice_dialog). Writes `ALPHA` (E30), `sp_inner_points` and the poles modelled. Status 0;
// 1 with the message when the answer to E31 ends the run (the message then empty) or when the
// values give no sound pole outline (the message names the value).
int sp_pitch_points(SpRotorCommon& sp, SpPitchPoints& g, std::string& message);

// The number of poles put into the model (1, 2 or 2 P / gcd(N1, P)).
int sp_poles_in_model(int n1, int p);

}  // namespace quelm::model
