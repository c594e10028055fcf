/*
 * Turns the dimensions of a yoke with cooling channels, star arms and shaft into the key points,
 * chains and meshing reference points of half a channel pitch, or into a refusal text. The caller
 * clears the raw arguments with `jw_argument_refusal` and converts them with `jw_dims`;
 * `jw_layout` then fixes the channel type, derives the channel levels, places the points and
 * checks them. An accepted layout goes on to link, length and count tables, a merged copy of those
 * tables from which the chains are laid, and the regions. The steps share one `JwLayout`, each
 * reading what the ones before it stored, so their order is fixed.
 */
#include "model/templates/joch_welle_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace joch_welle_detail {
namespace {

constexpr double kJwPi = std::numbers::pi;
constexpr double kJwTiny = 1e-5;      // a dimension below this counts as 0 (m)
constexpr double kJwMeshable = 1e-4;  // a round channel below this diameter is not meshed (m)
// Start value for each linked pair. The shaft's core arc is the one pair that keeps it: the yoke's
// outer arc is set from the node distance, and the remaining pairs have a row in a count table.
constexpr int kJwDefaultCount = 4;

// The order of i and j does not matter: the tables are symmetric, and `lay_chains` decides the
// direction of an arc itself.
struct JwLinkRow {
  int i, j;
  JwLink kind;
};

// The connections of each channel type, then those every type has (outer arc, shaft, ducts).
constexpr JwLinkRow kJwLinksAll[] = {{kJwYokeOuterAxis, kJwYokeOuterPitch, JwLink::arc_origin}};
// Without a channel the yoke is closed by the two radial sides between the outer arc and the star
// top circle.
constexpr JwLinkRow kJwLinksNone[] = {{kJwYokeOuterAxis, kJwStarTopAxis, JwLink::line},
                                      {kJwYokeOuterPitch, kJwStarTopPitch, JwLink::line}};
// Half the hexagon, cut at its widest level by the line from side to axis. That makes two
// quadrilaterals, which `add_regions` meshes separately, so either may collapse without the other.
constexpr JwLinkRow kJwLinksHexagon[] = {{kJwYokeOuterAxis, kJwHexTopAxis, JwLink::line},
                                         {kJwYokeOuterPitch, kJwStarTopPitch, JwLink::line},
                                         {kJwHexTopAxis, kJwHexTopSide, JwLink::line},
                                         {kJwHexTopAxis, kJwHexMidAxis, JwLink::line},
                                         {kJwHexTopSide, kJwHexMidSide, JwLink::line},
                                         {kJwHexMidSide, kJwHexFootSide, JwLink::line},
                                         {kJwHexFootAxis, kJwHexFootSide, JwLink::line},
                                         {kJwHexFootAxis, kJwStarTopAxis, JwLink::line},
                                         {kJwHexMidSide, kJwHexMidAxis, JwLink::line},
                                         {kJwHexFootAxis, kJwHexMidAxis, JwLink::line}};
// No line joins top and foot along the axis, so the half circle leaves the channel open on that
// side.
constexpr JwLinkRow kJwLinksRound[] = {{kJwYokeOuterAxis, kJwRoundTop, JwLink::line},
                                       {kJwYokeOuterPitch, kJwStarTopPitch, JwLink::line},
                                       {kJwRoundTop, kJwRoundFoot, JwLink::arc_p9},
                                       {kJwRoundFoot, kJwStarTopAxis, JwLink::line}};
// Unlike the single round channel, both channels here are closed by their diameters, split at the
// centre: the upper one along the pitch boundary, the lower one along the channel axis.
constexpr JwLinkRow kJwLinksTwoRound[] = {
    {kJwYokeOuterAxis, kJwLowerTop, JwLink::line}, {kJwYokeOuterPitch, kJwUpperTop, JwLink::line},
    {kJwUpperTop, kJwUpperCentre, JwLink::line},   {kJwUpperCentre, kJwUpperFoot, JwLink::line},
    {kJwUpperFoot, kJwStarTopPitch, JwLink::line}, {kJwLowerTop, kJwLowerCentre, JwLink::line},
    {kJwLowerCentre, kJwLowerFoot, JwLink::line},  {kJwLowerFoot, kJwStarTopAxis, JwLink::line},
    {kJwUpperTop, kJwUpperFoot, JwLink::arc_p12},  {kJwLowerTop, kJwLowerFoot, JwLink::arc_p15}};
// The arm's flank from top to foot separates the iron of the arm from the duct beside it. Without
// arm height, top and foot coincide and the merge removes the flank.
constexpr JwLinkRow kJwLinksShaft[] = {{kJwStarTopAxis, kJwArmTop, JwLink::arc_origin},
                                       {kJwStarTopAxis, kJwShaftCoreAxis, JwLink::line},
                                       {kJwArmTop, kJwArmFoot, JwLink::line},
                                       {kJwArmTop, kJwStarTopPitch, JwLink::arc_origin},
                                       {kJwArmFoot, kJwShaftPitch, JwLink::arc_origin},
                                       {kJwShaftPitch, kJwStarTopPitch, JwLink::line},
                                       {kJwShaftPitch, kJwShaftCorePitch, JwLink::line},
                                       {kJwShaftCoreAxis, kJwShaftCorePitch, JwLink::arc_origin}};

// A computed node count: pair (i, j) gets trunc(factor x length(si, sj) / step) + 2.
struct JwCountRow {
  // i, j is the pair that receives the count; si, sj is the pair whose length is measured. The
  // measured pair must also be linked for the type in hand, since an unlinked pair has length 0
  // and would yield a count of 2.
  int i, j, si, sj, factor;
};

// Opposite sides of one quadrilateral take their count from the same side.
constexpr JwCountRow kJwCountsShaft[] = {
    {kJwStarTopAxis, kJwArmTop, kJwStarTopAxis, kJwArmTop, 1},
    {kJwShaftPitch, kJwShaftCorePitch, kJwShaftPitch, kJwShaftCorePitch, 1},
    {kJwStarTopAxis, kJwShaftCoreAxis, kJwShaftPitch, kJwShaftCorePitch, 1},
    {kJwArmTop, kJwArmFoot, kJwArmTop, kJwArmFoot, 1},
    {kJwShaftPitch, kJwStarTopPitch, kJwArmTop, kJwArmFoot, 1},
    {kJwArmFoot, kJwShaftPitch, kJwArmFoot, kJwShaftPitch, 1},
    {kJwArmTop, kJwStarTopPitch, kJwArmFoot, kJwShaftPitch, 1}};
// Both radial sides are measured on the pitch side, so they get equal counts.
constexpr JwCountRow kJwCountsNone[] = {
    {kJwYokeOuterPitch, kJwStarTopPitch, kJwYokeOuterPitch, kJwStarTopPitch, 1},
    {kJwYokeOuterAxis, kJwStarTopAxis, kJwYokeOuterPitch, kJwStarTopPitch, 1}};
// Here each pair is measured by its own length.
constexpr JwCountRow kJwCountsHexagon[] = {
    {kJwYokeOuterPitch, kJwStarTopPitch, kJwYokeOuterPitch, kJwStarTopPitch, 1},
    {kJwHexTopAxis, kJwHexTopSide, kJwHexTopAxis, kJwHexTopSide, 1},
    {kJwHexMidSide, kJwHexMidAxis, kJwHexMidSide, kJwHexMidAxis, 1},
    {kJwHexTopAxis, kJwHexMidAxis, kJwHexTopAxis, kJwHexMidAxis, 1},
    {kJwHexTopSide, kJwHexMidSide, kJwHexTopSide, kJwHexMidSide, 1},
    {kJwHexMidSide, kJwHexFootSide, kJwHexMidSide, kJwHexFootSide, 1},
    {kJwHexFootAxis, kJwHexFootSide, kJwHexFootAxis, kJwHexFootSide, 1},
    {kJwYokeOuterAxis, kJwHexTopAxis, kJwYokeOuterAxis, kJwHexTopAxis, 1},
    {kJwHexFootAxis, kJwStarTopAxis, kJwHexFootAxis, kJwStarTopAxis, 1},
    {kJwHexFootAxis, kJwHexMidAxis, kJwHexFootAxis, kJwHexMidAxis, 1}};
// The half circles take twice their chord (the diameter).
constexpr JwCountRow kJwCountsRound[] = {
    {kJwYokeOuterPitch, kJwStarTopPitch, kJwYokeOuterPitch, kJwStarTopPitch, 1},
    {kJwYokeOuterAxis, kJwRoundTop, kJwYokeOuterAxis, kJwRoundTop, 1},
    {kJwRoundFoot, kJwStarTopAxis, kJwRoundFoot, kJwStarTopAxis, 1},
    {kJwRoundTop, kJwRoundFoot, kJwRoundTop, kJwRoundFoot, 2}};
// Each half of a diameter is counted on its own length, while the half circle is counted from the
// whole diameter.
constexpr JwCountRow kJwCountsTwoRound[] = {
    {kJwYokeOuterAxis, kJwLowerTop, kJwYokeOuterAxis, kJwLowerTop, 1},
    {kJwLowerTop, kJwLowerCentre, kJwLowerTop, kJwLowerCentre, 1},
    {kJwLowerCentre, kJwLowerFoot, kJwLowerCentre, kJwLowerFoot, 1},
    {kJwLowerFoot, kJwStarTopAxis, kJwLowerFoot, kJwStarTopAxis, 1},
    {kJwYokeOuterPitch, kJwUpperTop, kJwYokeOuterPitch, kJwUpperTop, 1},
    {kJwUpperTop, kJwUpperCentre, kJwUpperTop, kJwUpperCentre, 1},
    {kJwUpperCentre, kJwUpperFoot, kJwUpperCentre, kJwUpperFoot, 1},
    {kJwUpperFoot, kJwStarTopPitch, kJwUpperFoot, kJwStarTopPitch, 1},
    {kJwLowerTop, kJwLowerFoot, kJwLowerTop, kJwLowerFoot, 2},
    {kJwUpperTop, kJwUpperFoot, kJwUpperTop, kJwUpperFoot, 2}};

// The tables differ in length and therefore in type; copying them into vectors lets one function
// return whichever the channel type selects.
template <typename Row, std::size_t N>
std::vector<Row> jw_rows(const Row (&rows)[N]) {
  return std::vector<Row>(rows, rows + N);
}

std::vector<JwLinkRow> jw_type_links(JwType t) {
  switch (t) {
    case JwType::none:
      return jw_rows(kJwLinksNone);
    case JwType::hexagon:
      return jw_rows(kJwLinksHexagon);
    case JwType::round:
      return jw_rows(kJwLinksRound);
    case JwType::two_round:
      return jw_rows(kJwLinksTwoRound);
  }
  // Reached only by a value outside the enumeration, which then adds no links.
  return {};
}

std::vector<JwCountRow> jw_type_counts(JwType t) {
  switch (t) {
    case JwType::none:
      return jw_rows(kJwCountsNone);
    case JwType::hexagon:
      return jw_rows(kJwCountsHexagon);
    case JwType::round:
      return jw_rows(kJwCountsRound);
    case JwType::two_round:
      return jw_rows(kJwCountsTwoRound);
  }
  return {};
}

// The straight distance, also used for pairs joined by an arc, so the length table holds chords
// rather than arc lengths.
double jw_dist(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A point is outside the half pitch when its polar angle is at most pi/2 - v.
bool jw_outside(TplPoint q, double v) { return std::atan2(q.y, q.x) <= kJwPi / 2.0 - v; }

// How far the point lies inside the half pitch (negative: outside): the smaller of its
// distances from the channel axis and from the pitch boundary ray.
double jw_inside_depth(TplPoint q, double c, double s) { return std::min(q.x, -c * q.x + s * q.y); }

// Merges point b into point a: b's connections, lengths and counts go to a where a has none to
// that point; the pair (a, b) itself is dropped.
void jw_merge(JwTable<int>& links, JwTable<float>& lengths, JwTable<int>& counts, int a, int b) {
  // Dropping this pair is what ends the search in `merge_coincident_points`: a link left with
  // length 0 would be found again on every pass.
  links.set(a, b, 0);
  for (int k = 1; k <= kJwPoints; ++k) {
    if (k == a || k == b || links.at(b, k) == 0) continue;
    // A link that a already has wins and b's is discarded. With HSW2 = 0 and arms of some width,
    // point 25 first merges into 24, giving the link 24-26. When 30 then merges into 26, its link
    // to 24 is dropped because 24-26 exists, while its link to the yoke or channel above moves to
    // 26.
    if (links.at(a, k) == 0) {
      links.set(a, k, links.at(b, k));
      lengths.set(a, k, lengths.at(b, k));
      counts.set(a, k, counts.at(b, k));
    }
    links.set(b, k, 0);
  }
}

// The refusals of the channel and arm dimensions; the last failing one is reported.
std::string jw_dimension_refusal(const JwLayout& lay, const double levels[14]) {
  const JwDims& d = lay.d;
  const auto& p = lay.p;
  const double v = lay.v;
  std::string msg;
  // True when a circle of radius `half`, centred at distance r, reaches a ray at angle v from its
  // centre line, which happens at sin v = half / r. For a height of 40 mm at 100 mm the angle is
  // asin(0.2) = 0.201 rad: it fits Z = 8 (v = 0.393) but not Z = 16 (v = 0.196). The test q >= 1
  // keeps asin within its domain.
  const auto ratio_at_least = [v](double half, double r) {
    if (r <= 0.0) return half > 0.0;
    const double q = half / r;
    return q >= 1.0 || std::asin(q) >= v;
  };
  switch (lay.type) {
    case JwType::hexagon:
      if (jw_outside(p[kJwHexTopSide], v)) msg = kJwBvo2Over;
      if (jw_outside(p[kJwHexMidSide], v)) msg = kJwBvi2Over;
      if (jw_outside(p[kJwHexFootSide], v)) msg = kJwBvu2Over;
      break;
    case JwType::round:
      if (ratio_at_least(d.hvo2 / 2.0, d.ravo2)) msg = kJwHvo2Round;
      break;
    case JwType::two_round:
      if (ratio_at_least(d.hvo2 / 2.0, d.ravo2)) msg = kJwHvo2Upper;
      if (ratio_at_least(d.hvu2 / 2.0, d.ravu2)) msg = kJwHvu2Lower;
      break;
    case JwType::none:
      break;
  }
  // The arms: a width beyond its circle puts the point on the x axis, outside.
  const double wf = d.hsw2 >= kJwTiny ? d.bswu2 : d.bswo2;
  // The width tests are needed beside the angle tests. `place_key_points` clamps an oversized
  // corner to the x axis, polar angle 0, and for Z = 1 the limit is pi/2 - pi, so that corner
  // would not count as outside.
  if (d.bswo2 / 2.0 >= lay.r_star || wf / 2.0 >= d.rij2 || jw_outside(p[kJwArmTop], v) ||
      jw_outside(p[kJwArmFoot], v)) {
    msg = kJwBswo2Over;
  }
  // Runs for every type. Where there is no hexagon its levels are 0, so the corners lie on the x
  // axis and the half width alone is compared with RAJ2.
  if (std::hypot(p[kJwHexTopSide].x, p[kJwHexTopSide].y) > d.raj2) msg = kJwBvo2Under;
  if (std::hypot(p[kJwHexMidSide].x, p[kJwHexMidSide].y) > d.raj2 ||
      std::hypot(p[kJwHexFootSide].x, p[kJwHexFootSide].y) > d.raj2)
    msg = kJwBvi2Under;
  const double rs = lay.r_star;
  // The channel must lie strictly between the star top circle and the yoke's outer circle;
  // touching either is refused. A failure here replaces a message set above.
  switch (lay.type) {
    case JwType::hexagon:
      if (d.raj2 <= d.ravo2 || rs >= levels[4]) msg = kJwChannelFit;
      break;
    case JwType::round:
      if (d.raj2 <= levels[5] || rs >= levels[7]) msg = kJwChannelFit;
      break;
    case JwType::two_round: {
      // The two circles must not overlap either.
      const double gap = jw_dist(p[kJwUpperCentre], p[kJwLowerCentre]) - (d.hvo2 + d.hvu2) / 2.0;
      if (d.raj2 <= levels[8] || d.raj2 <= levels[11] || rs >= levels[10] || rs >= levels[13] ||
          gap <= 0.0) {
        msg = kJwOneChannelFit;
      }
      break;
    }
    case JwType::none:
      break;
  }
  if (!msg.empty()) return msg;
  // No check above covers a shaft that reaches the yoke's outer circle, no shaft at all, or
  // arms of some height without a foot (they would pinch the shaft on the channel axis).
  if (d.rij2 < kJwTiny || rs >= d.raj2 || (d.hsw2 >= kJwTiny && d.bswu2 < kJwTiny))
    return kJwGeometry;
  return {};
}

}  // namespace
}  // namespace joch_welle_detail

