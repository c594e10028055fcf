// The load tables of a PM synchronous machine: the identified inductances, equivalent
// excitation currents and coupling tables over current angle (rows) and current amplitude
// (columns), as the load calculation holds them after reading the PM simulation results.
// Every table keeps element (row i, column j), both from 1, at (i - 1) + 37 (j - 1), the
// stride of the `.m` matrix writers. Inductances are per millimetre of iron length (H/mm),
// currents amplitudes (A); the row angles run evenly from the first to the last angle
// (degrees).
//
// Also the reports of these tables share here: where a report line goes (`put_report_line`),
// the d and q parts of a current (`calc_dq_parts`) and the guarded division.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "calc/ldlqide/ident_load_tables.h"

namespace quelm::calc {

// Rows a load table holds (its column stride); the most currents it has: kMaxLoadCurrents.
inline constexpr int kLoadTableRows = 37;

struct LoadTables {
  int n_beta = 0;            // current-angle rows
  int n_cur = 0;             // current columns
  float first_beta = 0.0f;   // angle of row 1, degrees
  float last_beta = 0.0f;    // angle of row n_beta, degrees
  std::vector<float> currents;  // n_cur amplitudes, ascending
  // Synchronous, main and mutual inductances (H/mm), equivalent excitation currents (A).
  std::vector<float> ld, lq, lhd, lhq, m, mh, ie, ieq;
  // Filled by the Ld/Lq identification only: pole flux density (T), the leakage inductances
  // of its own separation (H/mm).
  std::vector<float> bp, lsd1, lsq1;
  // The leakage table of the phasor diagrams, Ld - Lhd plus the end-winding leakage, which
  // the load calculation prepares (H/mm).
  std::vector<float> lsigma;

  // Sizes the tables for the counts (all values 0, the currents 0). More than 37 rows or 101
  // currents, or a negative count, is an IllegalArgumentException.
  void resize(int rows, int columns);

  // The position of element (row, column), both from 1.
  static constexpr std::size_t at(int row, int column) {
    return static_cast<std::size_t>(row - 1) +
           static_cast<std::size_t>(kLoadTableRows) * static_cast<std::size_t>(column - 1);
  }
  // The angle of the row (from 1), degrees: the first angle when there is one row.
  double beta_deg(int row) const;
};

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

}  // namespace quelm::calc
