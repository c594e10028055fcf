/*
 * Turns space harmonics sampled at successive positions into amplitudes by space and time order,
 * prints them and keeps them in a slot of the shared force-density record. write_force_dens_2d
 * first finds the largest density of each direction, which becomes its per-unit base, and closes
 * the mean series. For each direction analyse then runs four_coeff over the positions, derives
 * signed amplitudes and squeezes out weak orders, and write_sections prints what is left. The
 * normal part is finished before the tangential one starts.
 */
#include "calc/eval/force_dens_2d_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multi/multi_results.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/position_eval_tables.h"

namespace quelm::calc {

namespace force_dens_2d_file {

constexpr const char* kTab = "\t";
constexpr int kSlots = 3;
constexpr int kMaxRuns = 800;
constexpr float kSignificant = 0.005f;

using Table = ForceDens2dTab::Table;  // [n][m]: space order n, time order m
using Orders = ForceDens2dTab::Orders;

// The analysis of one part (normal or tangential) into the slot's table and labels.
struct Part {
  // These three point into the slot of the program state, so analyse fills the stored record
  // directly, while the cosine and sine tables live only as long as this object.
  Table* amp;
  Orders* space;
  Orders* time;
  Table cos{}, sin{};
  // Last kept indices, not counts: nk = 3 means four columns, 0 to 3.
  int nk = 0, mk = 0;
};

// Halves round away from zero, so 18.5 gives 19.
int nint(float v) { return static_cast<int>(std::lround(v)); }

// The largest |F| of the series of every position, sampled at 200 points of the path.
float largest_density(std::span<const float> mean, std::span<const ForceDensRow> c,
                      std::span<const ForceDensRow> s, int npos, int ns) {
  float most = 0.0f;
  for (int p = 0; p < npos; ++p) {
    const auto pp = static_cast<std::size_t>(p);
    for (int i = 0; i <= 199; ++i) {
      // t runs from 0 to 1 with both ends included, so order k passes through k full periods and
      // the last sample repeats the first.
      const float t = static_cast<float>(i) / 199.0f;
      float f = mean[pp];
      for (int k = 1; k <= ns; ++k) {
        const float angle = static_cast<float>(k + k) * kPi * t;
        const auto kk = static_cast<std::size_t>(k - 1);
        f += c[pp][kk] * std::cos(angle) + s[pp][kk] * std::sin(angle);
      }
      most = std::max(most, std::fabs(f));
    }
  }
  return most;
}

// The entries are per unit, so the limit of 0.005 is half a percent of the largest density.
bool significant_in_column(const Table& a, int n, int m_from, int m_to) {
  for (int m = m_from; m <= m_to; ++m)
    if (std::fabs(a[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)]) > kSignificant)
      return true;
  return false;
}

bool significant_in_row(const Table& a, int m, int n_to) {
  for (int n = 0; n <= n_to; ++n)
    if (std::fabs(a[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)]) > kSignificant)
      return true;
  return false;
}