JwDims jw_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  JwDims d;
  // k counts from 1 as in the argument list. The sign is dropped and millimetres become metres:
  // 250 or -250 gives 0.25.
  const auto mm = [&par](int k) {
    return std::fabs(static_cast<double>(par.at(static_cast<std::size_t>(k - 1)))) * 0.001;
  };
  d.raj2 = mm(1);
  d.rij2 = mm(2);
  d.ravo2 = mm(3);
  d.ravu2 = mm(4);
  d.bvo2 = mm(5);
  d.bvi2 = mm(6);
  d.bvu2 = mm(7);
  d.hvo2 = mm(8);
  d.hvu2 = mm(9);
  d.bswo2 = mm(10);
  d.bswu2 = mm(11);
  d.hsw2 = mm(12);
  // From here on the values are not lengths and are not scaled.
  d.node_dist = std::fabs(static_cast<double>(par[12]));
  d.shaft_mu = std::fabs(static_cast<double>(par[13]));
  d.rlength = std::fabs(static_cast<double>(par[14]));
  if (d.rlength == 0.0) d.rlength = 1.0;
  d.zero_angle = gpar[2];
  d.total = std::abs(ipar[0]);
  // Z = 8 with 12 generated pitches gives 8, and 0 gives 1. The inner max keeps the upper bound
  // from falling below the lower one when Z is 0, which `std::clamp` does not allow.
  d.generated = std::clamp(std::abs(ipar[1]), 1, std::max(d.total, 1));
  d.type_asked = ipar[2];
  d.curve_key = std::abs(ipar[3]);
  return d;
}

