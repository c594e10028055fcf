// The winding flux and voltage tables of a run over two or more positions (per step, entity
// and current step the flux, the voltages from the flux slope and from the Fourier series, the
// current and the voltage with the resistive drop, then the Fourier table) and the Fourier
// tables of the winding currents of non-sinusoidal current shapes.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/fourier_sections.h"
#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"

namespace quelm::calc::result_file {

namespace {

struct FourierWork {
  std::array<float, kFourLongOrders> a{}, b{};
  std::array<float, kFourLongOrders + 1> c{}, v{};
};

// Clears amplitudes (and voltages) of the orders n .. len - 1.
void clear_from(FourierWork& f, int n, int len) {
  for (int k = std::max(n, 0); k < std::min(len, kFourLongOrders + 1); ++k) {
    f.c[static_cast<std::size_t>(k)] = 0.0f;
    f.v[static_cast<std::size_t>(k)] = 0.0f;
  }
}

// The half-wave mode of `four_coeff_long`: the first half of an antiperiodic wave, mean 0.
constexpr int kHalfWave = 1;

void flux_table(Layout& l, int b, int w, int s) {
  const int u = l.unit;
  const int p = l.positions;
  separator(u);
  io::write_fmt(u, "(A)", "Flux observed: ");
  std::vector<float> d(static_cast<std::size_t>(p)), y(static_cast<std::size_t>(p));
  for (int k = 1; k <= p; ++k) {
    d[static_cast<std::size_t>(k - 1)] = l.four_x(k);
    y[static_cast<std::size_t>(k - 1)] = l.res.flux_grid.at(k, w, s, b);
  }
  FourierWork f;
  // The voltage of the series is taken at the positions themselves; the analysis ends at the
  // whole periods the positions cover.
  std::vector<float> at = d;
  const int m = cut_at_whole_periods(d, y, p, l.period);
  int n = four_order_count(m);
  float mean = 0.0f, span = 0.0f;
  // The series of the positions is the derivative's only where its period is the movement
  // period (or where the window is the first half of the antiperiodic flux, as the current
  // sections of the file read a curve).
  const float window_span = d[static_cast<std::size_t>(m - 1)] - d.front();
  const WindowReading window = window_reading(window_span, l.period, static_cast<std::size_t>(m));
  four_coeff_long(m, n, window == WindowReading::HalfPeriod ? kHalfWave : 0, d, y, mean, f.a, f.b,
                  f.c, span);
  const int fourier_flag = window == WindowReading::Short ? 0 : l.fourier_flag;
  // Over a window of several movement periods order k of the series is the harmonic k /
  // periods of the period, whose angular frequency is k omega / periods.
  const float omega = window == WindowReading::Periods
                          ? l.omega / static_cast<float>(whole_periods(window_span, l.period))
                          : l.omega;
  f.v[0] = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const float kw = static_cast<float>(k) * omega;
    f.v[static_cast<std::size_t>(k)] = kw * f.c[static_cast<std::size_t>(k)];
    const float a = f.a[i];
    f.a[i] = kw * f.b[i];
    f.b[i] = -kw * a;
  }
  std::vector<float> u_four(static_cast<std::size_t>(p));
  four_synth(u_four, at, span, p, 0.0f, f.a, f.b, n);

  flux_area_line(l, w);
  const char* head = "(A6,1X,A1,1X,A6,1X,A1,1X,A6,1X,A1,A12,A1,A12,A1,A11,A1,A16)";
  io::write_fmt(u, head, "F-Path", kTab, "Displ.", kTab, "Flux_k", kTab, "Voltage Dpsi", kTab,
                "Voltage Four", kTab, "Current_K", kTab, "Voltage Four+i*R");
  const char* disp = l.run.move_flag == 0 ? "[ ms ]" : (l.mode == 0 ? "[Degr]" : " [mm] ");
  if (l.axisym) {
    io::write_fmt(u, head, "      ", kTab, disp, kTab, " [Vs]  ", kTab, "[V]", kTab, "[V]", kTab,
                  "   [A]   ", kTab, "[V]");
  } else if (l.per_mm) {
    io::write_fmt(u, head, "      ", kTab, disp, kTab, " [Vs/mm] ", kTab, " [V/mm] ", kTab,
                  " [V/mm] ", kTab, "  [A]  ", kTab, "[V]");
  } else {
    io::write_fmt(u, head, "      ", kTab, disp, kTab, " [Vs] ", kTab, "[V] ", kTab, "[V] ", kTab,
                  " [A]  ", kTab, "[V]");
  }

