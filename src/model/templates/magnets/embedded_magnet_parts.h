// The pieces that the embedded-magnet templates share: the four pole-contour kinds, the node
// distances of the pocket and yoke, the conducting shaft ring, the two-layer air-gap band over
// one pitch, the magnetisation of the two magnet groups and the element budget with its
// coarser rebuilds. Every template of the family runs on the template frame and uses them so:
//
//   TplHooks hooks;
//   hooks.layout = [&](const TplPar& par, const TplFrameContext& ctx) {
//     const PoleContour contour = pick_pole_contour(ha, ra, ctx.half_pitch, gap, stator);
//     const EmbeddedNodeFactor nf = embedded_node_factor(par[13]);
//     ...  key points; the contour from pick_pole_contour and field_shaped_points;
//     sector.areas.push_back(shaft_ring_area(ref, shaft_curve_key()));  // with a shaft
//     if (band) add_embedded_band(band_args, sector.chains_after, sector.areas_after);
//   };
//   hooks.define_magnets = [&](const TplSector&, const TplFrameContext& ctx) {
//     return define_embedded_magnets(magnets, ctx);  // the sr_ref_table entry 5 included
//   };
//   hooks.result_words = [&](const TplMagnetResult&, const TplFrameContext&) {
//     if (band) finish_embedded_band(ra, gap);  // band flags and fc_radius
//   };
//   attach_embedded_budget(hooks);  // 52500 / 24500 elements, rebuild with a coarser nodedist
//   run_template_frame(spec, hooks, par, gpar, ipar, ierr);
//
// Lengths are in metres, angles in radians unless a name says otherwise. The local frame is the
// one of these templates: the pole sector lies between the polar angles 0 (an inter-pole axis)
// and one pitch, the pole axis at half a pitch; the frame turns it by the start angle.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "model/templates/template_frame.h"

