/*
 * Turns one coil of the model into the leakage inductances of the whole end winding. run_macro
 * fills the coil-side table, lets select_end_coil choose the coil and end_wdg_layout spread the
 * winding over the machine, builds the path, and reduces the external and internal coil matrices
 * through end_wdg_phase_matrix and phase_to_dq0. The three entry points differ in the Macro value
 * they pass. Inputs and results share the record p, and results are stored after the last step
 * that can fail.
 */
#include "calc/eval/end_winding_macros.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/involute_path.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/loss_data.h"
#include "model/windings/coil_centres.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace end_winding_macros {
namespace {

constexpr std::size_t kMessageLength = 60;

// The macros differ in their path, their parameter slots and their messages.
enum class Macro { Involute, ToothCoil, Distributed };

// Zero-based places in the parameter record; run_macro reads the other inputs by fixed index.
struct Slots {
  std::size_t arm_length;
  std::size_t wire;
};

Slots slots_of(Macro m) {
  switch (m) {
    case Macro::Involute: return {10, 9};
    case Macro::ToothCoil: return {6, 5};
    default: return {7, 6};
  }
}

// Statuses of the failures and their texts.
constexpr int kNoWindings = 1;
struct Failure {
  int status;
  std::string_view text;
};
// The status of a failed layout and of inductance counts that differ.
Failure layout_failure(Macro m) {
  switch (m) {
    case Macro::Involute: return {4, "one radius is zero"};
    case Macro::ToothCoil: return {4, "Error in inductance matrix calculation"};
    default: return {4, "Error in inductance matrix calculation"};
  }
}
// A status has to be read together with its macro: this failure is 6, 2 or 4. For the distributed
// macro, 4 also covers a failed layout and the path errors without a case of their own.
Failure matrix_failure(Macro m) {
  switch (m) {
    case Macro::Involute: return {6, "Error in inductance matrix calculation"};
    case Macro::ToothCoil: return {2, "Error in inductance matrix calculation"};
    default: return {4, "Error in inductance matrix calculation"};
  }
}
// The involute path's error code k is status k + 1.
Failure involute_failure(int code) {
  switch (code) {
    case kEvolZeroAngle: return {2, "one evolvente angle is zero"};
    case kEvolNoInvolute: return {3, "no evolvente"};
    case kEvolZeroRadius: return {4, "one radius is zero"};
    default: return {5, "total high of end winding to small"};
  }
}
Failure distributed_failure(int code) {
  switch (code) {
    case model::kEwPathBendTooLarge: return {2, "Bending radius to bid"};
    case model::kEwPathPerimeterSmall: return {3, "Perimeter radius to small"};
    default: return {4, "Error in inductance matrix calculation"};
  }
}

double degrees(double rad) { return rad * 180.0 / kPiD; }

// The coil matrix of the path at the n coil positions: the mutual inductances with the self
// inductances on the diagonal (external), or the internal inductances on the diagonal alone.
bool external_matrix(const model::EwPath& path, int n, double wire, double radius,
                     std::vector<double>& m) {
  // One path and one wire stand for the whole machine; the library routines repeat them at n
  // positions, so both totals have to come back as n.
  const std::vector<model::EwPath> paths{path};
  int total_mutual = 0, total_self = 0;
  model::EwMatrix mutual;
  std::vector<double> self;
  const std::vector<double> wires{wire};
  const int s1 = model::calc_ew_mutual_induct(paths, n, radius, model::kEwImageFactor,
                                              total_mutual, mutual);
  const int s2 = model::calc_ew_self_induct(paths, n, wires, radius, model::kEwImageFactor,
                                            total_self, self);
  // The loops below index self and mutual up to n - 1, so a differing count must be refused before
  // the matrix is filled.
  if (s1 != model::kEwDone || s2 != model::kEwDone || total_mutual != total_self ||
      total_mutual != n)
    return false;
  m.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      m[static_cast<std::size_t>(i * n + j)] = i == j ? self[static_cast<std::size_t>(i)] : mutual.at(i, j);
  return true;
}

// Off-diagonal terms stay zero, so in this matrix two phases couple only where both have
// conductors at the same coil position.
bool internal_matrix(const model::EwPath& path, int n, std::vector<double>& m) {
  const std::vector<model::EwPath> paths{path};
  int total = 0;
  std::vector<double> internal;
  if (model::calc_ew_internal_induct(paths, n, total, internal) != model::kEwDone || total != n)
    return false;
  m.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) m[static_cast<std::size_t>(i * n + i)] = internal[static_cast<std::size_t>(i)];
  return true;
}

