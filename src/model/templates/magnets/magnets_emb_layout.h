// The half pole of "Magnets_EMB" in its local frame (pure geometry): a rotor pole whose surface
// falls by H1 below RA at the pole boundary, one magnet bar per half pole buried in the iron
// (inclined from the line at H4 from the pole axis up towards the pole boundary, or flat across
// the pole axis when it is too short for that), and the yoke circle below it. The layout is an
// outline of node chains only.
//
// Local frame: the pole axis is the positive y axis, the half pole lies at x >= 0 and the pole
// boundary is the line through the origin at half a pitch clockwise from the pole axis. Lengths
// in metres, angles in radians.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The four pole surfaces: an arc about the origin (H1 <= 0), the cosine surface (RAI > RA),
// an arc of radius RAI reaching the pole boundary, and a pole shoe of radius RAI closed by a
// straight piece to the pole boundary.
enum class MembSurface { round, cosine, arc, shoe };

struct MagnetsEmbLayout {
  // Non-empty: the input is refused with this message and nothing is built.
  std::string refusal;

  double ry = 0.0;        // yoke radius as given
  double ry_used = 0.0;   // the yoke radius the outline closes on (below the magnet)
  double ra = 0.0;
  double pitch = 0.0;
  double start_angle = 0.0;  // the turn of the local frame into the model
  double d0 = 0.0;           // air-gap node distance
  double dx = 0.0;           // iron node distance

  MembSurface surface = MembSurface::round;
  bool flat = false;  // the magnet lies flat across the pole axis
  int trials = 0;     // position trials the magnet search took

  // Key points: the pole surface and boundary, the magnet corners (P, Q on the face towards
  // the pole axis, V, W on the far face; flat: P, Q above, V, W below), and the points on the
  // pole axis.
  TplPoint a1, a2, a3, a4, a5, p, q, w, v, b, vb, g, y1, y2, d1, d2, d3, d4, d5, c;
  // The cosine surface from A1 to A2.
  std::vector<TplPoint> surface_points;

  // The chains in the order they are laid (unturned); those of length 0 are kept out.
  std::vector<TplChain> chains;

  // The drawing window in the local frame: xmin, ymin, xmax, ymax.
  std::array<float, 4> window{};
};

// The layout for the parameters of the record (mm): 1 RI, 2 RA, 3 H1, 4 H2, 5 H3, 6 H4, 7 BM,
// 8 HM, 9 RAI, 10 relative node distance, 11 air gap; `poles` on the circle, the start angle
// `zero_angle_deg` (degrees).
MagnetsEmbLayout magnets_emb_layout(const TplPar& par, int poles, double zero_angle_deg);

}  // namespace quelm::model
