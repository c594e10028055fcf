#include "model/templates/hole_layouts.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace {

// Which part of a hole is built: whole, or the half towards larger angles (first hole of a
// range) or towards smaller angles (last hole).
enum class HoleSide { kWhole, kRight, kLeft };

void add_chain(HolePlan& plan, const HoleLine& line, float alpha) {
  if (line.size() >= 2) plan.chains.push_back(hole_line_polar(line, alpha));
}

void add_hole(HolePlan& plan, const HoleShape& s, float alpha, HoleSide side) {
  if (s.plain_circle) {
    const CirclePart part = side == HoleSide::kWhole   ? CirclePart::kWhole
                            : side == HoleSide::kRight ? CirclePart::kRightHalf
                                                       : CirclePart::kLeftHalf;
    add_chain(plan, hole_circle(s, part), alpha);
    return;
  }
  const HoleLine right = hole_right_half(s);
  switch (side) {
    case HoleSide::kWhole:
      add_chain(plan, right, alpha);
      add_chain(plan, mirror_hole_line(right), alpha);
      add_chain(plan, hole_top_piece(s), alpha);
      add_chain(plan, hole_bottom_piece(s), alpha);
      break;
    case HoleSide::kRight:
      add_chain(plan, right, alpha);
      add_chain(plan, hole_top_half_piece(s), alpha);
      add_chain(plan, hole_bottom_half_piece(s), alpha);
      break;
    case HoleSide::kLeft:
      add_chain(plan, mirror_hole_line(right), alpha);
      add_chain(plan, mirror_hole_line(hole_top_half_piece(s)), alpha);
      add_chain(plan, mirror_hole_line(hole_bottom_half_piece(s)), alpha);
      break;
  }
}

// The connecting arcs from the hole at alpha_a to the next one at alpha_b: down at T1, up at
// T2 (position 0 down, 1 up, between both); a plain circle connects up only.
void add_connecting_arcs(HolePlan& plan, const HoleShape& s, float position, float alpha_a,
                         float alpha_b, float c) {
  const bool down = !s.plain_circle && position < 1.0f;
  const bool up = position > 0.0f;
  for (const bool at_top : {false, true}) {
    if (at_top ? !up : !down) continue;
    PolarLine arc = hole_connecting_arc(s, hole_connecting_point(s, at_top), alpha_a, alpha_b, c);
    if (arc.size() >= 2) plan.chains.push_back(std::move(arc));
  }
}

int node_count(float value) { return std::max(4, nint(value + 0.01f)); }

HoleDims dims_of(const TplPar& par) {
  return hole_dims_mm(par[0], par[1], par[2], par[3], par[4], par[5]);
}

// The window starts half a hole before the first centre line.
float window_start(float alpha0, const HoleDims& d) {
  return alpha0 - std::atan2(0.5f * (d.r1 + d.r2), d.rc);
}

}  // namespace

HolePlan hole_multi_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  HolePlan plan;
  const float rc = par[0] * 0.001f;
  const int nodes = node_count(par[6]);
  const int holes = std::max(1, nint(par[9] + 0.01f));
  plan.copies = holes;
  const int total = std::max(1, ipar[0]);
  // Sections beyond the full circle would lie on those built already.
  const int gen = std::min(ipar[1], total);
  const bool halves = gen > 1 || holes >= 2;
  const bool first_half = halves && par[11] > 1e-6f;
  const bool last_half = halves && par[12] > 1e-6f;
  const float alpha0 = deg_to_rad_f(gpar[2]);
  if (rc < 1e-6f || gen <= 0) return plan;
  plan.record = true;

  const HoleDims d = dims_of(par);
  if (hole_degenerate(d)) return plan;
  // Half the angle between neighbouring holes; a hole distance beyond the diameter of the
  // circle puts them half a turn apart.
  const float delta = std::asin(std::clamp(0.5f * par[10] * 0.001f / rc, -1.0f, 1.0f));
  const HoleShape s = hole_shape(d, nodes, par[13], HoleCounting::kSection);
  plan.window = {total, gen + 1, window_start(alpha0, d), 0.8f * (rc - d.r1), rc + d.d + d.r2};
  plan.build = true;

  const bool connect = par[7] > 0.0f;
  const float pitch = kTwoPi / static_cast<float>(total);
  float previous = 0.0f;
  for (int sec = 1; sec <= gen; ++sec) {
    for (int k = 1; k <= holes; ++k) {
      const float alpha = alpha0 + static_cast<float>(sec - 1) * pitch +
                          static_cast<float>(k - 1) * 2.0f * delta;
      HoleSide side = HoleSide::kWhole;
      if (sec == 1 && k == 1 && first_half) side = HoleSide::kRight;
      if (sec == gen && k == holes && last_half) side = HoleSide::kLeft;
      add_hole(plan, s, alpha, side);
      if (connect && (sec > 1 || k > 1))
        add_connecting_arcs(plan, s, par[8], previous, alpha, k > 1 ? 1.5f : 1.2f);
      previous = alpha;
    }
  }
  return plan;
}

