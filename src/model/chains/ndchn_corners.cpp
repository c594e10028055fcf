#include "model/chains/ndchn_corners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"

namespace quelm::model {
namespace {

// One node of a loop with its neighbours' keys, position, polar coordinates and turn in degrees.
struct LoopNode {
  std::int32_t key = 0, prev = 0, next = 0;
  int pos = 0;  // 0-based position in the loop
  float x = 0, y = 0, r = 0, phi = 0;
  float turn = 0;
};

std::vector<LoopNode> loop_nodes(const std::vector<std::int32_t>& loop, int n) {
  std::vector<LoopNode> out;
  n = std::min(n, static_cast<int>(loop.size()));
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    LoopNode& d = out[static_cast<std::size_t>(j)];
    d.key = loop[static_cast<std::size_t>(j)];
    d.pos = j;
    d.prev = loop[static_cast<std::size_t>((j + n - 1) % n)];
    d.next = loop[static_cast<std::size_t>((j + 1) % n)];
    node_xy(d.key, d.x, d.y);
    cart_to_pol(d.x, d.y, d.r, d.phi);
  }
  for (LoopNode& d : out) {
    const LoopNode& p = out[static_cast<std::size_t>((d.pos + n - 1) % n)];
    const LoopNode& q = out[static_cast<std::size_t>((d.pos + 1) % n)];
    const float theta = angle_two_vectors(p.x, p.y, d.x, d.y, q.x, q.y);
    d.turn = std::fabs(kTwoPi - theta) * kRadToDegPiF;
  }
  return out;
}

// Angles just below 0 belong to the end of the first turn.
float turned_up(float phi, float below) { return phi < below ? phi + kTwoPi : phi; }

// A corner list in loop order; a key is listed once (a node met again in a later scan step
// would give a side of zero length). Recording beyond `cap` entries sets `overflow`.
struct CornerList {
  std::vector<const LoopNode*> items;
  int cap = 0;
  bool overflow = false;
  const std::vector<LoopNode>* nodes = nullptr;

  int add(const LoopNode& d) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->key == d.key) return static_cast<int>(i);
    if (static_cast<int>(items.size()) >= cap) {
      overflow = true;
      return -1;
    }
    items.push_back(&d);
    return static_cast<int>(items.size()) - 1;
  }
  const LoopNode& at(int pos) const {
    const int n = static_cast<int>(nodes->size());
    return (*nodes)[static_cast<std::size_t>(((pos % n) + n) % n)];
  }
  int add_prev(const LoopNode& d) { return add(at(d.pos - 1)); }
  int add_next(const LoopNode& d) { return add(at(d.pos + 1)); }
  int count() const { return overflow ? cap + 1 : static_cast<int>(items.size()); }
  void reset() {
    items.clear();
    overflow = false;
  }
};

}  // namespace

