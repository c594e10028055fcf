// The pole of "Magnet+Reluct" in its local frame: several flux-barrier layers stacked along the
// pole axis. Each layer has a central magnet across the axis (two halves, an iron web between
// them when DE_M > 0) and two magnet legs that run from its ends towards the rotor surface,
// each closed by a half circle of air under an iron bridge; an air triangle fills the corner
// between the central magnet and the leg.
//
// The local frame has the pole axis on the positive x axis; the half pole below it (y <= 0,
// down to the inter-pole axis at minus half a pitch) is laid, meshed and mirrored. The
// template turns the frame so that the pole axis lies at the start angle + half a pitch. Pure
// geometry: no model access.
#pragma once

#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// What the template has settled before the layout.
struct MagnetReluctInput {
  TplPar par{};              // the argument record (lengths in mm)
  double ra = 0.0;           // the rotor radius after the bore fit, m
  int poles = 0;             // the pitch is 2 pi / poles
  int poles_stored = 0;      // the total of `pole_counts` (a count of 2 or 3 is kept as 4)
  double airgap_step = 0.0;  // rad
  bool band = false;         // the two-layer band is laid (air gap > 0, no band in the model)
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
};

// The refusals of a stack that cannot be laid.
inline constexpr const char* kMrNoRoom = " No layer fits between RI and RA ";
inline constexpr const char* kMrRiTooLarge = " RI_M too large, try again";
inline constexpr const char* kMrLegTooShort = " Magnet leg too short, try again";

// The end of the layer stack.
enum class MrStop {
  none,           // every layer was built
  too_many,       // a leg would reach the rotor surface: the layers so far are kept
  ri_too_large,   // a leg would reach the inner radius: nothing is built
  leg_too_short,  // the first leg's base lies inside its end circle: nothing is built
  no_room,        // not one layer fits between RI and RA: nothing is built
};

// One flux-barrier layer of the half pole.
struct MrLayer {
  TplPoint a, b, a2, b2, e, e2;  // A, B, A', B', E, E' (A' and B' on the web side)
  TplPoint k, q, d1, d2;         // the leg: second base point, end-circle centre, its ends
  double phi = 0.0;              // the magnetisation angle of the leg (across it)
  int leg_pieces = 0;
  int centre_pieces = 0;         // 0: no central magnet
  std::vector<TplPoint> leg_refs;     // centres of the leg pieces (from the circle to the base)
  std::vector<TplPoint> centre_refs;  // centres of the central pieces
};

struct MagnetReluctLayout {
  // Working quantities (m, rad).
  double r1 = 0.0, r2 = 0.0, hm = 0.0, w = 0.0, dm = 0.0, dm1 = 0.0, g = 0.0, h1 = 0.0;
  double rc = 0.0;          // radius of the leg-end circles
  double contour_r = 0.0;   // radius of the pole contour circle about (r1 - contour_r, 0)
  double nd = 1.0, ag = 0.0, tau = 0.0, ld = 0.0, f_dist = 0.0;
  int layers_asked = 0;     // NS after its intake (at least 2)
  int layers_fit = 0;       // NS after the room check
  int nm = 1;               // pieces of the first leg
  int nq = 0;               // nodes of the contour and of the band arcs
  bool shrink = false, width_flag = false, centre_flag = false;
  MrStop stop = MrStop::none;
  std::vector<MrLayer> layers;  // the layers built
  double magnet_area = 0.0;     // the magnet area of the half pole, m^2
  TplPoint t1, s, h;            // contour end on the side line, contour on the axis, H
  TplPoint core_ref, rim_ref;   // the two iron areas
  std::vector<TplPoint> magnets;  // magnet reference points of one pole (both halves)
  std::vector<double> magnet_axes;  // local polar angle of the magnetisation of each
  TplSector sector;
};

// Nearest integer, halves away from zero.
int magnet_reluct_nint(double x);

// The far intersection of the ray from the origin at the polar angle `alpha` with the circle of
// radius `rc` about (r1 - rc, 0) (rc >= r1 / 2): the contour radius in that direction.
double magnet_reluct_contour_radius(double r1, double rc, double alpha);

// The layers that fit: ns lowered one by one until ns (hm + dm1) + dm + r2 <= r1 (0 when none).
int magnet_reluct_layers_fit(int ns, double hm, double dm1, double dm, double r2, double r1);

MagnetReluctLayout magnet_reluct_layout(const MagnetReluctInput& in);

// The two message lines of a finished part: the summary (row 23) from the step text, the new
// and the total element count, and the magnet area of one pole (row 22); 80 characters each.
std::string magnet_reluct_summary_line(const std::string& step_text, int new_elements,
                                       int total_elements);
std::string magnet_reluct_area_line(double pole_area_m2);

}  // namespace quelm::model
