// The frame of reference of the fast flux-linkage identification: the no-load reference (magnet
// flux linkage and d-axis angle from the first winding's no-load flux over one period) and the
// grid of d- and q-axis currents with its small-current corrections.
#pragma once

#include <array>
#include <span>

namespace quelm::calc {

struct IdentGrid;

// Rows (q-axis currents) and columns (d-axis currents) of the grid tables.
inline constexpr int kPsidqRows = 16;
inline constexpr int kPsidqCols = 16;

// `psidq_grid`: row i (q-axis current index, 0-based here) of column j (d-axis current index)
// in `table[j][i]`. Currents in A (peak), beta in degrees (atan2(Id, Iq)), flux linkages in
// Vs/mm (peak), torque in N m of the machine, Ld and Lq in H/mm.
struct PsidqGrid {
  using Table = std::array<std::array<float, kPsidqRows>, kPsidqCols>;
  int n_q = 0;
  int n_d = 0;
  double scale = 0.0;  // current scale U, A
  Table id{}, iq{}, amp{}, beta{}, psi_d{}, psi_q{}, torque{}, ld{}, lq{};
  std::array<float, kPsidqRows> psi_magn{};   // per row: the magnet flux linkage of Ld
  std::array<float, kPsidqCols> col_beta{};   // per column: the beta of its last row
  float max_abs_iq = 0.0f;                    // the largest |Iq| of the grid
  bool column_added = false;                  // the column at Id = 0.001 A was added
};

// The no-load reference: Psi_magn0 (Vs/mm, peak of the fundamental per mm) and phi0 (radians,
// 0 <= phi0 < 2 pi).
struct PsidqNoload {
  double psi_magn0 = 0.0;
  double phi0 = 0.0;
};

// The no-load reference from the positions (radians) and the first winding's flux linkage
// (Vs) of the no-load run. `period_deg` the movement period (360 / p), `omega` the electrical
// angular frequency (rad/s), `length_mm` the iron length. A run short of 0.8 of the period is
// continued by half-period antisymmetry; the last sample becomes the period end with the first
// ordinate. A reluctance rotor gets Psi_magn0 0 and phi0 = -(phase of the first winding).
PsidqNoload psidq_noload_reference(std::span<const double> pos_rad, std::span<const double> flux,
                                   double period_deg, double omega, double length_mm,
                                   bool reluctance, double first_phase_deg);

// The current grid from the ordered limits and the corrected steps (A): n_d, n_q, U, every
// point's Id, Iq, amplitude and beta with the small-current corrections, and the column at
// Id = 0.001 A when the grid has neither a zero point nor a zero-d point. The d step must leave
// room for that column (see `psidq_order_current_ranges`); a grid that would not fit is cut to
// the table.
void psidq_current_grid(double minid, double maxid, double miniq, double maxiq, double delta_d,
                        double delta_q, bool reluctance, PsidqGrid& grid);

// Whether one of the d values minid + k delta_d of the grid counts as zero (within 1 % of the
// current scale U): then the grid has its zero column and adds none.
bool psidq_d_axis_has_zero(double minid, double maxid, double delta_d, double miniq,
                           double maxiq);

// After the loop: every Id and Iq whose magnitude over U is below 0.005 becomes 0.
void psidq_zero_small_currents(PsidqGrid& grid);

}  // namespace quelm::calc