void find_outer_corners(std::vector<std::int32_t>& corners, int& count) {
  corners.assign(std::max<std::size_t>(corners.size(), 4), 0);
  count = 0;
  float out_x, out_y;
  point_beyond_model(0.3, out_x, out_y);
  int start = 0;
  std::vector<std::int32_t> loop;
  if (find_ndchn_nearest_pt(out_x, out_y, start, loop) != kLoopFound) return;
  const std::vector<LoopNode> nodes = loop_nodes(loop, static_cast<int>(loop.size()));
  if (nodes.size() < 3) return;

  CornerList list{{}, kOuterCornersMax, false, &nodes};
  // Pass 1: the sharp turns; the smallest radius and the largest angle of the loop.
  float rmin = 1e20f, phimax = -1e20f;
  for (const LoopNode& d : nodes) {
    rmin = std::min(rmin, d.r);
    phimax = std::max(phimax, turned_up(d.phi, -0.02f));
    if (d.turn < 165.0f) list.add(d);
  }
  int c = list.count();
  if (c == 0 || c > 4) return;
  if (c < 4 && rmin < 0.002f) {
    // The boundary runs through the machine centre: the turn there is replaced by the two
    // nodes beside it.
    list.reset();
    for (const LoopNode& d : nodes) {
      if (d.turn >= 170.0f) continue;
      if (d.r > 0.002f) {
        list.add(d);
      } else {
        list.add_prev(d);
        list.add_next(d);
      }
    }
    c = list.count();
  }
  if (c == 1 || c == 2) {
    // Too few sharp turns: the ends of a straight stretch on the smallest radius count too.
    const float rmin1 = 1.001f * rmin;
    list.reset();
    for (const LoopNode& d : nodes) {
      if (d.turn < 170.0f && d.r > 1e-6f) list.add(d);
      if (d.turn > 160.0f && d.r <= rmin1) {
        if (rmin1 < 1e-7f) {
          list.add_prev(d);
          list.add_next(d);
        }
        if (rmin1 > 0.0f) {
          list.add(d);
          list.add_next(d);
        }
      }
    }
    c = list.count();
  }
  if (c == 0 || c > 4) return;

  // The first corner: the outer corner at the largest angle (polar) or the upper left one.
  int first = 0;
  const bool polar = control().coord_system == kCoordPolar;
  if (polar) {
    float best = 0.0f;
    for (int k = 0; k < c; ++k) {
      const LoopNode& d = *list.items[static_cast<std::size_t>(k)];
      const float s = turned_up(d.phi, -0.02f) * d.r;
      if (s >= best) {
        first = k;
        best = std::fabs(s);
      }
    }
  } else {
    float bx = 1e10f, by = -1e10f;
    for (int k = 0; k < c; ++k) {
      const LoopNode& d = *list.items[static_cast<std::size_t>(k)];
      if (d.x <= bx && d.y >= by) {
        first = k;
        bx = d.x;
        by = d.y;
      }
    }
  }
  if (polar && phimax > kPi) {
    // Beyond half a turn the largest angle may sit at the end of a side rather than at its
    // start: when the loop leaves the first corner at another angle, the next corner starts.
    const LoopNode& d = *list.items[static_cast<std::size_t>(first)];
    const LoopNode& after = list.at(d.pos + 1);
    const auto tenth_deg = [](float phi) { return nint(turned_up(phi, -0.01f) * 1800.0f / kPi); };
    if (tenth_deg(after.phi) != tenth_deg(d.phi)) first = (first + 1) % 4;
  }
  for (int i = 0; i < 4; ++i) {
    const int k = (first + i) % 4;
    corners[static_cast<std::size_t>(i)] = k < c ? list.items[static_cast<std::size_t>(k)]->key : 0;
  }
  count = c;
}