HolePlan hole_teeth_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  HolePlan plan;
  const HoleDims d = dims_of(par);
  if (ipar[0] < 2 || hole_degenerate(d)) return plan;
  plan.record = true;

  const int total = ipar[0];
  const int gen = std::clamp(ipar[1], 0, total);
  const float alpha0 = deg_to_rad_f(gpar[2]);
  const HoleShape s = hole_shape(d, node_count(par[6]), par[7], HoleCounting::kHalves);
  plan.window = {total, gen, alpha0, 0.7f * d.rc, d.rc + d.d + d.r2};
  plan.build = true;

  // Each pitch carries the right half of the hole on its first centre line and the left half
  // of the hole on the next one.
  const float pitch = kTwoPi / static_cast<float>(total);
  const HoleLine lower = hole_lower_quarter(s), upper = hole_upper_quarter(s);
  const HoleLine lower_m = mirror_hole_line(lower), upper_m = mirror_hole_line(upper);
  for (int k = 1; k <= gen; ++k) {
    const float alpha = alpha0 + static_cast<float>(k - 1) * pitch;
    add_chain(plan, lower, alpha);
    add_chain(plan, lower_m, alpha + pitch);
    add_chain(plan, upper, alpha);
    add_chain(plan, upper_m, alpha + pitch);
  }
  return plan;
}

namespace {

std::string mm_text(float r) { return number_text(std::round(1e4 * r) / 10.0); }
std::string degr_text(float a) { return number_text(std::round(1e3 * a * 180.0 / kPiDouble) / 1e3); }

// The holes' reach beyond the part's radii, by the parameters that make it.
std::string beyond_part_radii(const HoleDims& d, float r_min, float r_max) {
  if (const float top = d.rc + d.d + d.r2; top > r_max)
    return " m.hole_circle + m.hole_r_dist + m.hole_rad2 = " + mm_text(top) +
           " mm > part radius " + mm_text(r_max) + " mm ";
  if (const float bottom = d.rc - d.r1; bottom < r_min)
    return " m.hole_circle - m.hole_rad1 = " + mm_text(bottom) + " mm < part radius " +
           mm_text(r_min) + " mm ";
  return {};
}

}  // namespace

std::string hole_teeth_refusal(const TplPar& par, bool has_part, float r_min, float r_max) {
  const HoleDims d = dims_of(par);
  if (!has_part) return " No tooth found: the model has no slotted part for the holes ";
  if (d.rc + d.d < r_min || d.rc > r_max)
    return " No tooth found: m.hole_circle = " + mm_text(d.rc) + " mm, the part from r " +
           mm_text(r_min) + " to " + mm_text(r_max) + " mm ";
  return beyond_part_radii(d, r_min, r_max);
}

HoleFit hole_part_fit(const TplPar& par, float first, float last, const HolePart& part,
                      bool halves) {
  HoleFit fit;
  const HoleDims d = dims_of(par);
  // Holes laid into an empty model are the first chains of a part drawn round them.
  if (!part.any) return fit;
  if (d.rc + d.d < part.r_min || d.rc > part.r_max) {
    fit.refusal = " Holes outside the part: m.hole_circle = " + mm_text(d.rc) +
                  " mm, the part from r " + mm_text(part.r_min) + " to " + mm_text(part.r_max) +
                  " mm ";
    return fit;
  }
  fit.refusal = beyond_part_radii(d, part.r_min, part.r_max);
  if (!fit.refusal.empty() || !part.sector) return fit;
  // The angle a whole hole takes on each side of its centre line.
  const float w = std::max(std::atan2(d.r1 + 0.5f * d.b1, d.rc),
                           std::atan2(d.r2 + 0.5f * d.b2, d.rc + d.d));
  constexpr float kOnEdge = 1e-3f;  // rad: a centre line this near an edge lies on it
  const auto turn = [](float a) {  // the angle from -pi to pi
    return std::remainder(a, 2.0f * static_cast<float>(kPiDouble));
  };
  // Only a hole across an edge: one inside the part, or away from it, keeps to its place.
  const float into_first = turn(first - part.from), into_last = turn(part.to - last);
  if (std::fabs(into_first) < w) {
    if (std::fabs(into_first) > kOnEdge || !halves) {
      fit.refusal = " m.zeroangl = " + degr_text(first) +
                    " degr: the first hole crosses the part's edge at " + degr_text(part.from) +
                    " degr ";
      return fit;
    }
    fit.first_half = true;
  }
  if (std::fabs(into_last) < w) {
    if (std::fabs(into_last) > kOnEdge || !halves) {
      fit.refusal = " The last hole at " + degr_text(last) +
                    " degr crosses the part's edge at " + degr_text(part.to) +
                    " degr (m.zeroangl, the holes generated) ";
      return fit;
    }
    fit.last_half = true;
  }
  return fit;
}

HolePlan hole_general_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  HolePlan plan;
  const int total = ipar[0];
  const int gen = std::clamp(ipar[1], 0, std::max(total, 0));
  const bool first_half = gen >= 2 && par[9] > 1e-6f;
  const bool last_half = gen >= 2 && par[10] > 1e-6f;
  const HoleDims d = dims_of(par);
  if (total <= 0 || hole_degenerate(d)) return plan;
  plan.record = true;

  const float alpha0 = deg_to_rad_f(gpar[2]);
  const HoleShape s = hole_shape(d, node_count(par[6]), par[11], HoleCounting::kSingle);
  if (!s.plain_circle) plan.t1_radius = std::hypot(s.t1.x, s.t1.y);
  plan.window = {total, gen, window_start(alpha0, d), d.rc - d.r1, d.rc + d.d + d.r2};
  plan.build = true;

  const bool connect = par[7] > 0.0f;
  const float pitch = kTwoPi / static_cast<float>(total);
  for (int k = 1; k <= gen; ++k) {
    const float alpha = alpha0 + static_cast<float>(k - 1) * pitch;
    HoleSide side = HoleSide::kWhole;
    if (k == 1 && first_half) side = HoleSide::kRight;
    if (k == gen && last_half) side = HoleSide::kLeft;
    add_hole(plan, s, alpha, side);
    if (connect && k > 1) add_connecting_arcs(plan, s, par[8], alpha - pitch, alpha, 1.5f);
  }
  return plan;
}

}  // namespace quelm::model
