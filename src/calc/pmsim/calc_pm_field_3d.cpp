/*
 * Computes the flux density of permanent magnets of finite axial length at a point in space, from
 * the elements of the plane mesh. The magnetised elements are reduced to their straight edges, and
 * each edge stands for a charged sheet that reaches from -h to h along the axis. The closed-form
 * fields of the sheets are added up, and inside a magnet the magnetisation of the element there is
 * added as well. Collecting the sheets reads the model database, whereas evaluating a point reuses
 * them. Coordinates and lengths are in one unit, with the half length given in metres.
 */
#include "calc/pmsim/calc_pm_field_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"

namespace quelm::calc {

namespace calc_pm_field_3d_detail {
namespace {

constexpr double kMagnetised = 1.0e-6;  // T: below this in both components, no magnet
constexpr double kFourPi = 4.0 * kPiDouble;
constexpr double kSingular = 1.0e-60;   // a logarithm argument taken for zero

// z + sqrt(z^2 + a2) without the cancellation of a large negative z.
double plus_root(double z, double a2) {
  const double r = std::sqrt(z * z + a2);
  // Since (r - z)(r + z) equals `a2`, the quotient replaces a difference of nearly equal numbers.
  // For z = -1000 and `a2` = 1 it is 1 / 2000 = 0.0005.
  if (z >= 0.0) return z + r;
  const double d = r - z;
  return d > 0.0 ? a2 / d : 0.0;
}

// The corners of an element type in node-list positions (from 0); 0 corners for a type
// without edges here.
int corner_positions(int type, std::array<int, 4>& at) {
  switch (type) {
    case 1: at = {0, 1, 2, 0}; return 3;
    // Types 3 and 4 have their corners at every second position, so the nodes between them are
    // passed over and an edge is taken as straight.
    case 2: at = {0, 1, 2, 3}; return 4;
    case 3: at = {0, 2, 4, 0}; return 3;
    case 4: at = {0, 2, 4, 6}; return 4;
    default: return 0;
  }
}

struct MagnetElement {
  int key = 0;
  int type = 0;
  double mx = 0.0, my = 0.0;
};

}  // namespace
}  // namespace calc_pm_field_3d_detail

double magnet_half_length(double length_mm) {
  const double half = 0.5 * length_mm / 1000.0;
  // A length of practically zero selects a half length of 1000 m, which acts like an endless
  // magnet. A length of 50 mm gives 0.025.
  return half <= 1.0e-6 ? 1000.0 : half;
}

MagnetSheets collect_magnet_sheets() {
  using namespace calc_pm_field_3d_detail;  // NOLINT(google-build-using-namespace)
  MagnetSheets out;
  std::vector<MagnetElement> magnets;
  const int numel = model::get_numel();
  for (int i = 0; i < numel; ++i) {
    int key = 0, type = 0, se = 0;
    float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    model::read_ele(i == 0 ? 0 : 1, key, type, se, nu1, nu2, m1, m2);
    if (key <= 0) break;
    if (std::fabs(m1) <= kMagnetised && std::fabs(m2) <= kMagnetised) continue;
    magnets.push_back({key, type, m1, m2});
    // The largest magnetisation found becomes the limit that `magnet_field_3d` applies to its
    // result.
    out.bound = std::max(out.bound, std::hypot(static_cast<double>(m1), static_cast<double>(m2)));
  }
  for (const MagnetElement& m : magnets) {
    std::array<int, 4> at{};
    const int corners = corner_positions(m.type, at);
    model::EleNodes nodes{};
    int key = m.key;
    const int count = model::read_ele_nd(2, key, nodes);
    std::array<double, 4> cx{}, cy{};
    bool complete = corners > 0;
    for (int c = 0; c < corners && complete; ++c) {
      if (at[static_cast<std::size_t>(c)] >= count) {
        complete = false;
        break;
      }
      model::NodFields f;
      int nkey = nodes[static_cast<std::size_t>(at[static_cast<std::size_t>(c)])];
      complete = model::read_nod_raw(2, nkey, f);
      cx[static_cast<std::size_t>(c)] = f.x;
      cy[static_cast<std::size_t>(c)] = f.y;
    }
    // An element with a missing corner is left out as a whole, as part of an outline would leave
    // unbalanced charge.
    if (!complete) continue;
    // The normal of each edge points out of the element whichever way its nodes run.
    double area2 = 0.0;
    for (int c = 0; c < corners; ++c) {
      const auto a = static_cast<std::size_t>(c), b = static_cast<std::size_t>((c + 1) % corners);
      area2 += cx[a] * cy[b] - cx[b] * cy[a];
    }
    for (int c = 0; c < corners; ++c) {
      auto a = static_cast<std::size_t>(c), b = static_cast<std::size_t>((c + 1) % corners);
      if (area2 < 0.0) std::swap(a, b);
      // An edge shared by two elements is stored twice with opposite normals, so equal
      // magnetisation on both sides cancels and the outer outline remains.
      out.edges.push_back({cx[a], cy[a], cx[b], cy[b], m.mx, m.my});
    }
  }
  return out;
}

void calc_edge_sheet_field(const MagnetEdge& edge, double h, double x, double y, double z,
                           Field3d& sum) {
  using namespace calc_pm_field_3d_detail;  // NOLINT(google-build-using-namespace)
  const double dx = edge.xb - edge.xa, dy = edge.yb - edge.ya;
  const double len = std::hypot(dx, dy);
  // Written as negated comparisons so that a NaN is turned away along with zero and negative
  // values.
  if (!(len > 0.0) || !(h > 0.0)) return;
  // Tangent t along the edge, outward normal n = t turned clockwise.
  const double tx = dx / len, ty = dy / len;
  const double e = ty, f = -tx;
  const double px = x - edge.xa, py = y - edge.ya;
  // `j` is the signed distance from the sheet, positive on the outer side; `l` and `k` are the
  // positions along the edge measured from its start and its end.
  const double j = px * e + py * f;
  const double l = px * tx + py * ty;
  const double k = (x - edge.xb) * tx + (y - edge.yb) * ty;
  const double p2 = k * k + j * j, q2 = l * l + j * j;
  const double s = (edge.mx * e + edge.my * f) / kFourPi;
  const double zp = z + h, zm = z - h;

  // Normal component: the integral over the axial source coordinate in closed form.
  double normal = 0.0;
  // In the plane of the sheet the normal component changes sign, so it stays zero there, which
  // also avoids the division by `j`.
  if (j != 0.0) {
    auto primitive = [&](double w) {
      return std::atan(k * w / (j * std::sqrt(w * w + p2))) -
             std::atan(l * w / (j * std::sqrt(w * w + q2)));
    };
    normal = -s * (primitive(zp) - primitive(zm));
  }
  // Tangential component.
  double tangential = 0.0;
  const double a = plus_root(zp, p2) * plus_root(zm, q2);
  const double b = plus_root(zm, p2) * plus_root(zp, q2);
  if (a > kSingular && b > kSingular) {
    tangential = s * std::log(a / b);
  } else {
    // On the line through an edge end a logarithm argument vanishes, and both in-plane parts are
    // dropped.
    normal = 0.0;
  }
  // Axial component.
  const double c = plus_root(k, zp * zp + j * j) * plus_root(l, zm * zm + j * j);
  const double d = plus_root(k, zm * zm + j * j) * plus_root(l, zp * zp + j * j);
  if (c > kSingular && d > kSingular) {
    const double axial = s * std::log(c / d);
    if (std::isfinite(axial)) sum.bz += axial;
  }
  if (!std::isfinite(normal) || !std::isfinite(tangential)) return;
  sum.bx += normal * e - tangential * f;
  sum.by += normal * f + tangential * e;
}

Field3d magnet_field_3d(const MagnetSheets& sheets, double x, double y, double z, double h) {
  Field3d b;
  for (const MagnetEdge& edge : sheets.edges) calc_edge_sheet_field(edge, h, x, y, z, b);
  // The sheets alone give the field without the magnetisation, so within the axial length the
  // value of the element at (x, y) is added.
  if (std::fabs(z) <= h && !sheets.edges.empty()) {
    int key = 0, status = 0;
    model::find_ele_at_xy(static_cast<float>(x), static_cast<float>(y), key, status);
    if (status == 0 && key > 0) {
      int type = 0, se = 0;
      float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
      model::read_ele(2, key, type, se, nu1, nu2, m1, m2);
      b.bx += m1;
      b.by += m2;
    }
  }
  // Close to sheet borders the logarithms grow without limit; a result larger than the strongest
  // magnetisation is replaced by zero.
  if (std::sqrt(b.bx * b.bx + b.by * b.by + b.bz * b.bz) > sheets.bound) b = Field3d{};
  return b;
}

Field3d calc_pm_field_3d(double x, double y, double z, double h) {
  // The sheets are collected anew on each call, so for many points it is cheaper to collect once
  // and call `magnet_field_3d`.
  return magnet_field_3d(collect_magnet_sheets(), x, y, z, h);
}

}  // namespace quelm::calc
