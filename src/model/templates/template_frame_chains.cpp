/*
 * Converts the double-precision chains of a sector into calls on the chain services, which take
 * 4-byte reals. The chain's kind selects the service; its ends go over in local coordinates with
 * the angle as a separate argument, so the turn is left to the service. Only a chain of points is
 * turned here, before it is stored.
 */
#include "model/templates/template_frame_chains.h"

#include <cmath>
#include <vector>

#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_variants.h"
#include "model/templates/key_point_chains.h"

namespace quelm::model {

namespace {

constexpr double kFrameChainMinLength = 1e-6;

// Straight distance between the ends, also for arcs: an arc whose ends coincide measures 0 and is
// left out, whatever its radius.
double frame_chain_length(const TplChain& c) {
  return std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
}

}  // namespace

// Works in double and narrows only the result; (0, 1) turned by pi/2 gives (-1, 0) within
// rounding.
FloatPoint turn_point(TplPoint p, double angle) {
  const double r = std::hypot(p.x, p.y);
  const double phi = std::atan2(p.y, p.x) + angle;
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

bool lay_chain(const TplChain& c, double angle) {
  const auto rho = static_cast<float>(angle);
  const auto ax = static_cast<float>(c.a.x), ay = static_cast<float>(c.a.y);
  float bx = static_cast<float>(c.b.x), by = static_cast<float>(c.b.y);
  // A points chain is exempt because its a and b may still be the default (0, 0), which would
  // measure 0 and drop it.
  if (c.kind != TplChainKind::points && frame_chain_length(c) < kFrameChainMinLength) return true;
  switch (c.kind) {
    case TplChainKind::line:
      if (c.nodes >= 1) ndchn_line(ax, ay, bx, by, c.nodes, rho);
      return true;
    case TplChainKind::line_dist: {
      if (c.dist <= 0.0) return true;
      float d = static_cast<float>(c.dist);
      int count = 0;
      ndchn_line_n(ax, ay, bx, by, d, count, rho);
      return true;
    }
    case TplChainKind::polar: {
      int count = c.nodes;
      if (count >= 1) ndchn_line_half_first(ax, ay, bx, by, count, rho);
      return true;
    }
    case TplChainKind::half_ends:
      if (c.nodes >= 1) ndchn_line_half_ends(ax, ay, bx, by, c.nodes, rho);
      return true;
    case TplChainKind::arc_origin:
    case TplChainKind::arc:
    case TplChainKind::slot_arc: {
      if (c.nodes < 1) return true;
      // Both ends go over as radius and unturned angle, while the centre stays cartesian.
      auto r1 = static_cast<float>(std::hypot(c.a.x, c.a.y));
      auto p1 = static_cast<float>(std::atan2(c.a.y, c.a.x));
      auto r2 = static_cast<float>(std::hypot(c.b.x, c.b.y));
      auto p2 = static_cast<float>(std::atan2(c.b.y, c.b.x));
      const auto xc = static_cast<float>(c.centre.x), yc = static_cast<float>(c.centre.y);
      if (c.kind == TplChainKind::arc_origin) {
        ndchn_arc_center(r1, p1, r2, p2, c.nodes, rho);
      } else if (c.kind == TplChainKind::slot_arc) {
        ndchn_slot_arc(r1, p1, r2, p2, xc, yc, static_cast<float>(c.radius), c.nodes, rho);
      } else {
        ndchn_arc(r1, p1, r2, p2, static_cast<float>(c.centre.x), static_cast<float>(c.centre.y),
                  static_cast<float>(c.radius), c.nodes, rho);
      }
      return true;
    }
    case TplChainKind::points: {
      if (c.points.size() < 2) return true;
      std::vector<float> radius, phi;
      for (const TplPoint& p : c.points) {
        radius.push_back(static_cast<float>(std::hypot(p.x, p.y)));
        // def_nc_points gets no angle argument, so the turn is added here; the sum is not wrapped
        // and may exceed pi.
        phi.push_back(static_cast<float>(std::atan2(p.y, p.x) + angle));
      }
      int status = 0;
      def_nc_points(static_cast<int>(radius.size()), radius, phi, 2, status);
      // Only status 1 counts as failure; the other kinds report none.
      return status != 1;
    }
  }
  return true;
}

}  // namespace quelm::model
