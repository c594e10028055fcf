/*
 * Builds one pole pitch of an ideal stator, meshes it, gives it iron, a boundary condition and
 * windings, and copies it to the number of poles wanted. The sheet values become a set of
 * dimensions in metres and radians, which is checked before anything divides by it; node counts
 * follow from the checked dimensions. Chains are laid in the unturned pitch and turned by the
 * reference angle on the way, while points used to find a mesh cell are turned beforehand, so both
 * must use the same angle. The air-gap node count lives in the template state and carries over
 * from call to call.
 */
#include "model/templates/gw_stator_template.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_variants.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_state.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace gw_stator_detail {

constexpr float kGwIronPerm = 1.0e9f;
constexpr int kGwYokeColour = 4;
constexpr int kGwCellColour = 3;
constexpr float kGwPickFactor = 1.0e-4f;
constexpr int kGwCopyByReversal = 2;
constexpr const char* kGwYokeName = "GWStator";
constexpr const char* kGwCopyError = "Error in Rotate, delete all Nd-chains";

// Halves round away from zero, so 2.5 gives 3.
int gw_nint(float x) { return static_cast<int>(std::lround(x)); }

struct GwPt {
  float x = 0.0f, y = 0.0f;
};

// The point at radius r and angle phi of the unturned pitch, turned by rho.
GwPt polar(const GwDims& d, float r, float phi) {
  // For points that look something up in the finished model; the chain helpers below take unturned
  // angles and pass rho on, so a point from here must not go through them or it would be turned
  // twice.
  return {r * std::cos(phi + d.rho), r * std::sin(phi + d.rho)};
}

// The pick distance is the caller's again on every way out.
class GwPickGuard {
 public:
  // The caller's distance is saved before it is scaled down; the destructor then restores it on
  // the early returns of `build` as well.
  GwPickGuard() : saved_(grf::view().max_dist) { grf::view().max_dist = saved_ * kGwPickFactor; }
  ~GwPickGuard() { grf::view().max_dist = saved_; }
  GwPickGuard(const GwPickGuard&) = delete;
  GwPickGuard& operator=(const GwPickGuard&) = delete;

 private:
  float saved_;
};

void arc(float r, float phi2, int nodes, float rho) {
  float r1 = r, p1 = 0.0f, r2 = r, p2 = phi2;
  ndchn_arc_center(r1, p1, r2, p2, nodes, rho);
}

// The ends are converted without rho, which goes to the chain routine separately.
void line(float r1, float phi1, float r2, float phi2, int nodes, float rho) {
  float x2 = r2 * std::cos(phi2), y2 = r2 * std::sin(phi2);
  ndchn_line(r1 * std::cos(phi1), r1 * std::sin(phi1), x2, y2, nodes, rho);
}

// A straight chain whose first interval is half as long as the others.
void half_first(float r1, float phi1, float r2, float phi2, int nodes, float rho) {
  int n = nodes;
  ndchn_line_half_first(r1 * std::cos(phi1), r1 * std::sin(phi1), r2 * std::cos(phi2),
                        r2 * std::sin(phi2), n, rho);
}