// Returns the first failure. `jw_layout` divides by Z and by the node distance without testing
// them, so a refusal here must stop the caller before it gets there.
std::string jw_argument_refusal(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  if (ipar[2] > 0 && ipar[1] == 0) return kJwNoChannelPitches;
  if (gpar[2] > 360.0f) return kJwAngleAbove360;
  if (ipar[0] == 0) return kJwNoPitchCount;
  const double nd = std::fabs(static_cast<double>(par[12]));
  // Above 10 the outer arc would get trunc(10 / nd) = 0 intervals, and the node step divides by
  // that number.
  if (nd == 0.0 || nd > 10.0) return kJwNodeDist;
  return {};
}

JwType jw_channel_type(const JwDims& d) {
  using namespace joch_welle_detail;
  if (d.type_asked < 1 || d.type_asked > 3) return JwType::none;
  // A part without height takes the middle width, the same substitution as in `place_key_points`;
  // keep the two alike.
  const double bo = d.hvo2 >= kJwTiny ? d.bvo2 : d.bvi2;
  const double bu = d.hvu2 >= kJwTiny ? d.bvu2 : d.bvi2;
  if (d.hvo2 < kJwTiny && d.hvu2 < kJwTiny) return JwType::none;
  if (bo < kJwTiny && d.bvi2 < kJwTiny && bu < kJwTiny) return JwType::none;
  // The cast is valid because the range 1 to 3 was tested at the top.
  return static_cast<JwType>(d.type_asked);
}