// Every failure leaves through `fail`, which puts arm_length back; a successful run keeps the new
// value. The record, leak_results and culength are not touched until both inductance matrices
// exist.
void run_macro(Macro macro, LeakParams& p, int& status, std::string& message) {
  MachineParam& mp = *state().base.machine;
  const Slots slots = slots_of(macro);
  status = 0;
  message = std::string(kMessageLength, ' ');
  const float kept_arm_length = mp.arm_length;
  auto fail = [&](Failure f) {
    status = f.status;
    message = blank_pad(f.text, kMessageLength);
    if (control().batch_mode == 0) write_mess(f.text);
    mp.arm_length = kept_arm_length;  // a failed macro leaves the iron length as it was
  };

  // The record holds floats, so 4.9 counts as 4 segments; zero or a negative value becomes 1,
  // which keeps the later division by segments defined.
  const int segments = std::max(1, static_cast<int>(p[0]));
  const int poles = static_cast<int>(p[1]);
  float gap_radius = p[2] / 1000.0f;
  // A radius of exactly zero in the record selects the machine's own fc_radius, which is not
  // divided by 1000 as the record's millimetres are.
  if (gap_radius == 0.0f) gap_radius = mp.fc_radius;
  // The floor of 1 mm also serves as a marker: the relative length further down treats an iron
  // length of 1 as having no length to relate to.
  mp.arm_length = std::max(p[slots.arm_length], 1.0f);
  const double wire = p[slots.wire] / 1000.0;

  int found = 0;
  // This call has to come before leak_coil_sides, which reads the coil-side table of the program
  // state.
  model::calc_coil_centres(gap_radius, found);
  const std::vector<LeakCoilSide> sides = leak_coil_sides();
  if (found != 0 || sides.empty()) return fail({kNoWindings, "no windings found"});
  const int layers = std::max(1, mp.num_wdg_layers);
  int first = 0, second = 0, flag = 1;
  select_end_coil(sides, layers, first, second, flag);
  if (flag == 1) return fail({kNoWindings, "no windings found"});

  const LeakCoilSide& s1 = sides[static_cast<std::size_t>(first - 1)];
  float r1 = 0.0f, phi1 = 0.0f, r2 = 0.0f, phi2 = 0.0f;
  model::cart_to_pol(s1.x, s1.y, r1, phi1);
  if (flag == 0) {
    const LeakCoilSide& s2 = sides[static_cast<std::size_t>(second - 1)];
    model::cart_to_pol(s2.x, s2.y, r2, phi2);
  } else {
    // Without a return side in the model, the coil is taken to end at the same radius one model
    // sector further on: 4 segments give 90 degrees.
    r2 = r1;
    phi2 = phi1 + kTwoPi / static_cast<float>(segments);
  }

  LeakLayout layout;
  if (end_wdg_layout(sides, layers, segments, poles, mp.num_phases, first, flag, layout) != 0)
    return fail(layout_failure(macro));
  const int n = layout.positions;

  const double angle1 = degrees(phi1);
  // The angles may lie on either side of the zero direction: 350 and 20 degrees give a pitch of
  // -330, wrapped to 30. The involute and distributed paths take the wrapped value, the tooth coil
  // the signed one.
  const double pitch = degrees(static_cast<double>(phi2) - phi1);
  const double wrapped = pitch < 0.0 ? pitch + 360.0 : pitch;
  model::EwPath path;
  if (macro == Macro::Involute) {
    EvolGeometry g;
    g.phi1 = angle1;
    g.pitch = wrapped;
    g.half_pitch = wrapped / 2.0;
    g.r1 = r1;
    g.r2 = r2;
    g.top1 = p[3] / 1000.0;
    g.top2 = p[4] / 1000.0;
    g.bend_bottom1 = g.bend_bottom2 = g.bend_top1 = g.bend_top2 = p[8] / 1000.0;
    g.bottom1 = g.bottom2 = p[5] / 1000.0;
    g.top_level1 = g.top_level2 = p[6] / 1000.0;
    g.height = p[7] / 1000.0;
    const int code = evol_wind_path(g, path);
    if (code != kEvolDone) return fail(involute_failure(code));
  } else if (macro == Macro::ToothCoil) {
    path = model::ew_path_tooth_coil(angle1, pitch, r1, p[4] / 1000.0, p[3] / 1000.0);
  } else {
    const int code = model::ew_path_dist_coil(n, angle1, wrapped, r1, r2, p[3] / 1000.0,
                                              p[4] / 1000.0, p[5] / 1000.0, path);
    if (code != 0) return fail(distributed_failure(code));
  }

  std::vector<double> external, internal;
  if (!external_matrix(path, n, wire, gap_radius, external) || !internal_matrix(path, n, internal))
    return fail(matrix_failure(macro));
  double l0e = 0, lde = 0, lqe = 0, l0i = 0, ldi = 0, lqi = 0;
  phase_to_dq0(layout.phases, end_wdg_phase_matrix(layout, n, external), l0e, lde, lqe);
  phase_to_dq0(layout.phases, end_wdg_phase_matrix(layout, n, internal), l0i, ldi, lqi);

  const auto length = static_cast<float>(1000.0 * model::ew_path_length(path));
  p[kLeakLength] = length;
  const std::array<double, 6> results = {l0e, lde, lqe, l0i, ldi, lqi};
  std::array<float, 6>& leak = state().model.windings->leak_results;
  for (std::size_t i = 0; i < 6; ++i) {
    p[kLeakResults + i] = static_cast<float>(results[i]);
    leak[i] = static_cast<float>(results[i]);
  }
  const float iron = mp.arm_length;
  // Percent of the iron length, both in mm: iron 100 and end winding 50 give 150. At the floor of
  // 1 the quotient would explode (5100 for the same 50), so the length is added to 100 instead.
  const float relative = iron > 1.0f ? (iron + length) * 100.0f / iron : 100.0f + length;
  const model::Pt3& start = path.front();
  // The side is judged against fc_radius, not gap_radius, which the record may have replaced. A
  // path that starts outside it sets entry 1, any other entry 2.
  const bool outside = std::hypot(start.x, start.y) > static_cast<double>(mp.fc_radius);
  state().model.cu_loss->culength[outside ? 1 : 2] = relative;
}

}  // namespace
}  // namespace end_winding_macros