void lay_chains(const GwDims& d, const GwCounts& c) {
  // Radius at which a long side is divided: with Ri 100 mm and Ra 150 mm the sides break at 115
  // mm; with Ra 130 mm they stay in one piece.
  const float a = d.alpha, rho = d.rho, s = 1.15f * d.ri;
  const int n = c.nn[2];
  arc(d.ra, a, c.nn[0], rho);
  // Ra = 1.3 Ri (as given in millimetres) keeps single sides whatever the rounding.
  if (d.ra > 1.3f * d.ri * (1.0f + 1e-6f)) {
    half_first(d.ra, 0.0f, s, 0.0f, c.nn[3], rho);
    line(s, 0.0f, d.ri, 0.0f, c.nn[1], rho);
    // The second side is the first one turned by a pitch, node for node, so that the copies
    // join along it.
    half_first(d.ra, a, s, a, c.nn[3], rho);
    line(s, a, d.ri, a, c.nn[1], rho);
  } else {
    line(d.ra, 0.0f, d.ri, 0.0f, c.nn[1], rho);
    line(d.ra, a, d.ri, a, c.nn[1], rho);
  }
  // Three arcs with equal node counts bound the two layers: the current sheet from Ri to Ri - g/3
  // and the air band from there to Ri - 2g/3.
  const float band = d.ri - 2.0f * d.g / 3.0f;
  arc(d.ri - d.g / 3.0f, a, n, rho);
  arc(band, a, n, rho);
  arc(d.ri, a, n, rho);
  // Three nodes give two equal intervals, so the middle node falls on the arc at Ri - g/3 and the
  // sides join it.
  line(band, 0.0f, d.ri, 0.0f, 3, rho);
  line(band, a, d.ri, a, 3, rho);
  // Walls between the cells, one at each inner node of the arcs; the pitch sides close the first
  // and last cell. Eight nodes give six walls and seven cells.
  for (int i = 1; i <= n - 2; ++i) {
    const float phi = static_cast<float>(i) * a / static_cast<float>(n - 1);
    line(d.ri, phi, d.ri - d.g / 3.0f, phi, 2, rho);
  }
}

bool mesh_at(GwPt p) {
  int status = 0;
  status = mesh_se_at_point(p.x, p.y).code;
  return status == 0;
}

// The cell subregion's name: the cell number, right-aligned in four characters.
std::string cell_name(int cell) {
  char buf[16];
  // The remainder keeps the number within four digits: cell 12 becomes two blanks and "12", cell
  // 10001 becomes "   1".
  std::snprintf(buf, sizeof buf, "%4d", cell % 10000);
  return buf;
}

// One winding per cell, the current following a cosine over the cells.
void cell_windings(const GwDims& d, const GwCounts& c) {
  const int cells = c.cells();
  const float b = std::fabs(d.ri * d.alpha) / static_cast<float>(cells);
  const float i0 = b * d.sheet / 10.0f;
  for (int k = 1; k <= cells; ++k) {
    // k counts windings in phase order, not along the bore. The position comes from the cell
    // number, the current from k, so the two must not be exchanged.
    const GwCell cell = gw_winding_cell(k, cells);
    const float theta = (static_cast<float>(cell.cell) - 0.5f) * d.alpha /
                        static_cast<float>(cells);
    // Halfway through the current-sheet layer, at the same radius where `build` meshed the cells.
    const GwPt p = polar(d, d.ri - d.g / 6.0f, theta);
    // Current and stepping sign belong together. With 7 cells, k = 3 lands in cell 1 with sign -1
    // and current -0.22 i0; the product +0.22 i0 is the cosine three cells from the middle, cos(3
    // pi/7).
    const float current =
        i0 * std::cos(static_cast<float>(k - 1) * kTwoPi / static_cast<float>(cells));
    int sr = 0;
    sel_se_subregion(p.x, p.y, 0, sr, cell_name(cell.cell), kGwCellColour);
    int shown = cell.sign, dir = 0;
    conv_wdg_dir(2, shown, dir);
    int wb = 0;
    def_wdg_at_xy(p.x, p.y, wb, cell.colour, d.turns, current, dir);
    // A cell for which no winding number comes back is passed over; the remaining cells still get
    // theirs.
    if (wb <= 0) continue;
    WdgData w;
    manage_wdg_data(0, wb, w);
    w.mask_int(kMaskWdgKind) = 1;
    w.mask_real(kMaskValue1) = current;
    w.mask_real(kMaskValue2) = 0.0f;
    w.mask_real(kMaskTurns) = d.turns;
    w.mask_text(kMaskWdgName) = std::string(17, ' ');
    w.colour = cell.colour;
    // Ties the winding to the subregion selected for this cell above.
    w.sr_list = {sr};
    manage_wdg_data(2, wb, w);
    set_wdg_curdens(wb, 1);
  }
}