namespace joch_welle_detail {
namespace {

// The channel levels on the channel axis (index = the level's number; unused ones stay 0).
using JwLevels = double[14];

// The hexagon's levels step down from its top: RAVO2 = 120, HVO2 = 20 and HVU2 = 30 mm give 120,
// 100 and 70. Round channels are measured from their centre, half the height up and down. Levels
// of other types must stay 0, because `jw_layout` tests all of them for negative values.
void channel_levels(const JwDims& d, JwType type, JwLevels& lv) {
  switch (type) {
    case JwType::hexagon:
      lv[2] = d.ravo2;
      lv[3] = d.ravo2 - d.hvo2;
      lv[4] = d.ravo2 - d.hvo2 - d.hvu2;
      break;
    case JwType::round:
      lv[5] = d.ravo2 + d.hvo2 / 2.0;
      lv[6] = d.ravo2;
      lv[7] = d.ravo2 - d.hvo2 / 2.0;
      break;
    case JwType::two_round:
      lv[8] = d.ravo2 + d.hvo2 / 2.0;
      lv[9] = d.ravo2;
      lv[10] = d.ravo2 - d.hvo2 / 2.0;
      lv[11] = d.ravu2 + d.hvu2 / 2.0;
      lv[12] = d.ravu2;
      lv[13] = d.ravu2 - d.hvu2 / 2.0;
      break;
    case JwType::none:
      break;
  }
}

// The shaft's core circle at 0.4 of its radius keeps the elements round the origin of a size
// with those of the arms.
constexpr double kShaftCoreShare = 0.4;
// The two round channels are meshed a quarter of their height off their centres.
constexpr double kMeshPointShare = 4.0;

// Key points of the construction frame.
void place_key_points(const JwDims& d, const JwLevels& lv, JwLayout& lay) {
  // Points are placed for all types, those of unused channels from level 0. They do no harm there
  // because the link rows of the chosen type do not name them. Numbers 19 to 22 and 29 are not
  // placed.
  auto& p = lay.p;
  const double c = std::cos(lay.v), s = std::sin(lay.v);
  // With HVO2 = 0 the top and middle levels are equal, and taking BVI2 for the top makes the
  // corners equal too, so the merge can join them. BVU2 at the foot and the arm's foot width work
  // the same way.
  const double bo = d.hvo2 >= kJwTiny ? d.bvo2 : d.bvi2;
  const double bu = d.hvu2 >= kJwTiny ? d.bvu2 : d.bvi2;
  const double rs = lay.r_star;
  const double wf = d.hsw2 >= kJwTiny ? d.bswu2 : d.bswo2;
  const auto on_ray = [c, s](double r) { return TplPoint{r * s, r * c}; };
  // The clamp avoids the root of a negative number when the half width exceeds the radius;
  // `jw_dimension_refusal` then rejects the layout.
  const auto circle_y = [](double r, double x) { return std::sqrt(std::max(0.0, r * r - x * x)); };
  p[kJwYokeOuterAxis] = {0.0, d.raj2};
  p[kJwYokeOuterPitch] = on_ray(d.raj2);
  p[kJwHexTopAxis] = {0.0, lv[2]};
  p[kJwHexTopSide] = {bo / 2.0, lv[2]};
  p[kJwHexMidAxis] = {0.0, lv[3]};
  p[kJwHexMidSide] = {d.bvi2 / 2.0, lv[3]};
  p[kJwHexFootAxis] = {0.0, lv[4]};
  p[kJwHexFootSide] = {bu / 2.0, lv[4]};
  p[kJwRoundTop] = {0.0, lv[5]};
  p[kJwRoundCentre] = {0.0, lv[6]};
  p[kJwRoundFoot] = {0.0, lv[7]};
  p[kJwUpperTop] = on_ray(lv[8]);
  p[kJwUpperCentre] = on_ray(lv[9]);
  p[kJwUpperFoot] = on_ray(lv[10]);
  p[kJwLowerTop] = {0.0, lv[11]};
  p[kJwLowerCentre] = {0.0, lv[12]};
  p[kJwLowerFoot] = {0.0, lv[13]};
  // The centre lies on the diameter that borders the region, so the reference point is moved off
  // it. Moving up in y leads away from the pitch ray into the half pitch; the lower channel's
  // point moves in x, away from the axis. The shift is half the channel's radius.
  p[kJwUpperMeshPoint] = {p[kJwUpperCentre].x, p[kJwUpperCentre].y + d.hvo2 / kMeshPointShare};
  p[kJwLowerMeshPoint] = {d.hvu2 / kMeshPointShare, lv[12]};
  p[kJwStarTopAxis] = {0.0, rs};
  p[kJwArmTop] = {d.bswo2 / 2.0, circle_y(rs, d.bswo2 / 2.0)};
  p[kJwArmFoot] = {wf / 2.0, circle_y(d.rij2, wf / 2.0)};
  p[kJwShaftPitch] = on_ray(d.rij2);
  p[kJwShaftCoreAxis] = {0.0, kShaftCoreShare * d.rij2};
  p[kJwShaftCorePitch] = on_ray(kShaftCoreShare * d.rij2);
  p[kJwStarTopPitch] = on_ray(rs);
}

// The outer arc of the half pitch has 10 intervals at the relative node distance 1.
constexpr double kOuterArcIntervals = 10.0;

// The connection table, the lengths and the node counts.
void fill_tables(JwLayout& lay) {
  const auto& p = lay.p;
  std::vector<JwLinkRow> rows = jw_rows(kJwLinksAll);
  for (const JwLinkRow& r : jw_type_links(lay.type)) rows.push_back(r);
  for (const JwLinkRow& r : kJwLinksShaft) rows.push_back(r);
  for (const JwLinkRow& r : rows) {
    lay.links.set(r.i, r.j, static_cast<int>(r.kind));
    const double len = jw_dist(p[r.i], p[r.j]);
    // An exact 0 is the mark by which `merge_coincident_points` recognises coincident points.
    lay.lengths.set(r.i, r.j, len < kJwTiny ? 0.0f : static_cast<float>(len));
    lay.counts.set(r.i, r.j, kJwDefaultCount);
  }
  // Truncated: node distance 1 gives 10, 2.5 gives 4 and the largest allowed, 10, gives 1.
  const int bz = static_cast<int>(kOuterArcIntervals / lay.d.node_dist);
  // The arc length of the outer half pitch per interval. RAJ2 = 0.2 m and Z = 8 give 0.0785 / 10 =
  // 0.00785 m.
  const double step = lay.d.raj2 * lay.v / bz;
  lay.counts.set(kJwYokeOuterAxis, kJwYokeOuterPitch, bz + 2);
  std::vector<JwCountRow> count_rows = jw_rows(kJwCountsShaft);
  for (const JwCountRow& r : jw_type_counts(lay.type)) count_rows.push_back(r);
  for (const JwCountRow& r : count_rows) {
    // Runs after the loop that stores the lengths. With a step of 0.00785 m, a side of 0.03 m gets
    // trunc(3.82) + 2 = 5, and a half circle of that diameter trunc(7.64) + 2 = 9. A side of
    // length 0 gets 2.
    const double len = lay.lengths.at(r.si, r.sj);
    lay.counts.set(r.i, r.j, static_cast<int>(r.factor * len / step) + 2);
  }
}

// The tables after coincident points (a connected pair of length 0) have become one; the later
// number goes.
struct JwMerged {
  JwTable<int> links;
  JwTable<float> lengths;
  JwTable<int> counts;
};

JwMerged merge_coincident_points(const JwLayout& lay) {
  // Works on copies: `add_regions` still needs the tables as they were before the merge to see
  // which corners collapsed.
  JwMerged m{lay.links, lay.lengths, lay.counts};
  // The search restarts after each merge, since links moved to the surviving point may belong to
  // pairs already passed, or have length 0 themselves when three points coincide. It ends because
  // each merge removes at least one link.
  for (bool again = true; again;) {
    again = false;
    for (int j = 2; j <= kJwPoints && !again; ++j) {
      for (int i = 1; i < j && !again; ++i) {
        if (m.links.at(i, j) == 0 || m.lengths.at(i, j) > 0.0f) continue;
        jw_merge(m.links, m.lengths, m.counts, i, j);
        again = true;
      }
    }
  }
  return m;
}

// The chains of the half pitch, in pair order. Arcs run counter-clockwise: those about the
// origin from the smaller polar angle, the half circles through the half pitch built.
void lay_chains(const JwMerged& m, JwLayout& lay) {
  const auto& p = lay.p;
  const double c = std::cos(lay.v), s = std::sin(lay.v);
  // The higher number is the outer loop, so chains come out as (1, 2), then those ending at 3, and
  // so on.
  for (int j = 2; j <= kJwPoints; ++j) {
    for (int i = 1; i < j; ++i) {
      const auto kind = static_cast<JwLink>(m.links.at(i, j));
      if (kind == JwLink::none || m.lengths.at(i, j) <= 0.0f) continue;
      TplChain ch = tpl_chain(TplChainKind::line, p[i], p[j], m.counts.at(i, j));
      if (kind == JwLink::arc_origin) {
        ch.kind = TplChainKind::arc_origin;
        // A negative cross product means that j lies clockwise from i. The outer arc is such a
        // case: point 1 is on the axis and point 2 on the pitch ray, so the arc is turned to start
        // at the ray.
        if (p[i].x * p[j].y - p[i].y * p[j].x < 0.0) std::swap(ch.a, ch.b);
      } else if (kind != JwLink::line) {
        const int centre = kind == JwLink::arc_p9    ? kJwRoundCentre
                           : kind == JwLink::arc_p12 ? kJwUpperCentre
                                                     : kJwLowerCentre;
        const TplPoint mid = p[centre];
        ch.kind = TplChainKind::arc;
        ch.centre = mid;
        ch.radius = jw_dist(mid, p[i]);
        // The middle of the counter-clockwise half circle from a lies a quarter turn on.
        const auto middle = [&mid](TplPoint a) {
          return TplPoint{mid.x - (a.y - mid.y), mid.y + (a.x - mid.x)};
        };
        // Both ends would give a valid counter-clockwise half circle, one on each side of the
        // diameter; the one whose middle lies deeper in the half pitch is kept. For a round
        // channel with its top at (0, 0.12) and foot at (0, 0.08), starting at the top passes
        // through x = -0.02 and starting at the foot through x = +0.02, so the ends are swapped.
        if (jw_inside_depth(middle(p[j]), c, s) > jw_inside_depth(middle(p[i]), c, s))
          std::swap(ch.a, ch.b);
      }
      lay.chains.push_back(ch);
    }
  }
}

// The regions. The shaft (with the arms) and the duct between the arms only where their
// corners do not collapse.
void add_regions(JwLayout& lay) {
  const auto& p = lay.p;
  // The mean of the listed corners, used as the region's reference point; the corners must be
  // chosen so that it falls inside the region meant.
  const auto centroid = [&p](std::initializer_list<int> ks) {
    TplPoint q;
    for (int k : ks) {
      q.x += p[k].x / static_cast<double>(ks.size());
      q.y += p[k].y / static_cast<double>(ks.size());
    }
    return q;
  };
  // Reads the tables from before the merge, in which a collapsed side still shows as a link of
  // length 0.
  const auto meshable = [&lay](int a, int b, int cc, int dd) {
    return chk_zero_links(lay.links.cells, lay.lengths.cells, kJwPoints, a, b, cc, dd);
  };
  if (meshable(kJwShaftCoreAxis, kJwShaftCorePitch, kJwArmFoot, kJwShaftPitch))
    lay.areas.push_back({centroid({kJwArmFoot, kJwShaftPitch, kJwShaftCoreAxis}), JwRole::shaft});
  if (meshable(kJwArmTop, kJwArmTop, kJwShaftPitch, kJwStarTopPitch))
    lay.areas.push_back({centroid({kJwArmTop, kJwStarTopPitch, kJwShaftPitch}), JwRole::duct});
  switch (lay.type) {
    case JwType::none:
      lay.areas.push_back(
          {centroid({kJwYokeOuterAxis, kJwYokeOuterPitch, kJwStarTopAxis, kJwStarTopPitch}),
           JwRole::yoke});
      break;
    case JwType::hexagon:
      lay.areas.push_back(
          {centroid({kJwYokeOuterAxis, kJwYokeOuterPitch, kJwHexTopAxis, kJwHexTopSide}),
           JwRole::yoke});
      // The foot half below the middle line; the top half follows with its own test.
      if (meshable(kJwHexMidSide, kJwHexFootAxis, kJwHexFootSide, kJwHexMidAxis))
        lay.areas.push_back(
            {centroid({kJwHexMidSide, kJwHexFootAxis, kJwHexFootSide, kJwHexMidAxis}),
             JwRole::channel});
      if (meshable(kJwHexTopAxis, kJwHexTopSide, kJwHexMidSide, kJwHexMidAxis))
        lay.areas.push_back({centroid({kJwHexTopAxis, kJwHexTopSide, kJwHexMidSide, kJwHexMidAxis}),
                             JwRole::channel});
      break;
    case JwType::round:
      lay.areas.push_back(
          {centroid({kJwRoundFoot, kJwStarTopAxis, kJwStarTopPitch}), JwRole::yoke});
      // The channel is closed only by its mirror image.
      if (meshable(kJwRoundTop, kJwRoundTop, kJwRoundCentre, kJwRoundFoot))
        lay.areas_after.push_back({p[kJwRoundCentre], JwRole::channel});
      break;
    case JwType::two_round:
      lay.areas.push_back(
          {centroid({kJwYokeOuterAxis, kJwYokeOuterPitch, kJwUpperTop}), JwRole::yoke});
      // A channel between the two limits, say 0.05 mm high, still gets its chains but no reference
      // point.
      if (lay.d.hvo2 > kJwMeshable) lay.areas.push_back({p[kJwUpperMeshPoint], JwRole::channel});
      if (lay.d.hvu2 > kJwMeshable) lay.areas.push_back({p[kJwLowerMeshPoint], JwRole::channel});
      break;
  }
}

}  // namespace
}  // namespace joch_welle_detail