std::vector<LeakCoilSide> leak_coil_sides() {
  const model::CoilSideTab& cs = state().model.windings->coil_sides;
  std::map<int, int> phase_of;  // winding key -> phase
  for (int i = 0; i < cs.num_coil_sides; ++i) phase_of[std::abs(cs.cs_wkey[static_cast<std::size_t>(i)])] = 0;
  int next = 0;
  // The map iterates in ascending key order, so winding keys 12, 3 and 7 get phases 3, 1 and 2
  // whatever their order in the table. Keys are compared without their sign, here and in the
  // lookup below.
  for (auto& [key, phase] : phase_of) phase = ++next;
  std::vector<LeakCoilSide> sides;
  for (int i = 0; i < cs.num_coil_sides; ++i) {
    const auto k = static_cast<std::size_t>(i);
    LeakCoilSide s;
    s.x = cs.cs_x[k];
    s.y = cs.cs_y[k];
    s.phase = phase_of[std::abs(cs.cs_wkey[k])];
    // lround rounds halves away from zero, so 2.5 turns count as 3; the sign comes from the
    // direction alone.
    const int turns = static_cast<int>(std::lround(cs.cs_turns[k]));
    s.count = cs.cs_dir[k] < 0 ? -turns : turns;
    sides.push_back(s);
  }
  return sides;
}