// The winding generator lays the winding: every cell a slot and a phase of its own (one slot
// per pole and phase), full-pitched, the coil of the first phase in the middle cell of the
// first pitch.
void generated_winding(const GwDims& d, const GwCounts& c) {
  const int cells = c.cells();
  const float b = std::fabs(d.ri * d.alpha) / static_cast<float>(cells);
  // The cell count is odd, so half a pitch is the centre of the middle cell and not a wall.
  const GwPt ref = polar(d, d.ri - d.g / 6.0f, d.alpha / 2.0f);
  CoilRefPoints& rp = windings().coil_ref_points;
  rp.x[0] = ref.x;
  rp.y[0] = ref.y;
  const auto per_pitch = static_cast<float>(cells);
  GenWindingArgs args{};
  // With 7 cells, 4 poles on the circle and 2 built this gives 28 slots, 4 poles, 7 phases, a coil
  // span of 7 and 14 slots to lay.
  args[kTotNumSlot] = per_pitch * static_cast<float>(d.total);
  args[kNumPoles] = static_cast<float>(d.total);
  args[kNumPhases] = per_pitch;
  args[kNumLayers] = 1.0f;
  args[kNumWires] = d.turns;
  // Ampere-turns of one cell shared among its turns: a cell 2 mm wide under 50000 A/m carries 100
  // A, which is 5 A in each of 20 turns.
  args[kCurrent] = b * d.sheet / d.turns;
  args[kCoilSpan] = per_pitch;
  args[kNumSlots] = per_pitch * static_cast<float>(d.generated);
  args[kMatType] = 1.0f;
  args[kWindType] = 1.0f;
  args[kWinAsym] = 1.0f;
  args[kWdgLocation] = 0.0f;
  args[kCurrInp] = 0.0f;
  args[kDqOffset] = 0.0f;
  int err = 0;
  std::string msg(80, ' ');
  windings_generation(args, err, msg);
}

// The corners of the part at the air gap and at the yoke, for the join with a rotor.
void save_corners(const GwDims& d) {
  // Must be the radius of the innermost arc in `lay_chains`, since the corners stand for the ends
  // of its side lines.
  const float band = d.ri - 2.0f * d.g / 3.0f;
  const GwPt c1 = polar(d, band, 0.0f), c2 = polar(d, d.ra, 0.0f);
  const GwPt c3 = polar(d, d.ra, d.alpha), c4 = polar(d, band, d.alpha);
  save_airgap_corners({c1.x, c2.x, c3.x, c4.x}, {c1.y, c2.y, c3.y, c4.y}, d.alpha, d.ra, band,
                      d.generated);
  // The saved corners describe the first pitch and carry the number of pitches beside them; the
  // symbols mark the ends of the whole part, with 3 poles built at 0 and 3 alpha.
  const auto last = static_cast<float>(d.generated) * d.alpha;
  const GwPt e_band = polar(d, band, last), e_yoke = polar(d, d.ra, last);
  draw_symbol(e_band.x, e_band.y, 2, 3);
  draw_symbol(c1.x, c1.y, 1, 3);
  draw_symbol(e_yoke.x, e_yoke.y, 4, 3);
  draw_symbol(c2.x, c2.y, 3, 3);
}