  const bool not_winding = w > l.windings && l.wdg.flux_kind[static_cast<std::size_t>(w - 1)] != kSrcWinding;
  double last_slope = 0.0;
  for (int k = 1; k <= p; ++k) {
    const float psi = l.res.flux_grid.at(k, w, s, b);
    double slope = 0.0;
    if (k == 1) {
      const double dx = static_cast<double>(l.x(2)) - l.x(1);
      slope = std::fabs(dx) > 0.0 ? (static_cast<double>(l.res.flux_grid.at(2, w, s, b)) - psi) / dx : 0.0;
    } else if (k < p) {
      slope = calc_curr_slope(l.x(k - 1), l.x(k), l.x(k + 1), l.res.flux_grid.at(k - 1, w, s, b),
                              psi, l.res.flux_grid.at(k + 1, w, s, b), l.x(k));
    } else {
      const double dx = static_cast<double>(l.x(p)) - l.x(p - 1);
      slope = dx != 0.0 ? (psi - static_cast<double>(l.res.flux_grid.at(p - 1, w, s, b))) / dx
                        : last_slope;
    }
    last_slope = slope;
    const float u_slope =
        l.run.move_flag == 0 ? static_cast<float>(slope) : l.speed_factor * static_cast<float>(slope);
    const float dk = l.mode == 0 ? l.x(k) * 180.0f / 3.1415927f : l.x(k) * 1000.0f + l.run.pos_offset;
    d[static_cast<std::size_t>(k - 1)] = dk;
    const float current = not_winding ? l.i1(k, 1, s) : l.res.curr_grid.at(k, w, s, b);
    l.peak = std::max(l.peak, current);
    const float uf = fourier_flag == 0 ? 0.0f : u_four[static_cast<std::size_t>(k - 1)];
    io::write_fmt(u,
                  indexed(k, ",1X,A1,F10.3,1X,A1,G12.5,1X,A1,F12.5,1X,A1,F12.5,1X,A1,1X,F11.4,1X,"
                             "A1,1X,F12.5)"),
                  k, kTab, dk, kTab, psi, kTab, u_slope, kTab, uf, kTab, current, kTab,
                  uf + l.run.stator_resistance * current);
  }
  if (fourier_flag != 1) return;
  clear_from(f, n, l.run.four_tab_len);
  const char* label = l.per_mm && !l.axisym ? "Flux [Vs/mm]     Peak         "
                                            : "Flux [Vs]        Peak         ";
  file_multi_four_max2(u, f.c, f.v, n, "Voltage of Winding", 1.0f, l.run.arm_length, label, f.a,
                       f.b, 1);
}

}  // namespace

void flux_voltage_tables(Layout& l) {
  const int u = l.unit;
  for (int w = 1; w <= l.observed; ++w)
    for (int s = 1; s <= l.steps; ++s)
      for (int k = 1; k <= l.positions; ++k) l.peak = std::max(l.peak, std::fabs(l.i1(k, w, s)));
  separator(u);
  io::write_fmt(u, "(A)", "Windings Data : Displ, Flux_k, Voltage, Current ");
  if (l.mode > 1 || l.observed == l.windings) {
    io::write_fmt(u, "(A)", "Elements observed during calculation:         ");
    io::write_fmt(u, "(A)", "QUELM internal flux and voltage multiplied by:");
    io::write_fmt(u, "(A)", "armature length                               ");
  }
  const char* label = l.mode == 0   ? "Results for speed [1/min]:              "
                      : l.mode == 1 ? "Results for speed [m/s]:                "
                                    : "Results for frequency [Hz]:             ";
  param_line(u, label, l.run.speed);
  if (l.run.exc_kind == 2) param_line(u, "Results for Magnetization   [T]:", l.step_value(1));
  l.flux_tables = true;
  const int blocks = l.run.num_id_steps > 0 ? l.run.num_id_steps : l.betas;
  for (int b = 1; b <= blocks; ++b) {
    if (l.peak > 0.0f) {
      separator(u);
      block_param_line(l, b);
    }
    for (int w = 1; w <= l.observed; ++w) {
      if (l.wdg.flux_kind2[static_cast<std::size_t>(w - 1)] > 29) continue;
      for (int s = 1; s <= l.steps; ++s) flux_table(l, b, w, s);
    }
  }
}

void current_fourier_sections(Layout& l) {
  const int p = l.positions;
  std::vector<float> d(static_cast<std::size_t>(p)), y(static_cast<std::size_t>(p));
  for (int w = 1; w <= l.windings; ++w) {
    int n = four_order_count(p);
    for (int k = 1; k <= p; ++k) {
      d[static_cast<std::size_t>(k - 1)] = l.four_x(k);
      y[static_cast<std::size_t>(k - 1)] = l.i1(k, w, l.steps);
    }
    const std::string text = io::fmt_string("(I6)", w);
    int m = p;
    const float last = d[static_cast<std::size_t>(p - 1)];
    const int half = last < 0.6f * l.period ? 1 : 0;
    if (last > l.period) {
      int end = p;
      calc_multi_search(d, y, end, m, l.period);
    }
    FourierWork f;
    float mean = 0.0f, span = 0.0f;
    four_coeff_long(m, n, half, d, y, mean, f.a, f.b, f.c, span);
    f.v[0] = 0.0f;
    if (n < l.run.four_tab_len) clear_from(f, n, l.run.four_tab_len);
    file_multi_four_max2(l.unit, f.c, f.v, n, "Current in Winding  " + text, 0.0f,
                         l.run.arm_length, "Current [A]      Peak         ", f.a, f.b, 1);
  }
}

}  // namespace quelm::calc::result_file