// Time analysis of every space order of one part, its amplitudes, and the orders kept.
void analyse(Part& part, std::span<const float> positions, std::span<float> mean,
             std::span<ForceDensRow> c, std::span<ForceDensRow> s, int npos, int ns, int mreq,
             float most, int factor, bool tangential) {
  const auto np = static_cast<std::size_t>(npos);
  std::vector<float> x(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(np));
  std::vector<float> y(np);
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  float m0 = 0.0f;
  Table& A = *part.amp;
  A = Table{};
  part.cos = Table{};
  part.sin = Table{};
  // The caller returns before this point when most is below 1e-6, so the division is defined.
  for (std::size_t p = 0; p < np; ++p) y[p] = mean[p] / most;
  int orders = mreq;
  four_coeff(npos, orders, kFourWholePeriod, x, y, m0, a, b, amp);
  // The count is read back after the call and clamped to the length of a and b, so the m - 1
  // indexing stays inside them. The same mm then serves the other space orders.
  const int mm = std::clamp(orders, 0, kFourCoeffOrders);
  part.cos[0][0] = m0;
  for (int m = 1; m <= mm; ++m) {
    part.cos[0][static_cast<std::size_t>(m)] = a[static_cast<std::size_t>(m - 1)];
    part.sin[0][static_cast<std::size_t>(m)] = b[static_cast<std::size_t>(m - 1)];
  }
  for (int n = 1; n <= ns; ++n) {
    const auto nn = static_cast<std::size_t>(n - 1);
    // The caller has already closed the mean; the coefficient rows are closed here, one order at a
    // time, which changes the caller's arrays.
    c[0][nn] = c[np - 1][nn];
    s[0][nn] = s[np - 1][nn];
    for (std::size_t p = 0; p < np; ++p) y[p] = c[p][nn] / most;
    int got = mm;
    four_coeff(npos, got, kFourWholePeriod, x, y, m0, a, b, amp);
    const auto col = static_cast<std::size_t>(n);
    part.cos[col][0] = m0;
    for (int m = 1; m <= mm; ++m) {
      part.cos[col][static_cast<std::size_t>(m)] = a[static_cast<std::size_t>(m - 1)];
      part.sin[col][static_cast<std::size_t>(m)] = b[static_cast<std::size_t>(m - 1)];
    }
    for (std::size_t p = 0; p < np; ++p) y[p] = s[p][nn] / most;
    got = mm;
    four_coeff(npos, got, kFourWholePeriod, x, y, m0, a, b, amp);
    part.sin[col][0] = m0;
  }
  const float zero = tangential ? 0.001f : 0.005f;
  for (int n = 0; n <= ns; ++n) {
    const auto col = static_cast<std::size_t>(n);
    for (int m = 0; m <= mm; ++m) {
      const auto row = static_cast<std::size_t>(m);
      const float cc = part.cos[col][row], ss = part.sin[col][row];
      const float sq = cc * cc + ss * ss;
      float v = 0.0f;
      // Such a small tangential entry keeps its square, at most 1e-6, which lies below the limit
      // of 0.001 and is therefore stored as 0.
      if (tangential && sq <= 1e-6f) {
        v = sq;
      } else {
        v = std::sqrt(sq);
        // The sign tells whether the cosine and sine parts agree: 0.03 and 0.04 give -0.05, while
        // 0.03 and -0.04 give 0.05. With one part at zero the value stays positive.
        if (cc * ss > 0.0f && !(n == 0 && m == 0)) v = -v;
      }
      A[col][row] = std::fabs(v) < zero ? 0.0f : v;
    }
  }
  *part.space = Orders{};
  *part.time = Orders{};
  // Labels are set before any order is removed, so each can move with its column or row in the
  // shifts below. A factor of 8 labels the indices 0, 1, 2 as 0, 8, 16.
  for (int n = 0; n <= ns; ++n) (*part.space)[static_cast<std::size_t>(n)] = n * factor;
  for (int m = 0; m <= mm; ++m) (*part.time)[static_cast<std::size_t>(m)] = m * factor;

  // Trailing space orders go first, so the row scan that follows looks only at the columns left.
  // Both scans stop at 1, so order 1 survives this step even when it is weak.
  int nk = ns;
  while (nk > 1 && !significant_in_column(A, nk, 0, mm)) --nk;
  int mk = mm;
  while (mk > 1 && !significant_in_row(A, mk, nk)) --mk;
  // Space orders with no time-varying entry leave the tables.
  for (int n = 1; n <= nk;) {
    // The test starts at time order 1, so a space order with only a constant part is dropped,
    // however large that part is. Column 0 is not examined.
    if (significant_in_column(A, n, 1, mk)) {
      ++n;
      continue;
    }
    // Later columns move one place left in all three tables and in the labels, and n stays put
    // because the next candidate now sits there. With labels 0, 1, 2, 3 and a weak order 1, the
    // labels become 0, 2, 3 and nk falls from 3 to 2.
    for (int k = n + 1; k <= nk; ++k) {
      const auto to = static_cast<std::size_t>(k - 1), from = static_cast<std::size_t>(k);
      for (int m = 0; m <= mk; ++m) {
        const auto r = static_cast<std::size_t>(m);
        A[to][r] = A[from][r];
        part.cos[to][r] = part.cos[from][r];
        part.sin[to][r] = part.sin[from][r];
      }
      (*part.space)[to] = (*part.space)[from];
    }
    --nk;
  }
  // Time orders with no significant entry leave the tables.
  for (int m = 1; m <= mk;) {
    // This test includes space order 0, so a time order present only in the mean series is kept.
    if (significant_in_row(A, m, nk)) {
      ++m;
      continue;
    }
    for (int k = m + 1; k <= mk; ++k) {
      const auto to = static_cast<std::size_t>(k - 1), from = static_cast<std::size_t>(k);
      for (int n = 0; n <= nk; ++n) {
        const auto col = static_cast<std::size_t>(n);
        A[col][to] = A[col][from];
        part.cos[col][to] = part.cos[col][from];
        part.sin[col][to] = part.sin[col][from];
      }
      (*part.time)[to] = (*part.time)[from];
    }
    --mk;
  }
  // Entries beyond these limits can still hold values from before the shifts, so readers must stop
  // at nk and mk.
  part.nk = nk;
  part.mk = mk;
}

