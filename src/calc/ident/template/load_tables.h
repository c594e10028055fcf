// The load tables of a PM synchronous machine: the identified inductances, equivalent
// excitation currents and coupling tables over current angle (rows) and current amplitude
// (columns), as the template Ld/Lq identification leaves them, the simulation file carries them
// and the load calculation holds them after reading it. Every table keeps element (row i,
// column j), both from 1, at (i - 1) + 37 (j - 1), the stride of the `.m` matrix writers, so a
// table goes to them as it is. Inductances are per millimetre of iron length (H/mm), currents
// amplitudes (A); the row angles run evenly from the first to the last angle (degrees).
//
// Also the reports of these tables share here: where a report line goes (`put_report_line`),
// the d and q parts of a current (`calc_dq_parts`) and the guarded division.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/units/fortran_io.h"

namespace quelm::calc {

// Rows a load table holds (its column stride) and the most currents it has.
inline constexpr int kLoadTableRows = 37;
inline constexpr int kMaxLoadCurrents = 101;

// The quantities of the identification in the order of the simulation file and of "ld_lq2.m":
// inductances in H/mm, excitation currents in A.
enum LoadQuantity { kLoadLd, kLoadLq, kLoadLhd, kLoadLhq, kLoadM, kLoadMh, kLoadIe, kLoadIeq };
inline constexpr int kLoadQuantities = 8;

struct LoadTables {
  bool operator==(const LoadTables&) const = default;
  int n_beta = 0;            // current-angle rows
  int n_cur = 0;             // current columns
  float first_beta = 0.0f;   // angle of row 1, degrees
  float last_beta = 0.0f;    // angle of row n_beta, degrees
  // The n_beta row angles as the identification left them and the simulation file lists them
  // (degrees); "ld_lq2.m" writes these, the load calculation spaces its rows by `beta_deg`.
  std::vector<float> betas;
  std::vector<float> currents;  // n_cur amplitudes, ascending
  // Synchronous, main and mutual inductances (H/mm), equivalent excitation currents (A).
  std::vector<float> ld, lq, lhd, lhq, m, mh, ie, ieq;
  // Filled by the Ld/Lq identification only: pole flux density (T), the leakage inductances
  // of its own separation (H/mm).
  std::vector<float> bp, lsd1, lsq1;
  // The leakage table of the phasor diagrams, Ld - Lhd plus the end-winding leakage, which
  // the load calculation prepares (H/mm).
  std::vector<float> lsigma;

  // Sizes the tables for the counts (all values, angles and currents 0). More than 37 rows or
  // 101 currents, or a negative count, is an IllegalArgumentException.
  void resize(int rows, int columns);

  // The position of element (row, column), both from 1.
  static constexpr std::size_t at(int row, int column) {
    return static_cast<std::size_t>(row - 1) +
           static_cast<std::size_t>(kLoadTableRows) * static_cast<std::size_t>(column - 1);
  }
  // The angle of the row (from 1), degrees: the first angle when there is one row.
  double beta_deg(int row) const;
  // The table of a quantity (LoadQuantity); another value is an IllegalArgumentException.
  std::vector<float>& table(int quantity);
  const std::vector<float>& table(int quantity) const;
};

// The means of the last Ld/Lq identification of the session (made empty on first use), which
// the identification leaves for the load calculation.
LoadTables& identified_tables();
// The tables the simulation file does not hold (Bp, Lsd1, Lsq1) into `read` from the last
// identification of the session, when its grid is that of `read` (the same angles and
// currents); otherwise `read` keeps them as they are.
void take_identified_couplings(LoadTables& read);

// `calc_dq_parts`: the d and q parts a sin(beta), a cos(beta) of the amplitude a at the
// current angle beta (rad, from the q axis).
void calc_dq_parts(double amplitude, double beta, double& d_part, double& q_part);

// The quotient with a divisor of magnitude below 1e-16 replaced by 1e-16 of its sign (+ for
// 0): the divisions of the table conversions never fail.
double guarded_div(double numerator, double divisor);

// The speed of `machine_param` (1/min, signed) in revolutions per second: the load tables'
// reactances are omega l L with omega = 2 pi n p.
double load_speed_rps();

// One line of a report on `unit`: a file unit above 0; standard error for unit 0 (no report
// file open); nothing for a negative unit. A failed write is an IOException.
void put_report_line(int unit, std::string_view line);

// Every record of a formatted write (`format`, the items `a`) as one report line.
template <class... A>
void put_report_fmt(int unit, std::string_view format, const A&... a) {
  const std::string text = io::fmt_string(format, a...);
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    put_report_line(unit, std::string_view(text).substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
}

// One list-directed write of the items as report lines.
template <class... A>
void put_report_list(int unit, const A&... a) {
  auto items = io::detail::out_list(a...);
  const io::WriteResult r = io::list_write(items);
  for (const std::string& line : r.records) put_report_line(unit, line);
}

}  // namespace quelm::calc