// Compares each candidate of the first `layers` sides with all later ones. With one layer and the
// sides A +5, B -5, A -5, side 1 pairs with side 3: side 2 cancels the count but has another
// phase. `first` and `second` are written only when something is found, so callers initialise
// them.
void select_end_coil(const std::vector<LeakCoilSide>& sides, int layers, int& first,
                     int& second, int& flag) {
  const int n = static_cast<int>(sides.size());
  int best = 0;
  flag = 1;
  for (int i = 1; i <= std::min(layers, n); ++i) {
    const LeakCoilSide& a = sides[static_cast<std::size_t>(i - 1)];
    for (int k = i + 1; k <= n; ++k) {
      const LeakCoilSide& b = sides[static_cast<std::size_t>(k - 1)];
      if (a.phase != b.phase || a.count + b.count != 0) continue;
      if (flag != 0 || k - i < best) {
        best = k - i;
        first = i;
        second = k;
        flag = 0;
      }
    }
  }
  if (flag == 0) return;
  // Phases from leak_coil_sides start at 1, so with such a list this fallback takes side 1; flag 1
  // is then left for an empty list.
  for (int i = 1; i <= n; ++i) {
    if (sides[static_cast<std::size_t>(i - 1)].phase > 0) {
      first = i;
      flag = 2;
      return;
    }
  }
}

int end_wdg_layout(const std::vector<LeakCoilSide>& sides, int layers, int segments, int poles,
                   int phases, int first, int flag, LeakLayout& layout) {
  layout = LeakLayout{};
  const int n_sides = static_cast<int>(sides.size());
  int m = phases;
  // A phase number above the machine's phase count enlarges the table, so that each side finds a
  // row; the check below limits the result to kMaxLeakPhases.
  for (const LeakCoilSide& s : sides) m = std::max(m, s.phase);
  if (m < 1 || m > kMaxLeakPhases || n_sides == 0 || first < 1 || first > n_sides) return 1;
  layout.phases = m;
  auto put = [&](int phase, int position, int value) {
    if (phase < 1 || position < 1 || position > kMaxLeakPositions) return false;
    layout.table[static_cast<std::size_t>(phase - 1)][static_cast<std::size_t>(position - 1)] = value;
    return true;
  };
  auto side = [&](int i) -> const LeakCoilSide& {
    // The table is read as a ring that begins at the chosen coil: with 12 sides and first = 3, i =
    // 10 gives index 0, the first side.
    return sides[static_cast<std::size_t>((first - 1 + i) % n_sides)];
  };
  if (layers == 1) {
    const int slots = n_sides;
    layout.positions = segments * slots / 2;
    for (int i = 1; i <= n_sides; ++i) {
      const LeakCoilSide& s = side(i - 1);
      // A positive side keeps its place. Negative sides count only with flag 2, where they move
      // one model length on with the sign reversed: of 6 sides, number 2 with count -8 becomes +8
      // at position 8.
      if (s.count > 0 && !put(s.phase, i, s.count)) return 1;
      if (s.count < 0 && flag == 2 && !put(s.phase, n_sides + i, -s.count)) return 1;
    }
    const int c = flag == 2 ? 2 : 1;
    if (segments - 1 >= c) {
      const int copies = (segments - c - 1) / c + 1;
      for (int r = 1; r <= copies; ++r)
        for (int ph = 1; ph <= m; ++ph)
          for (int i = 1; i <= n_sides; ++i)
            if (!put(ph, r * c * n_sides + i, layout.at(ph, i))) return 1;
    }
  } else if (layers == 2) {
    // Two sides share a coil position, so every second side, counted from the chosen one,
    // describes a coil: 12 sides and 4 segments give 6 coils per model and 24 positions.
    const int half = n_sides / 2;
    layout.positions = segments * half;
    if (flag != 0) return flag;
    for (int i = 1; i <= half; ++i) {
      const LeakCoilSide& s = side(2 * (i - 1));
      if (!put(s.phase, i, s.count)) return 1;
    }
    for (int seg = 2; seg <= segments; ++seg) {
      // A model with an odd number of poles repeats with reversed current, so copies 2, 4, ...
      // change sign; with an even number all copies are alike.
      const int sign = seg % 2 == 0 && poles % 2 != 0 ? -1 : 1;
      for (int ph = 1; ph <= m; ++ph)
        for (int i = 1; i <= half; ++i)
          if (!put(ph, (seg - 1) * half + i, sign * layout.at(ph, i))) return 1;
    }
  } else {
    return 1;
  }
  return layout.positions < 1 || layout.positions > kMaxLeakPositions ? 1 : 0;
}

