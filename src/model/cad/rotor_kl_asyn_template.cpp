#include "model/cad/rotor_kl_asyn_template.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/rotor_kl_slot_tables.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_ellipse_quarter.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/construction_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace rotor_kl_asyn_detail {
namespace {

// Colours of the regions.
constexpr int kToothColour = 4;
constexpr int kWedgeColour = 11;
constexpr int kBarColour = 12;
constexpr int kAirColour = 7;
constexpr float kIronMu = 1000.0f;

struct Run {
  std::string& message;
  int message_length;
  int& ierr;
  // A failed mesh, mirror or copy puts the model back as it was at the call; a refused slot
  // leaves its chains for the designer to see.
  bool restore = false;

  void fail(std::string_view text) {
    write_mess(first_chars(text, 60));
    message = blank_pad(text, static_cast<std::size_t>(std::max(message_length, 0)));
    ierr = 1;
  }
  void fail_restoring(std::string_view text) {
    fail(text);
    restore = true;
  }
};

struct Placed {
  float x = 0.0f, y = 0.0f;
};

// A slot-frame point placed at the radius sqrt(rho^2 + w^2) and the angle alpha0 + f -
// atan2(w, rho): (rho, -w) turned by alpha0 + f.
Placed place(const KlPoint& p, double turn) {
  const double r = std::hypot(p.rho, p.w);
  const double phi = turn - std::atan2(p.w, p.rho);
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

Placed turned(Placed p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

struct Region {
  const char* name;
  std::array<int, 4> corners;
  int kind;  // 0 none, 1 tooth iron, 2 wedge, 3 bar, 4 air layer
  int kappa;  // par index (1-based) of the conductivity
};

constexpr Region kRegions[] = {
    {"slot opening", {1, 2, 4, 5}, 0, 0},       {"tooth", {2, 3, 24, 24}, 1, 0},
    {"wedge", {4, 7, 8, 8}, 2, 21},             {"upper bar", {7, 8, 9, 10}, 3, 22},
    {"upper bar", {9, 10, 11, 12}, 3, 22},      {"middle bar", {11, 12, 14, 15}, 3, 23},
    {"first transition", {14, 15, 16, 17}, 3, 24}, {"lower bar", {16, 17, 19, 19}, 3, 25},
    {"bar bottom", {19, 20, 22, 22}, 3, 26},    {"outer air-gap layer", {31, 32, 33, 34}, 4, 0},
    {"inner air-gap layer", {1, 3, 33, 34}, 4, 0},
};

// The slot checks in their order: the last failing one gives the text.
std::string slot_refusal(const KlDims& d, const KlTables& t) {
  const auto beyond = [&](int i) {
    return kl_slot_angle(t.p.at(static_cast<std::size_t>(i))) >= d.f;
  };
  const auto outside = [&](int i) {
    const KlPoint& p = t.p.at(static_cast<std::size_t>(i));
    return std::hypot(p.rho, p.w) > d.ra;
  };
  std::string text;
  if (beyond(2) || beyond(5)) text = "BS2 oversized!";
  if (beyond(6)) text = "B12 oversized!";
  if (beyond(8)) text = "B22 oversized!";
  if (beyond(10) || beyond(12) || beyond(15)) text = "B42 oversized!";
  if (beyond(17)) text = "B52 oversized!";
  if (beyond(18)) text = "BSTR52 oversized!";
  if (beyond(20)) text = "B62 oversized!";
  if (beyond(21)) text = "BSTR62 oversized!";
  if (outside(5)) text = "BS2 and/or HS2 oversized!";
  if (outside(6)) text = "B12 and/or HS2 oversized!";
  if (outside(8)) text = "B22 and/or H22 oversized!";
  return text;
}

// One chain of a merged link from P_i' to P_j'.
void lay_link(int i, int j, const KlLinkEntry& e, const KlTables& t,
              const std::array<Placed, kKlPoints + 1>& pl, double turn) {
  const Placed a = pl.at(static_cast<std::size_t>(i)), b = pl.at(static_cast<std::size_t>(j));
  // A quarter whose ends share a coordinate of the slot frame has a zero semi-axis: a straight
  // chain. (Tested in the slot frame, not on the placed ends, so that the reference angle turns
  // the slot without changing its shape.)
  const KlPoint& si = t.p.at(static_cast<std::size_t>(i));
  const KlPoint& sj = t.p.at(static_cast<std::size_t>(j));
  const bool straight_ellipse =
      e.kind == KlLink::ellipse &&
      (std::fabs(si.rho - sj.rho) < 1e-5 || std::fabs(si.w - sj.w) < 1e-5);
  if (e.kind == KlLink::line || straight_ellipse) {
    float x2 = b.x, y2 = b.y;
    ndchn_line(a.x, a.y, x2, y2, e.nodes, 0.0f);
  } else if (e.kind == KlLink::arc) {
    // About the origin from P_j' to P_i', counter-clockwise.
    float r1 = std::hypot(b.x, b.y), phi1 = std::atan2(b.y, b.x);
    float r2 = std::hypot(a.x, a.y), phi2 = std::atan2(a.y, a.x);
    if (phi2 < phi1) phi2 += kTwoPi;
    ndchn_arc_center(r1, phi1, r2, phi2, e.nodes, 0.0f);
  } else if (e.kind == KlLink::ellipse) {
    // Built in the slot frame (rho, -w) from P_j to P_i and placed like every other point.
    const KlEllipse& el = e.ellipse;
    const KlPoint& pi = t.p.at(static_cast<std::size_t>(i));
    const KlPoint& pj = t.p.at(static_cast<std::size_t>(j));
    const double a_axis = el.lateral_sampled ? el.lateral : el.radial;
    const double b_axis = el.lateral_sampled ? el.radial : el.lateral;
    ndchn_ellipse_quarter(static_cast<float>(el.centre.rho), static_cast<float>(-el.centre.w),
                          static_cast<float>(a_axis), static_cast<float>(b_axis),
                          static_cast<float>(pj.rho), static_cast<float>(-pj.w),
                          static_cast<float>(pi.rho), static_cast<float>(-pi.w),
                          static_cast<float>(turn), el.lateral_sampled ? kHalfPi : 0.0f,
                          e.nodes);
  }
}

void run_kl(TplPar& par, TplGpar& gpar, TplIpar& ipar, Run& run) {
  const KlDims d = kl_dims(par, ipar[0]);
  if (control().coord_system != kCoordPolar) switch_coord_system(kCoordPolar);
  if (ipar[0] == 0) return run.fail(kKlNoTeeth);
  if (gpar[2] > 360.0f) return run.fail(kKlAngleAbove360);
  if (d.nd == 0.0) return run.fail(kKlNodeDistZero);
  if (d.nb < 1) return run.fail(kKlNodeDistLarge);
  if (d.ri >= d.ra)
    return run.fail("m.inside_diam = " + number_text(2000.0 * d.ri) + " mm not below m.outside_diam = " +
                    number_text(2000.0 * d.ra) + " mm");
  const int slots = std::abs(ipar[0]);
  const int generated = std::clamp(std::abs(ipar[1]), 1, slots);
  const double alpha0 = static_cast<double>(gpar[2]) * kPiD / 180.0;
  const double turn = alpha0 + d.f;

  redraw_pictures();
  if (get_numnc() >= 1) draw_model();
  set_window_extent(0.0f, 0.0f, static_cast<float>(d.ra * std::cos(d.f)),
                    static_cast<float>(d.ra * std::sin(d.f)), 1);
  for (std::size_t k = 1; k <= 7; ++k)
    if (d.r[k] < 0.0) return run.fail(kKlGeometry);

  const KlTables t = kl_tables(d);
  std::array<Placed, kKlPoints + 1> pl{};
  for (int i = 1; i <= kKlPoints; ++i)
    pl.at(static_cast<std::size_t>(i)) = place(t.p.at(static_cast<std::size_t>(i)), turn);

  for (int i = 1; i < kKlPoints; ++i) {
    for (int j = i + 1; j <= kKlPoints; ++j) {
      const KlLinkEntry& e = t.merged.at(i, j);
      if (e.kind != KlLink::none && e.length > 0.0) lay_link(i, j, e, t, pl, turn);
    }
  }

  const std::string refused = slot_refusal(d, t);
  if (!refused.empty()) return run.fail(refused);

  // The regions that the region test passes, on the tables before the merge.
  std::vector<int> kinds(static_cast<std::size_t>(kKlPoints * kKlPoints));
  std::vector<float> lengths(kinds.size());
  for (std::size_t c = 0; c < kinds.size(); ++c) {
    kinds[c] = static_cast<int>(t.links.cells.at(c).kind);
    lengths[c] = static_cast<float>(t.links.cells.at(c).length);
  }
  const int key = ipar[2];
  const float rlength = par[27] != 0.0f ? par[27] : 1.0f;
  const bool nodes = control().ndchn_with_nodes != 0;
  for (std::size_t k = 0; k < std::size(kRegions) && nodes; ++k) {
    const Region& g = kRegions[k];
    const auto& c = g.corners;
    if (!chk_zero_links(kinds, lengths, kKlPoints, c[0], c[1], c[2], c[3])) continue;
    float x = 0.0f, y = 0.0f;
    if (k >= 9) {
      const double r = d.ra + (k == 9 ? 0.6 : 0.2) * d.g, phi = alpha0 + d.f / 2.0;
      x = static_cast<float>(r * std::cos(phi));
      y = static_cast<float>(r * std::sin(phi));
    } else {
      // The centroid of the distinct corners.
      std::vector<int> distinct(c.begin(), c.end());
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      double sx = 0.0, sy = 0.0;
      for (int i : distinct) {
        sx += pl.at(static_cast<std::size_t>(i)).x;
        sy += pl.at(static_cast<std::size_t>(i)).y;
      }
      x = static_cast<float>(sx / static_cast<double>(distinct.size()));
      y = static_cast<float>(sy / static_cast<double>(distinct.size()));
    }
    int status = 0;
    status = mesh_se_at_point(x, y).code;
    if (status != 0) return run.fail_restoring(std::string("Mesh of the ") + g.name + " failed!");
    switch (g.kind) {
      case 1:
        def_mat_fm_full(x, y, kToothColour, key, kIronMu);
        lua_def_mat_fm(x, y, kToothColour, key, kIronMu, rlength);
        break;
      case 2:
        set_se_mat_at(x, y, kWedgeColour, 0, par[26], par[static_cast<std::size_t>(g.kappa - 1)]);
        break;
      case 3:
        set_se_mat_at(x, y, kBarColour, 0, 1.0f, par[static_cast<std::size_t>(g.kappa - 1)]);
        break;
      case 4:
        def_mat_fm_full(x, y, kAirColour, 0, 1.0f);
        break;
      default:
        break;
    }
  }

  // The full slot pitch and its copies.
  Placed m1 = pl[31], m2 = pl[23];
  int status = 0;
  mirror_ndchn(m1.x, m1.y, m2.x, m2.y, status);
  if (status != 0) return run.fail_restoring(kKlMirrorFailed);
  const double pitch = 2.0 * d.f;
  std::array<Placed, 4> k{pl[24], pl[32], turned(pl[32], pitch), turned(pl[24], pitch)};
  if (generated > 1) {
    std::array<Placed, 4> c = k;
    rotate_copy_ndchn(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y,
                      generated - 1, status);
    if (status != 0) return run.fail_restoring(kKlCopyFailed);
  }

  // The corners for the join: the air-gap corners P32' at both ends of the generated sector,
  // the inner corners P24', the one at the end moved onto the chains there.
  std::array<float, 4> cx{}, cy{};
  for (std::size_t i = 0; i < 4; ++i) {
    cx[i] = k[i].x;
    cy[i] = k[i].y;
  }
  save_airgap_corners(cx, cy, static_cast<float>(pitch), static_cast<float>(d.ri),
                      static_cast<float>(d.ra + d.g), generated);
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  float ex = ag.far_x(2), ey = ag.far_y(2);
  int hit = 0, node = 0, chain = 0;
  find_ndchn_point(ex, ey, hit, 1, node, chain);
  ag.set_far(2, ex, ey);
  ag.rotor_inner.set(1, ex, ey);
  for (int i : {2, 3}) draw_symbol(ag.far_x(i), ag.far_y(i), 1, 3);
}

}  // namespace
}  // namespace rotor_kl_asyn_detail

void nodechain_rotor_kl_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                             std::string& message, int message_length) {
  ierr = 0;
  message = blank_pad("", static_cast<std::size_t>(std::max(message_length, 0)));
  rotor_kl_asyn_detail::Run run{message, message_length, ierr};
  int restore = 0;
  const ChainRoomWatch room;
  run_restoring_on_error(
      [&] {
        rotor_kl_asyn_detail::run_kl(par, gpar, ipar, run);
        restore = run.restore ? 1 : 0;
      },
      restore);
  // Chains the node or node-chain table had no room for: the model has been put back, the
  // rotor is not built, and the refusal, not the mesh that failed after it, is the message.
  if (room.hit()) {
    ierr = 1;
    message = blank_pad(room.reached_text(), static_cast<std::size_t>(std::max(message_length, 0)));
  }
}

void nodechain_rotor_kl_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  std::string message;
  nodechain_rotor_kl_asyn(par, gpar, ipar, ierr, message, 80);
}

}  // namespace quelm::model
