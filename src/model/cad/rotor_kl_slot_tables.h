// The half slot pitch of the cage rotor "ROTOR_KL_ASYN" as tables, pure functions of the
// template arguments: 34 numbered points in the slot frame (rho along the slot axis, w the
// lateral offset toward the tooth), the links between them (straight, arc about the origin or
// elliptic quarter) with lengths, node counts and ellipse data, and the merge of points that
// coincide. Nothing here touches the model.
#pragma once

#include <array>
#include <cstddef>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr int kKlPoints = 34;

// The link kinds.
enum class KlLink { none = 0, line = 1, arc = 2, ellipse = 3 };

// The dimensions of par(1..20) in metres (magnitudes; nd as given), the slot count and the
// derived values.
struct KlDims {
  double ra = 0, ri = 0;  // OD / 2, ID / 2
  double bs2 = 0, hs2 = 0, b12 = 0, h22 = 0, b22 = 0, b32 = 0, h32 = 0, b42 = 0, h42 = 0;
  double bstr52 = 0, h52 = 0, b52 = 0, h62 = 0, b62 = 0, bstr62 = 0, h72 = 0;
  double nd = 0;  // relative node distance
  double g = 0;   // air-gap mesh height
  int q = 0;      // slots on the full circle
  double f = 0;   // half the slot pitch, pi / Q
  std::array<double, 8> r{};  // r[1] .. r[7] down the slot (r[0] unused)
  double b12e = 0, b22e = 0, b32e = 0, b42e = 0;  // effective widths
  // The rounding below the bar bottom as built: a rounding of no height or no width leaves a
  // flat bottom at r6, the bottom width b62 wide (bstr62e = b62, h72e = 0, r7 = r6).
  double bstr62e = 0, h72e = 0;
  int nb = 0;     // base node count
  double h = 0;   // base step RA f / nb
};

// par(1..20) and Q. The node distance must not be 0 (nb and H are then undefined).
KlDims kl_dims(const TplPar& par, int slots);

// A point of the slot frame.
struct KlPoint {
  double rho = 0, w = 0;
};

// The ellipse data of a kind-3 link, in the slot frame.
struct KlEllipse {
  KlPoint centre;
  double lateral = 0;  // semi-axis along w (negative where the slot narrows inward)
  double radial = 0;   // semi-axis along rho
  bool lateral_sampled = true;
};

// One entry of the link table.
struct KlLinkEntry {
  KlLink kind = KlLink::none;
  double length = 0;  // distance of the two points, 0 below 1e-5 m
  int nodes = 0;
  KlEllipse ellipse;
};

// The link table over the point pairs (i, j), 1-based and symmetric.
struct KlLinks {
  std::array<KlLinkEntry, kKlPoints * kKlPoints> cells{};
  KlLinkEntry& at(int i, int j) { return cells.at(index(i, j)); }
  const KlLinkEntry& at(int i, int j) const { return cells.at(index(i, j)); }
  void set(int i, int j, const KlLinkEntry& e) { at(i, j) = at(j, i) = e; }
  void clear(int i, int j) { set(i, j, KlLinkEntry{}); }
  static std::size_t index(int i, int j) {
    return static_cast<std::size_t>((j - 1) * kKlPoints + (i - 1));
  }
};

struct KlTables {
  std::array<KlPoint, kKlPoints + 1> p{};  // P1..P34 (index 0 unused; 25..30 stay (0, 0))
  KlLinks links;    // as computed
  KlLinks merged;   // after the merge of coincident points: the chains to build
};

// The point table, the links and their merge.
KlTables kl_tables(const KlDims& d);

// The polar angle of a slot-frame point about the slot axis: atan2(w, rho).
double kl_slot_angle(const KlPoint& p);

}  // namespace quelm::model