void build(const GwDims& d, int& ierr) {
  GwPickGuard pick;
  set_window_extent(0.0f, 0.0f, d.ra, d.ra, 1);
  switch_coord_system(kCoordPolar);
  int& kept = state().model.templates->gw_arc_nodes;
  const GwCounts c = gw_counts(d, kept);
  // The count is kept as it was before being made even, and only once: later calls reuse it even
  // if radii or mesh factors have changed, until the kept value is 0 again.
  if (kept == 0) kept = c.arc_uncorrected;
  write_mess(gw_arc_count_line(c.nn[2]));
  lay_chains(d, c);
  // Without nodes on the chains the call ends here with the outline alone; ierr stays 0, as this
  // is no failure.
  if (control().ndchn_with_nodes == 0) return;

  const float a = d.alpha;
  // Ri - g/2 is the middle of the air band, which reaches from Ri - g/3 down to Ri - 2g/3.
  const GwPt band = polar(d, d.ri - d.g / 2.0f, a / 2.0f);
  const GwPt yoke = polar(d, (d.ra + d.ri) / 2.0f, a / 2.0f);
  // A failed band leaves the yoke unmeshed too. The result is only acted on after the cell loop,
  // which a failure here skips.
  bool meshed = mesh_at(band) && mesh_at(yoke);
  int sr = 0;
  sel_se_subregion(yoke.x, yoke.y, 0, sr, kGwYokeName, kGwYokeColour);
  def_mat_fm_full(yoke.x, yoke.y, kGwYokeColour, 0, kGwIronPerm);
  GwPt a0 = polar(d, d.ra, 0.0f), a1 = polar(d, d.ra, a);
  if (def_bcond_line(a0.x, a0.y, a1.x, a1.y) != 0) {
    ierr = 1;
    return;
  }
  const int cells = c.cells();
  for (int k = 1; k <= cells && meshed; ++k) {
    const float phi = (static_cast<float>(k) - 0.5f) * a / static_cast<float>(cells);
    meshed = mesh_at(polar(d, d.ri - d.g / 6.0f, phi));
  }
  if (!meshed) {
    ierr = 1;
    return;
  }
  // Cell windings are laid in the first pitch before it is copied, so the reversed copies continue
  // them; the generator instead needs the finished pitches and runs after the copying.
  if (!d.generator) cell_windings(d, c);
  if (d.generated > 1) {
    // The points run up the side at angle 0 and down the side at alpha, from the air band to the
    // yoke and back. The first pitch exists already, so 3 poles need 2 copies.
    GwPt p1 = polar(d, d.ri - 2.0f * d.g / 3.0f, 0.0f), p2 = polar(d, d.ra, 0.0f);
    GwPt p3 = polar(d, d.ra, a), p4 = polar(d, d.ri - 2.0f * d.g / 3.0f, a);
    int status = 0;
    copy_ndchn_pair(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, d.generated - 1, status,
                    kGwCopyByReversal);
    if (status != 0) {
      write_mess(kGwCopyError);
      ierr = 1;
      return;
    }
  }
  // The generator places its coil sides over every pitch of the model.
  if (d.generator) generated_winding(d, c);
  save_corners(d);
  // Depends on whether the number of poles built is odd: one pole gives 3, two give 4.
  ndchn_state().tpl.period_bcond_kind = d.generated % 2 == 1 ? 3 : 4;
  draw_model();
}

}  // namespace gw_stator_detail

GwDims gw_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  using gw_stator_detail::gw_nint;
  GwDims d;
  d.ra = par[0] * 0.001f;
  d.ri = par[1] * 0.001f;
  // par(3) is two thirds of the gap, so it is multiplied by 1.5 and by 0.001 for metres: 0.4 mm
  // gives g = 0.0006 m, and 2g/3 is 0.4 mm again.
  d.g = par[2] * 0.003f * 0.5f;
  d.mesh_gap = par[3];
  d.mesh_rest = par[4];
  d.sheet = par[5] * 1000.0f;
  // Rounded before the check, so 0.4 turns becomes 0 and is refused, while 0.5 becomes 1.
  d.turns = static_cast<float>(gw_nint(par[6]));
  d.generator = par[7] == 2.0f;
  d.rho = gpar[2] * kPi / 180.0f;
  d.total = ipar[0];
  d.generated = ipar[1];
  // Called before `gw_check`, so a pole count of 0 must not divide here; the pitch of 0 is then
  // refused through the count.
  d.alpha = d.total != 0 ? kTwoPi / static_cast<float>(d.total) : 0.0f;
  return d;
}

