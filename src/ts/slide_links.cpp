/*
 * Turns the rotor angle into interpolation links across the sliding circle, one set per skew
 * slice. slide_links_ts reads the interface in the shared time-step record, which must be built
 * before, and replaces the links there. Each slice angle is split into whole pitches, which choose
 * and sign the rotor nodes, and a remainder, which gives the weights.
 */
#include "ts/slide_links.h"

#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "ts/slide_interface.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

int slide_node_code(int key) {
  const model::NodTable& nt = model::db().nod_table;
  if (!nt.in_range(key)) return 0;
  return model::bcond_class(nt.bc[static_cast<std::size_t>(key)]);
}

double slide_angle_2pi(double a) {
  double r = std::fmod(a, 2.0 * kPiDouble);
  if (r < 0.0) r += 2.0 * kPiDouble;
  return r;
}

}  // namespace

// Slices fan out around t: for m = 3 they lie at 0, +1/3 and -1/3 of the skew. The half-slice
// shift centres an even m, so m = 2 gives -1/4 and +1/4.
double slide_slice_angle(double t, int k, int m, double skew) {
  if (m % 2 == 0) t -= skew / (2.0 * m);
  const double step = static_cast<double>(k / 2) * skew / m;
  t = (k % 2 == 1) ? t - step : t + step;
  return slide_angle_2pi(t);
}

void slide_links_ts(double rotor_angle, int m, double skew) {
  TsSystem& sys = ts_system();
  const SlideInterface& si = sys.slide;
  const int c = si.copies;
  const auto size = static_cast<std::size_t>(c + 1);
  sys.links.assign(static_cast<std::size_t>(std::max(m, 1)), SlideLinks{});
  for (SlideLinks& l : sys.links) {
    l.partner.assign(size, 0);
    l.sign1.assign(size, 1);
    l.sign2.assign(size, 1);
    l.shift_sign.assign(size, 1);
  }
  const int v = si.positions;
  if (v < 1 || c < 2) return;

  const int first_code = slide_node_code(si.stator_node[0]);
  const int last_code = slide_node_code(si.stator_node[static_cast<std::size_t>(c - 1)]);
  int f = 1;
  if (first_code == 4 || last_code == 4) {
    f = 1;
  } else if (first_code == 3 || last_code == 3) {
    f = -1;
  }
  const bool ring = v == c;
  const double pitch = (si.angle[static_cast<std::size_t>(c - 1)] - si.angle[0]) / (c - 1);

  for (int k = 1; k <= m; ++k) {
    SlideLinks& l = sys.links[static_cast<std::size_t>(k - 1)];
    const double t = slide_slice_angle(rotor_angle, k, m, skew);
    // The 1e-4 rad margin counts an angle just short of a pitch as having reached it: with pitch
    // 0.1, t = 0.59995 gives e = 6 and r = -0.0005, so w1 slightly exceeds 1.
    const long e = static_cast<long>(std::trunc((t + 1e-4) / pitch));
    const int h = static_cast<int>(e % v);
    const long periods = e / v;
    const int g = (periods % 2 != 0) ? f : 1;
    const int wrap = f * g;
    // Partners and their signs, positions 1 .. C, then C + 1.
    for (int j = 1; j <= c; ++j) {
      // With v = 4 and e = 6, h is 2 after one full period: copy 3 takes position 1 with sign f,
      // copy 1 wraps to position 3 with f * f = 1.
      const int q = j > h ? j - h : j - h + v;
      const auto J = static_cast<std::size_t>(j - 1);
      l.partner[J] = si.rotor_node[static_cast<std::size_t>(q - 1)];
      l.shift_sign[J] = j > h ? g : wrap;
    }
    const auto last = static_cast<std::size_t>(c);
    // This slot serves as the predecessor of copy 1, one period back from position v.
    l.partner[last] = l.partner[static_cast<std::size_t>(v - 1)];
    l.shift_sign[last] = ring ? 1 : f * g;
    for (int j = 1; j <= c; ++j) {
      const auto J = static_cast<std::size_t>(j - 1);
      // Class 3 on both the copy and its partner cancels out.
      const bool copy_neg = slide_node_code(si.stator_node[J]) == 3;
      const auto before = j == 1 ? last : J - 1;
      int s1 = l.shift_sign[J];
      if (copy_neg) s1 = -s1;
      if (slide_node_code(l.partner[J]) == 3) s1 = -s1;
      int s2 = l.shift_sign[before];
      if (copy_neg) s2 = -s2;
      if (slide_node_code(l.partner[before]) == 3) s2 = -s2;
      l.sign1[J] = s1;
      l.sign2[J] = s2;
    }
    const double r = (t - static_cast<double>(e) * pitch) / pitch;
    l.w1 = 1.0 - r;
    l.w2 = r;
  }
}

}  // namespace quelm::ts
