// The pole of MAGNET_SHELL as pure geometry: a shell magnet fixed to the inside of a round
// housing (a stator), between the air-gap radius R1 and the housing radius Rp, its ends rounded
// and cut off by a chord, the housing of height D around it and the outer air up to 2.5 Rp.
// Everything is taken in the local pole frame: the pole axis is the +y axis, the +x half is
// described and the -x half is its mirror image.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// Refusals (nothing is built).
inline constexpr std::string_view kShellNoHousing = " Housing radius Rp not defined ";
inline constexpr std::string_view kShellNoMagnet = " Inner radius R1 or width B1 not defined ";
inline constexpr std::string_view kShellNoHeight = " Magnet height H2 not defined ";
inline constexpr std::string_view kShellNoYoke = " Housing height D not defined ";
inline constexpr std::string_view kShellTooWide = " Magnet wider than the pole pitch ";
inline constexpr std::string_view kShellNoArc = " Outer radius R2 does not reach the housing ";
inline constexpr std::string_view kShellChordHigh = " Magnet end H1 does not fit below R1 ";
inline constexpr std::string_view kShellNoBack = " Back of the magnet R4 does not fit ";

// The node-density question and its two answers (1 High, 2 Low, 2 preset).
inline constexpr std::string_view kShellDensityQuestion = "Density of node-chains ?";
inline constexpr std::string_view kShellDensityLabels = " High      Low      ";

// The radial and angular dimensions after the checks and derivations (m, rad).
struct ShellDims {
  double r1 = 0.0, r2 = 0.0, r3 = 0.0, r4 = 0.0, e1 = 0.0;
  double b = 0.0;  // half width B1 / 2
  double h1 = 0.0, h2 = 0.0, rp = 0.0, d = 0.0;
  double u = 0.0;        // half the angle of the magnet's outer arc
  double u_used = 0.0;   // U' = min(u, asin(b / Rp))
  double e = 0.0;        // the outer arc's centre lies at (0, -e)
  double h = 0.0;        // R1 + H2, the apex when inside the housing
  double apex = 0.0;     // bO
  double rel_length = 1.0;
  int orientation = 2;   // 1 parallel, 2 polar, 3 cos
};

// Reads par (mm, degrees) and derives R2, u, e, H1 and the apex. `refusal` is empty when the
// dimensions make a magnet; otherwise it names why not.
struct ShellDimsResult {
  ShellDims dims;
  std::string_view refusal;
};
ShellDimsResult shell_dims(const TplPar& par);

// The key points of the +x half (index = point number; 8, 14 and 17 are unused), the
// centres of the rounding and of the back and the facts the chains depend on.
struct ShellPoints {
  std::array<TplPoint, 21> p{};
  TplPoint rounding_centre;
  TplPoint back_centre;
  double back_radius = 0.0;
  double chord = 0.0;          // yc, the height of the end chord
  bool back_on_housing = false;  // P5 lies on the housing circle (no pocket beside the magnet)
  bool pocket_above = false;     // the apex lies below the housing (region above the top)
  std::string_view refusal;
};
ShellPoints shell_points(const ShellDims& d, double pitch);

// The node counts of the chains (0: the piece is not built).
struct ShellCounts {
  int inner_arc = 0, rounding = 0, chord = 0, side = 0, back = 0, top = 0;
  int housing_piece = 0;  // P6-P10 beside the magnet back
  int housing_arc = 0, housing_ray = 0, outer_ray = 0;
  int outer_1 = 0, outer_2 = 0, outer_3 = 0, boundary = 0;
  int separating = 0, gap_side = 0, gap_ray = 0;
};
// dn the air-gap node distance, dm the node distance of magnet and housing (m).
ShellCounts shell_counts(const ShellDims& d, const ShellPoints& pts, double pitch, double dn,
                         double dm);

// The areas of one pole, meshed at their reference points (local frame).
enum class ShellRegion { magnet, housing, outer_air, pocket, pocket_above, gap };
struct ShellArea {
  ShellRegion region = ShellRegion::gap;
  TplPoint ref;
};

// The half pole laid by the frame: the chains of the +x half in order, the areas within the
// half (meshed before the mirror) and the areas across the pole axis (after it), the sector
// corners (the far corner and the air-gap corner on the +x side, then their mirror images) and
// the value-zero line along the outer boundary. `with_nodes` false leaves out the chains and
// areas that only the mesh needs.
struct ShellHalfPole {
  std::vector<TplChain> chains;
  std::vector<ShellArea> half_areas;
  std::vector<ShellArea> axis_areas;
  std::array<TplPoint, 4> corners{};
  std::array<TplPoint, 2> bcond_line{};
  TplPoint magnet_ref;
};
ShellHalfPole shell_half_pole(const ShellDims& d, const ShellPoints& pts, const ShellCounts& n,
                              bool with_nodes);

// The chains of the whole pole: each chain of the half followed by its mirror image about the
// pole axis (arcs about the origin keep their counter-clockwise sense).
std::vector<TplChain> shell_pole_chains(const std::vector<TplChain>& half);

// The node factor of the density answer: 0.5 for High (1), 1 for Low (2) and without nodes.
double shell_density_factor(int answer, bool with_nodes);

}  // namespace quelm::model