// One table section: its label, the space-order labels and a line per kept time order.
void write_section(int unit, const char* label, const Table& v, const Part& part) {
  io::write_fmt(unit, "( A28)", label);
  std::vector<std::int32_t> labels;
  for (int n = 0; n <= part.nk; ++n) labels.push_back((*part.space)[static_cast<std::size_t>(n)]);
  io::write_fmt(unit, "( A4, 4X, 30(2X,I6))", "N = ", labels);
  std::vector<float> row;
  for (int m = 0; m <= part.mk; ++m) {
    row.clear();
    for (int n = 0; n <= part.nk; ++n)
      row.push_back(v[static_cast<std::size_t>(n)][static_cast<std::size_t>(m)]);
    io::write_fmt(unit, "( A4,I4,1X, 30(1X,F7.4))", "M = ", (*part.time)[static_cast<std::size_t>(m)],
                  row);
  }
}

void write_sections(int unit, const Part& part, const char* amp, const char* an, const char* bn,
                    bool trailing_blank) {
  write_section(unit, amp, *part.amp, part);
  io::write_fmt(unit, "(A)", "    ");
  write_section(unit, an, part.cos, part);
  io::write_fmt(unit, "(A)", "    ");
  write_section(unit, bn, part.sin, part);
  if (trailing_blank) io::write_fmt(unit, "(A)", "    ");
}

}  // namespace force_dens_2d_file