void find_region_corners(const std::vector<std::int32_t>& loop, int n,
                         std::vector<std::int32_t>& corners, int& mode, float& rmax, float& rmin,
                         std::string& msg, int& status, int len) {
  corners.assign(std::max<std::size_t>(corners.size(), 4), 0);
  status = kRegionCornersOk;
  rmax = 0.0f;
  rmin = 1e20f;
  if (len > 0) msg = "NODECHAINS FOUND";
  const int system = control().coord_system;
  if (system == kCoordRz) {
    status = kRegionCornersFailed;
    return;
  }
  const bool polar = system == kCoordPolar;
  const std::vector<LoopNode> nodes = loop_nodes(loop, n);

  // Extents: radii, the angular range of the inner and of the outer half, x and y.
  float xmin = 1e20f, xmax = -1e20f, ymin = 1e20f, ymax = -1e20f;
  for (const LoopNode& d : nodes) {
    rmax = std::max(rmax, d.r);
    rmin = std::min(rmin, d.r);
    xmin = std::min(xmin, d.x);
    xmax = std::max(xmax, d.x);
    ymin = std::min(ymin, d.y);
    ymax = std::max(ymax, d.y);
  }
  const float rmin0 = rmin;
  const float rmid = 0.5f * (rmax + rmin);
  float in_lo = 1e20f, in_hi = -1e20f, out_lo = 1e20f, out_hi = -1e20f;
  for (const LoopNode& d : nodes) {
    if (d.r < rmid) {
      in_lo = std::min(in_lo, d.phi);
      in_hi = std::max(in_hi, d.phi);
    } else if (d.r > rmid) {
      out_lo = std::min(out_lo, d.phi);
      out_hi = std::max(out_hi, d.phi);
    }
  }
  in_hi -= 1e-6f;
  out_hi -= 1e-6f;
  if (std::fabs(in_lo) < 1e-4f) in_lo = 1e-6f;
  if (std::fabs(out_lo) < 1e-4f) out_lo = 1e-6f;

  // First scan: the chains meet at less than 110 degrees, turning either way.
  CornerList list{{}, kRegionCornersMax, false, &nodes};
  for (const LoopNode& d : nodes) {
    const float folded = d.turn > 200.0f ? 360.0f - d.turn : d.turn;
    if (folded < 110.0f) list.add(d);
  }
  int c = list.count();
  bool flagged = c > 0;
  int start = 0;
  bool scanned = true;
  if (c > 4) {
    scanned = false;
    if (polar) {
      // A slotted contour: only the sharp turns at the angular ends of either half.
      list.reset();
      for (const LoopNode& d : nodes) {
        if (d.turn >= 110.0f && d.turn <= 330.0f) continue;
        const bool inner = d.r<rmid, outer = d.r> rmid;
        if ((inner && d.phi <= in_lo) || (outer && d.phi <= out_lo) || (outer && d.phi >= out_hi) ||
            (inner && d.phi >= in_hi)) {
          list.add(d);
          draw_symbol(d.x, d.y, 1, 3);
        }
      }
      c = list.count();
      flagged = flagged || c > 0;
      scanned = true;
    }
  }
  if (scanned && c == 4) {
    if (polar) {
      rmin = rmin < 1e-10f ? 0.001f * rmax : 0.98f * rmin;
      bool found = false;
      for (int k = 0; k < 4; ++k) {
        const LoopNode& d = *list.items[static_cast<std::size_t>(k)];
        const float phi = std::fabs(d.phi) < 1e-4f ? 0.0f : d.phi;
        if (phi <= in_lo + 0.001f && d.r < rmid && d.r >= rmin) {
          if (!found) start = k;
          found = true;
          draw_symbol(d.x, d.y, 1, 3);
        }
      }
    } else {
      // The corner on the air-gap side below the middle height: largest x for the inner
      // part, smallest x for the outer part.
      const auto tol = static_cast<float>(1e-4 * model_length_scale());
      const float ymid = 0.5f * (ymax + ymin);
      bool found = false;
      for (int k = 0; k < 4; ++k) {
        const LoopNode& d = *list.items[static_cast<std::size_t>(k)];
        const bool at_max = d.x >= xmax - tol, at_min = d.x <= xmin + tol;
        if (at_max || at_min) draw_symbol(d.x, d.y, 1, 3);
        const bool side = (mode == 1 && at_max) || (mode == 2 && at_min);
        if (!found && side && d.y < ymid) {
          start = k;
          found = true;
        }
      }
    }
  } else if (scanned && c >= 1 && c <= 3) {
    // Too few sharp turns: the node first met on the smallest radius adds the ends of the
    // stretch there (its neighbours when the loop runs through the centre).
    rmin = 1.001f * rmin;
    list.reset();
    bool met = false;
    for (const LoopNode& d : nodes) {
      if (!met && d.r <= rmin) {
        met = true;
        int second = -1;
        if (rmin0 < 1e-7f) {
          list.add_prev(d);
          second = list.add_next(d);
        } else if (d.turn > 160.0f && rmin > 0.0f) {
          list.add(d);
          second = list.add_next(d);
        } else if (d.turn < 160.0f) {
          list.add_prev(d);
          second = list.add_next(d);
        }
        if (second >= 0) start = second;
      }
      if (d.turn < 110.0f && d.r > 1e-6f) list.add(d);
    }
    c = list.count();
    flagged = flagged || c > 0;
  }

  // A loop without a corner bounds a full ring. The machine data say whether the model holds
  // every pole (whatever built the parts: a magnet template, a winding template or the magnet
  // scan of a model built by hand); without them a full ring cannot be told from a sector.
  const MachineParam& mp = *state().base.machine;
  const bool all_poles = mp.num_pol_pair > 0 && mp.npols_gen == 2 * mp.num_pol_pair;
  if (!flagged && !nodes.empty()) {
    if (all_poles) {
      status = kRegionCornersFullModel;
      return;
    }
    status = kRegionCornersFailed;
    msg = kTextFullRingPoles;
    mode = 0;
    return;
  }
  if (!scanned || c < 2 || c > 4) {
    status = kRegionCornersFailed;
    msg = kTextMoreThanFourCorners;
    mode = 0;
    return;
  }
  for (int i = 0; i < c; ++i)
    corners[static_cast<std::size_t>(i)] =
        list.items[static_cast<std::size_t>((start + i) % c)]->key;
}

}  // namespace quelm::model