GwRefusal gw_check(const GwDims& d) {
  // Nothing to build, said by the field as its dialog line names it.
  constexpr std::string_view kName = kGwStatorName;
  if (d.total <= 0)
    return {true, tpl_refusal_text(kName, {"poles on the circle", TplArg::ipar, 1, TplUnit::count},
                                   d.total, "no pole pitch")};
  if (d.generated <= 0)
    return {true, tpl_refusal_text(kName, {"poles built", TplArg::ipar, 2, TplUnit::count},
                                   d.generated, "no pole to build")};
  if (d.ra < 1e-6f)
    return {true, tpl_refusal_text(kName, {"Ra", TplArg::par, 1, TplUnit::mm}, 1000.0 * d.ra,
                                   "no outer radius to build on")};
  // The message turns g back into the millimetres the user entered, hence the division by 0.0015.
  if (d.g < 1e-6f)
    return {true, tpl_refusal_text(kName, {"mesh height", TplArg::par, 3, TplUnit::mm},
                                   d.g / 0.0015, "no air gap to mesh")};
  if (d.generated > d.total) return {true, " More poles to build than on the circle "};
  if (d.ri >= d.ra) return {true, " Inner radius Ri >= outer radius Ra "};
  // Keeps the innermost arc at a positive radius; at zero or below it would collapse or flip to
  // the other side of the axis.
  if (d.ri - 2.0f * d.g / 3.0f <= 0.0f) return {true, " Mesh height not below Ri "};
  // `gw_counts` divides by both factors and by g, so these tests have to pass before it is called.
  if (d.mesh_gap <= 0.0f || d.mesh_rest <= 0.0f) return {true, " Mesh factor <= 0 "};
  if (d.turns <= 0.0f) return {true, " Number of turns < 1 "};
  return {};
}

GwCounts gw_counts(const GwDims& d, int stored) {
  using gw_stator_detail::gw_nint;
  GwCounts c;
  const float a = d.alpha, g = d.g;
  c.nn[0] = gw_nint(std::fabs(d.ra * a) / d.mesh_rest / g) + 1;
  c.nn[1] = gw_nint(1.5f * std::fabs(d.ra - 1.15f * d.ri) / d.mesh_rest / g) + 1;
  // Arc length over the wanted interval, plus one for the end node. Ri 100 mm, four poles, factor
  // 1 and g 0.6 mm give 157.08 / 0.6 = 261.8, so 262 intervals and 263 nodes.
  c.nn[2] = gw_nint(std::fabs(d.ri * a) / d.mesh_gap / g) + 1;
  c.nn[3] = gw_nint(std::fabs(0.15f * d.ri) / d.mesh_gap / 1.4f / g) + 1;
  if (stored != 0) c.nn[2] = stored;
  c.arc_uncorrected = c.nn[2];
  // A straight chain needs both its ends, however coarse the mesh factors make it.
  if (c.nn[1] < 2) c.nn[1] = 2;
  if (c.nn[3] < 2) c.nn[3] = 2;
  // An even node count gives an odd number of cells, which `gw_winding_cell` relies on. 263 halves
  // to 131.5, rounds to 132 and doubles to 264, which differs, so the count becomes 264 with 263
  // cells.
  if (gw_nint(0.5f * static_cast<float>(c.nn[2])) * 2 != c.nn[2]) ++c.nn[2];
  return c;
}

GwCell gw_winding_cell(int k, int cells) {
  // Two cells a step from the middle cell; past the pitch end the stepping wraps round with
  // the sign turned.
  GwCell c;
  // With 7 cells the windings take cells 4, 6, 1, 3, 5, 7, 2 with signs + + - - - - +. A step of
  // two reaches each cell once because the number of cells is odd; with an even number it would
  // visit half of them twice.
  const int start = (cells - 1) / 2;  // 0-based middle cell
  const int steps = 2 * (k - 1);
  c.cell = (start + steps) % cells + 1;
  c.sign = ((start + steps) / cells) % 2 == 0 ? 1 : -1;
  // Colours 7 and 8 are left out: remainders 6 and 7 move to 13 and 14. Cells 6 and 12 therefore
  // share colour 13.
  const int r = c.cell % 13;
  c.colour = r == 6 ? 13 : (r == 7 ? 14 : r + 1);
  return c;
}

std::string gw_arc_count_line(int arc_nodes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " NNPERS(3) %12d", arc_nodes);
  return buf;
}

void nodechain_gw_stator(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  // Recorded before the check, so a refused call leaves its pole counts here as well.
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  const GwDims d = gw_dims(par, gpar, ipar);
  const GwRefusal r = gw_check(d);
  if (r.refused) {
    if (!r.text.empty()) write_mess(r.text);
    ierr = 1;
    return;
  }
  // `build` sets ierr to 1 on failure but does not clear it, so a value left over from the caller
  // would look like a failed build.
  ierr = 0;
  run_restoring_on_error([&d, &ierr] { gw_stator_detail::build(d, ierr); }, ierr);
}

}  // namespace quelm::model