namespace quelm::model {

// ---- Pole contour ---------------------------------------------------------------------------

enum class PoleContourKind { round, cosine, eccentric, field_shaped };

// The pole contour chosen from the contour size HA: its kind, its depth below RA on the
// inter-pole axis and what each kind needs besides.
struct PoleContour {
  PoleContourKind kind = PoleContourKind::round;
  double depth = 0.0;        // A0: RA minus the contour radius on the inter-pole axis
  double edge_radius = 0.0;  // the contour radius on the inter-pole axis (RA - A0)
  double arc_radius = 0.0;   // eccentric: the arc radius HA
  double centre_dist = 0.0;  // eccentric: the arc centre lies (RA - HA) out along the pole axis
  double delta = 0.0;        // field-shaped: the equivalent air gap of the field law
};

// The contour kind for the signed size `ha` on the radius `ra`, half a pole pitch `half_pitch`
// and the band height `band_height` (absolute value taken; it sets the field-shaped gap):
//   |ha| > ra or a stator: round;  -0.2 ra < ha < 0: field-shaped, depth |ha| / 0.66666, gap
//   band_height / 0.66666 (the depth when that is below 1e-6);  0 < ha < 0.2 ra: cosine of
//   depth ha;  ha > 0.8 ra: an arc of radius ha about the point (ra - ha) out on the pole axis
//   when it crosses the inter-pole axis, else round;  any other value: round.
PoleContour pick_pole_contour(double ha, double ra, double half_pitch, double band_height,
                              bool stator);

// What a shaped pole contour leaves between itself and the circle ra over a pole pitch for the
// join (the band of another part meshes it): at most the ring from ra - depth to ra, which the
// part's outline counts as left open (`TplSector::open_area`); 0 for a round contour.
double pole_contour_allowance(const PoleContour& contour, double ra, double pitch);

// The cosine contour at the angle `psi` from the pole axis: ra on the pole axis, ra - depth on
// the inter-pole axes (psi = half a pitch).
double cosine_contour_radius(double ra, double depth, double pitch, double psi);

// The radius of the field-shaped contour at the angle `psi` from the pole axis (ra at psi = 0),
// the contour on which an air gap of `delta` over a smooth bore gives a sinusoidal field for
// `poles` poles (their count rounded down to an even number). Beyond the angle where the law
// runs out (the pole edge of the law) the radius is 0.
double field_shaped_radius(double ra, double delta, int poles, double psi);

// A contour point: radius and angle from the pole axis.
struct ContourPoint {
  double r = 0.0;
  double psi = 0.0;
};

struct FieldContourArgs {
  double ra = 0.0;
  double delta = 0.0;
  int poles = 0;            // the total of `pole_counts`
  double cut_radius = 0.0;  // the contour ends where it falls to this radius
  double half_pitch = 0.0;  // ... or at this angle from the pole axis
  int max_points = 0;       // ... or after this many points
  double base_step = 0.0;   // the angular step; the chord limit is ra x base_step
  bool stop_at_cut = false;  // true: a radius equal to the cut radius ends it as well
};

// The points of the field-shaped contour from (ra, 0) towards the inter-pole axis: each step is
// shortened by 0.99 until the chord to the point before is within the limit; the last point
// lies on the cut radius. A contour that cannot start (max_points <= 2, ra <= cut radius or no
// angle) is the single point (cut radius, half pitch).
std::vector<ContourPoint> field_shaped_points(const FieldContourArgs& args);

// The points of the shaped contours in the local frame (cartesian) for the angle of the pole
// axis `axis`: the point at psi lies at the polar angle axis - psi (sign -1, towards angle 0)
// or axis + psi (sign +1).
std::vector<TplPoint> contour_to_local(const std::vector<ContourPoint>& pts, double axis,
                                       int sign);

// ---- Node distances -------------------------------------------------------------------------

// The relative node distance as these templates take it and the factor f of the coarse
// distances: below 0.2 it counts as 1 (f = 1), from 0.2 to below 0.5 as 0.5 (f = 0.5^0.6),
// otherwise f = nodedist^0.6.
struct EmbeddedNodeFactor {
  double nodedist = 1.0;
  double f = 1.0;
};
EmbeddedNodeFactor embedded_node_factor(double nodedist);

// The air-gap width the air-gap step is derived from: the band height when it is positive,
// else max(0.0006, (0.66 band + ra) / 60) with band the height that counts towards it.
double embedded_gap_width(double band_height, double ra);

// The step fitted to the pitch: pitch / nint(pitch / step) (the step itself when that is 0).
double pitch_fitted_step(double step, double pitch);

// The angular air-gap step of a part: the model's step when it has one, else the step for the
// air-gap width `gap_width` on `airgap_radius`; the first part of a model (`first_part`) fits it
// to `fit_pitch`, so that a part joined later meets the band nodes of every pole.
double embedded_airgap_step(double model_step, double gap_width, double airgap_radius,
                            double fit_pitch, bool first_part);

// The hooks an embedded-magnet template on the frame starts with: the start-up (the model's
// element count before the part into `numel0`, a band already built into `band_done`), the
// intake (RA par(1), RI par(2), band height |par(15)|, the part side given), the start angle
// gpar(3) in degrees and the air-gap step fitted to the pitch for the first part. `numel0` and
// `band_done` must outlive the frame run.
void attach_embedded_start_hooks(TplHooks& hooks, int& numel0, bool& band_done, int part_side);

// A machine of fewer than 4 poles keeps its pitch 2 pi / p but counts as 4 poles (2 pole pairs).
void count_small_machine_as_four_poles(int total_poles);

// The end of a check the part has passed: a small machine counts as four poles, and the
// template record keeps the band height (par(15), mm) this part lays, 0 once a band is built.
// Returns true.
bool embedded_check_passed(int total_poles, bool band_done, float band_height_mm);

// Nearest integer, halves away from zero.
int embedded_nint(double x);

// ---- Iron and air areas --------------------------------------------------------------------

// An area of the part's iron at the local point `ref`: subregion "Iron" (colour 15 and group
// "Iron" unless given), linear iron of relative permeability 1000 or the curve `curve_key`;
// `first` opens the subregion, the others join it.
TplArea embedded_iron_area(TplPoint ref, int curve_key, bool first = false,
                           const char* group = "Iron", int colour = 15);

// An area meshed as air at the local point `ref` (no subregion, no material).
TplArea embedded_air_area(TplPoint ref);

// ---- Shaft ring -----------------------------------------------------------------------------

// The curve key the shaft ring is given: the control word of conducting shafts and rings.
int shaft_curve_key();

// The shaft ring area at the local point `ref`: a subregion "Shaf" of its own, colour 6, the
// conductor data of the magnet defaults (`conrelperm`, `conduct`) with the curve key.
TplArea shaft_ring_area(TplPoint ref, int curve_key);

// ---- Air-gap band ---------------------------------------------------------------------------

// The two-layer band over one pitch between the pole contour (its ends on the two inter-pole
// axes) and the radius ra + height (height negative for a part outside the air gap).
struct EmbeddedBand {
  double ra = 0.0;
  double height = 0.0;
  double pitch = 0.0;
  int arc_nodes = 0;         // nodes of each of the two band arcs over the pitch
  double h = 0.0;            // node distance of the radial chains from the contour to the band
  TplPoint contour_start;    // the contour on the inter-pole axis at angle 0
  TplPoint contour_end;      // the contour on the inter-pole axis at one pitch
};

// Adds the band chains (the radial pieces on both inter-pole axes and the arcs at ra + h/2 and
// ra + h) and its two air areas (at a quarter and three quarters of the height, a quarter pitch
// from angle 0).
void add_embedded_band(const EmbeddedBand& band, std::vector<TplChain>& chains,
                       std::vector<TplArea>& areas);

// After the part is built with its band: the band is built and marked, and the force and
// torque path runs at ra + 0.75 height.
void finish_embedded_band(double ra, double height);

// ---- Magnets --------------------------------------------------------------------------------

// The magnetisation of the magnets of one pole and how they are defined on every generated pole.
// The poles fall in two groups: the first NINT((2 K - 2) 0.25 + 0.99) poles at the start angle
// + 2 (k - 1) pitch, the others one pitch further on. Each group is one "PMag" subregion of
// colour 1 or 2.
struct EmbeddedMagnets {
  std::vector<TplPoint> points;  // reference points of the magnets of the first pole (local)
  // The second group's own reference points when its poles hold their magnets elsewhere than
  // the first group's (a magnet off the pole axis that alternates); empty: `points`.
  std::vector<TplPoint> second_points;
  // The local polar angle of the magnetisation axis of each point for kind 1 (empty or
  // shorter: half a pitch, the pole axis).
  std::vector<double> axes;
  int kind = 1;          // 1 parallel (along the axis), 2 radial, +-3 Halbach
  double br = 0.0;       // remanence of the first group, T
  double mu_r = 1.0;
  bool stator = false;   // Halbach orientation negated
  int poles_total = 0;   // the total of `pole_counts`
  // The second group's points are turned a further shift x pitch (a point clear of the seam of
  // the copies); 0 keeps them at their place.
  double second_group_shift = 0.05;
  // The orientation value of a magnet in place of embedded_magnet_orientation: told the group
  // (1, 2), the index of the point and the axis of that magnet in degrees (empty: the rule).
  std::function<double(int group, std::size_t point, double axis_deg)> orientation;
  // Entry 5 of `sr_ref_table` (kind 6, code 1) gets the last magnet of the first group and this
  // third word; both count words := 5.
  bool ref_entry = true;
  int ref_word = 0;
};

// The orientation value of a magnet: kind 1 the axis in degrees; |kind| = 3 (poles div 2) x
// kind / 3, negated for a stator; other kinds 0.
double embedded_magnet_orientation(int kind, double axis_deg, int poles_total, bool stator);

// The remanence of a magnet of `group` (1 or 2): -br for the second group when kind <= 2.
double embedded_magnet_remanence(int kind, int group, double br);

// Defines the magnets of every generated pole of the context (F24) and the reference entry.
// Returns the first group's subregion and its last point.
TplMagnetResult define_embedded_magnets(const EmbeddedMagnets& magnets,
                                        const TplFrameContext& ctx);

// The subregion key of the element at the model point (0 when no element lies there).
int embedded_subregion_at(float x, float y);

// ---- Element budget -------------------------------------------------------------------------

// The budget these templates keep: the finished model may hold `limit` elements, `empty_limit`
// when the model held at most `empty_max` elements before the part (room for the other part).
// Over budget, the model is put back and the part built again with nodedist + 0.25 (+ 0.5 above
// 2.5), written back into par(`nodedist_index` + 1). A pass whose element count equals the one
// before (the first compared with `first_compare`) counts; once three have counted, the next
// pass is taken whatever its count. At most `max_passes` passes are made in any case.
struct EmbeddedBudgetRule {
  long limit = 52500;
  long empty_limit = 24500;
  int empty_max = 9;
  long first_compare = 31500;
  std::size_t nodedist_index = 13;
  bool clear_inside_diam = true;  // the inside diameter of `tpl_param_rec` := 0 on a rebuild
  int max_passes = 40;
};

// The counting of the rebuilds, apart from the model.
class EmbeddedBudgetCounter {
 public:
  explicit EmbeddedBudgetCounter(const EmbeddedBudgetRule& rule = {}) : rule_(rule) {}
  // The limit for a model that held numel0 elements before the part.
  long limit(int numel0) const;
  // A pass ended with `elements` in the model and was over budget: true while the next pass
  // is still to be checked against the budget.
  bool rejected(long elements);
  // The relative node distance of the next pass.
  double next_nodedist(double nodedist) const;
  int passes() const { return passes_; }

 private:
  EmbeddedBudgetRule rule_;
  long previous_ = -1;
  int unchanged_ = 0;
  int passes_ = 1;
};

// Sets the frame's element_limit and coarsen_for hooks for the rule.
void attach_embedded_budget(TplHooks& hooks, const EmbeddedBudgetRule& rule = {});

}  // namespace quelm::model