void write_force_dens_2d(int unit, std::span<const float> positions, std::span<float> nmean,
                         std::span<ForceDensRow> ncos, std::span<ForceDensRow> nsin, int orders,
                         std::span<float> tmean, std::span<ForceDensRow> tcos,
                         std::span<ForceDensRow> tsin, std::string& title, int npos, int slot,
                         float current, int skew_flag, int skew_steps) {
  using namespace force_dens_2d_file;
  if (slot < 1 || slot > kSlots || npos > kMaxRuns) return;
  // A negative npos counts as 0 here; such a call still sets the title, writes the head and leaves
  // at the test for two positions.
  const auto need = static_cast<std::size_t>(std::max(npos, 0));
  for (std::size_t size : {positions.size(), nmean.size(), ncos.size(), nsin.size(),
                           tmean.size(), tcos.size(), tsin.size()})
    if (size < need) return;
  title = blank_pad("Modal Compenents of Force Density [pu]", 80);
  io::write_fmt(unit, "(A)", "    ");
  io::write_fmt(unit, "(A)", title);
  io::write_fmt(unit, "(A)", "pu-Basis: Max. Force Density value: [N/m2]");
  io::write_fmt(unit, "(A)", "    ");
  if (npos < 2) return;
  // Two or fewer orders give ns = 0, and then only the mean series is analysed.
  const int ns = std::clamp(orders - 2, 0, kHarmonicRowOrders - 2);
  ForceDens2dTab& record = *state().calc.force_dens;
  ForceDens2dTab::Set& set = record.sets[static_cast<std::size_t>(slot - 1)];
  // The maxima are taken before the first position is overwritten, so its delivered values still
  // count towards the per-unit base.
  const float max_n = largest_density(nmean, ncos, nsin, npos, ns);
  const float max_t = largest_density(tmean, tcos, tsin, npos, ns);
  set.max_1 = max_n;
  set.max_2 = max_t;
  // Asks for two orders fewer than half the positions: 37 positions give 19 - 2 = 17. Two
  // positions give -1, which the clamp turns into 0.
  const int mreq = std::clamp(nint(static_cast<float>(npos) / 2.0f) - 2, 0, 99);
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  // A rotation over 45 degrees fits 8 times into a turn, so its order 1 is order 8 of the full
  // circle. The test for a zero range keeps the division defined.
  const int factor = mc.move_action == 0 && mc.range_phi != 0.0f
                         ? nint(360.0f / mc.range_phi)
                         : 1;
  const auto last = need - 1;
  nmean[0] = nmean[last];
  tmean[0] = tmean[last];
  float sum_n = 0.0f, sum_t = 0.0f;
  for (std::size_t p = 0; p < need; ++p) {
    sum_n += nmean[p];
    sum_t += tmean[p];
  }
  const float avg_n = sum_n / static_cast<float>(npos), avg_t = sum_t / static_cast<float>(npos);

  io::write_fmt(unit, "(A)", "F(0,0): DC-Component    ");
  io::write_fmt(unit, "(A)", "F(M,0): cos(Mt-phi); M > 0     ");
  io::write_fmt(unit, "(A)", "F(0,N): cos(Nx-phi); N > 0     ");
  io::write_fmt(unit, "(A)", "F(M,N): cos(Nx-Mt-phi); M > 0, N > 0 ");
  io::write_fmt(unit, "(A)", "    ");
  io::write_fmt(unit, "( A37, A1, F10.2 )", "Averidge Normal Force Density:[N/mm2]", kTab,
                avg_n * 1e-6f);
  io::write_fmt(unit, "( A37, A1, F10.2 )", "Max. Normal Force Density:    [N/mm2]", kTab,
                max_n * 1e-6f);
  io::write_fmt(unit, "( A37, A1, F10.2 )", "Max. Current             :    [A]    ", kTab, current);
  io::write_fmt(unit, "( A37, A1, F10.2 )", "Skew angle               :    [Degr] ", kTab,
                state().base.machine->skew_angle);
  if (skew_flag != 0)
    io::write_fmt(unit, "( A28, A1, I2 )", "Number of skew steps     :     ", kTab, skew_steps);
  io::write_fmt(unit, "(A)", "    ");
  // Leaves before max_n would become a divisor. The maxima are stored by now, but the slot's
  // tables keep what they held.
  if (max_n < 1e-6f) return;

  Part normal{&set.normal, &set.normal_1, &set.normal_2};
  analyse(normal, positions, nmean, ncos, nsin, npos, ns, mreq, max_n, factor, false);
  write_sections(unit, normal, "Normal Force [pu]:", "Normal Force AN [pu]:",
                 "Normal Force BN [pu]:", true);
  record.counts[0] = ns;
  record.counts[1] = normal.mk;

  io::write_fmt(unit, "( A37, A1, F10.2 )", "Tang.  Zero-Force Density:    [N/mm2]", kTab,
                avg_t * 1e-6f);
  io::write_fmt(unit, "( A37, A1, F10.2 )", "Max. Tang.  Force Density:    [N/mm2]", kTab,
                max_t * 1e-6f);
  // The same guard for the tangential base; the normal tables are complete at this point.
  if (max_t < 1e-6f) return;
  Part tangential{&set.tangential, &set.tangential_1, &set.tangential_2};
  analyse(tangential, positions, tmean, tcos, tsin, npos, ns, mreq, max_t, factor, true);
  write_sections(unit, tangential, "Tangential Force [pu]:", "Tangential Force AN [pu]:",
                 "Tangential Force BN [pu]:", false);
  record.counts[2] = tangential.nk;
  record.counts[3] = tangential.mk;
}

}  // namespace quelm::calc