// With count +1 at position 1 and -1 at position 2, self terms of 3 and a mutual term of 1, the
// phase inductance is 3 - 1 - 1 + 3 = 4. The row stride is `count` even where the summation stops
// at kMaxLeakPositions.
std::vector<double> end_wdg_phase_matrix(const LeakLayout& layout, int count,
                                         const std::vector<double>& coil_matrix) {
  const int m = layout.phases;
  const int n = std::min(count, kMaxLeakPositions);
  std::vector<double> l(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
  for (int a = 1; a <= m; ++a)
    for (int b = 1; b <= m; ++b) {
      double sum = 0.0;
      for (int i = 1; i <= n; ++i) {
        const int wa = layout.at(a, i);
        if (wa == 0) continue;
        for (int j = 1; j <= n; ++j)
          sum += wa * coil_matrix[static_cast<std::size_t>((i - 1) * count + (j - 1))] *
                 layout.at(b, j);
      }
      l[static_cast<std::size_t>((a - 1) * m + (b - 1))] = sum;
    }
  return l;
}

// Row 0 of T is the constant row, rows k and m - k hold cosine and sine of order k, and an even m
// adds an alternating row at m / 2. For three phases with self inductance L and mutual inductance
// M throughout, L0 = L + 2M and Ld = Lq = L - M.
void phase_to_dq0(int phases, const std::vector<double>& phase_matrix, double& l0, double& ld,
                  double& lq) {
  const int m = phases;
  l0 = ld = lq = 0.0;
  if (m < 1) return;
  const auto idx = [m](int r, int c) { return static_cast<std::size_t>(r * m + c); };
  std::vector<double> t(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
  const double unit = 2.0 * kPiDouble / m;
  for (int i = 0; i < m; ++i) {
    t[idx(0, i)] = 1.0 / std::sqrt(static_cast<double>(m));
    for (int k = 1; k <= (m - 1) / 2; ++k) {
      t[idx(k, i)] = std::sqrt(2.0 / m) * std::cos(k * i * unit);
      t[idx(m - k, i)] = std::sqrt(2.0 / m) * std::sin(k * i * unit);
    }
    if (m % 2 == 0) t[idx(m / 2, i)] = (i % 2 == 0 ? 1.0 : -1.0) / std::sqrt(static_cast<double>(m));
  }
  // M(r, r) = sum over a, b of T(r, a) L(a, b) T(r, b).
  auto diagonal = [&](int r) {
    double sum = 0.0;
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b) sum += t[idx(r, a)] * phase_matrix[idx(a, b)] * t[idx(r, b)];
    return sum;
  };
  l0 = diagonal(0);
  // For one phase row m - 1 is row 0, so Lq equals L0 while Ld is 0. For two phases rows 1 and m -
  // 1 coincide in the alternating row, and Ld equals Lq.
  ld = m > 1 ? diagonal(1) : 0.0;
  lq = diagonal(m - 1);
}

void calc_leak_tooth_wind(LeakParams& p, std::array<int, 3>&, std::array<float, 3>&, int& status,
                          std::string& message) {
  end_winding_macros::run_macro(end_winding_macros::Macro::ToothCoil, p, status, message);
}

void calc_leak_dist_wind(LeakParams& p, std::array<int, 3>&, std::array<float, 3>&, int& status,
                         std::string& message) {
  end_winding_macros::run_macro(end_winding_macros::Macro::Distributed, p, status, message);
}

void calc_leak_evol_wind(LeakParams& p, std::array<int, 3>&, std::array<float, 3>&, int& status,
                         std::string& message) {
  end_winding_macros::run_macro(end_winding_macros::Macro::Involute, p, status, message);
}

}  // namespace quelm::calc