// Needs Z of at least 1 and a node distance in (0, 10]. On a refusal it returns early with no
// chains or areas, so callers must look at `refusal` first.
JwLayout jw_layout(const JwDims& d) {
  using namespace joch_welle_detail;
  JwLayout lay;
  lay.d = d;
  lay.type = jw_channel_type(d);
  const double v = kJwPi / d.total;
  lay.v = v;
  // Puts the pitch boundary at the reference angle and the channel axis v beyond it. For Z = 8 and
  // angle 0 the turn is -67.5 degrees, which takes the ray from 67.5 to 0 and the axis from 90 to
  // 22.5. The value is just stored; points and chains stay in the construction frame.
  lay.turn = (d.zero_angle - 90.0) * kJwPi / 180.0 + v;
  lay.r_star = d.rij2 + d.hsw2;
  JwLevels lv = {};
  channel_levels(d, lay.type, lv);
  // Tested before any point is placed: a negative level would put its point on the far side of the
  // origin, where the checks by distance cannot tell it from a positive one.
  for (double level : lv) {
    if (level < 0.0) {
      lay.refusal = kJwGeometry;
      return lay;
    }
  }
  place_key_points(d, lv, lay);
  lay.refusal = jw_dimension_refusal(lay, lv);
  if (!lay.refusal.empty()) return lay;
  fill_tables(lay);
  // The chains need the merged tables, whereas the regions read those kept in `lay`.
  lay_chains(merge_coincident_points(lay), lay);
  add_regions(lay);
  return lay;
}

}  // namespace quelm::model
