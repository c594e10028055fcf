/*
 * Sizes and addresses the load tables, keeps one set of them for the whole session, and holds
 * small helpers for the calculations and reports built on them. An identification leaves its means
 * in the set behind identified_tables, and take_identified_couplings copies three of those tables
 * into another set that stands on the same grid. resize must come before elements are reached
 * through at, because the vectors start out empty.
 */
#include "calc/ident/template/load_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {

namespace load_tables_detail {

// The member table of a quantity, for the const and the mutable tables alike.
template <class Tables>
auto& quantity_table(Tables& t, int quantity) {
  switch (quantity) {
    case kLoadLd: return t.ld;
    case kLoadLq: return t.lq;
    case kLoadLhd: return t.lhd;
    case kLoadLhq: return t.lhq;
    case kLoadM: return t.m;
    case kLoadMh: return t.mh;
    case kLoadIe: return t.ie;
    case kLoadIeq: return t.ieq;
    default: break;
  }
  QUELM_THROW(IllegalArgumentException, "load tables: no quantity " + std::to_string(quantity));
}

}  // namespace load_tables_detail

void LoadTables::resize(int rows, int columns) {
  // Checked before a member changes, so a refused call leaves the tables as they were.
  if (rows < 0 || columns < 0 || rows > kLoadTableRows || columns > kMaxLoadCurrents)
    QUELM_THROW(IllegalArgumentException,
                "load tables of " + std::to_string(rows) + " angles and " +
                    std::to_string(columns) + " currents: at most " +
                    std::to_string(kLoadTableRows) + " and " + std::to_string(kMaxLoadCurrents));
  n_beta = rows;
  n_cur = columns;
  betas.assign(static_cast<std::size_t>(rows), 0.0f);
  currents.assign(static_cast<std::size_t>(columns), 0.0f);
  // The column stride stays 37 however few rows are used: 3 rows and 2 columns take 74 elements,
  // and element (2, 2) sits at 1 + 37 = 38.
  const std::size_t size = static_cast<std::size_t>(kLoadTableRows) *
                           static_cast<std::size_t>(std::max(columns, 1));
  for (std::vector<float>* t : {&ld, &lq, &lhd, &lhq, &m, &mh, &ie, &ieq, &bp, &lsd1, &lsq1,
                                &lsigma})
    t->assign(size, 0.0f);
}

double LoadTables::beta_deg(int row) const {
  // One row would make the divisor n_beta - 1 zero. With 7 rows from -60 to 0, row 3 gives -60 + 2
  // * 60 / 6 = -40.
  if (n_beta <= 1) return first_beta;
  return static_cast<double>(first_beta) +
         static_cast<double>(row - 1) *
             (static_cast<double>(last_beta) - static_cast<double>(first_beta)) /
             static_cast<double>(n_beta - 1);
}

std::vector<float>& LoadTables::table(int quantity) {
  return load_tables_detail::quantity_table(*this, quantity);
}

const std::vector<float>& LoadTables::table(int quantity) const {
  return load_tables_detail::quantity_table(*this, quantity);
}

LoadTables& identified_tables() {
  auto& records = state().calc.ident_means;
  if (!records) records = std::make_unique<LoadTables>();
  return *records;
}

void take_identified_couplings(LoadTables& read) {
  const LoadTables& kept = identified_tables();
  // The grids must match exactly, float for float. Before the first identification the kept set
  // has no rows, so a filled `read` keeps its own values.
  if (kept.n_beta != read.n_beta || kept.n_cur != read.n_cur || kept.betas != read.betas ||
      kept.currents != read.currents || kept.bp.size() != read.bp.size())
    return;
  read.bp = kept.bp;
  read.lsd1 = kept.lsd1;
  read.lsq1 = kept.lsq1;
}

void calc_dq_parts(double amplitude, double beta, double& d_part, double& q_part) {
  d_part = amplitude * std::sin(beta);
  q_part = amplitude * std::cos(beta);
}

double guarded_div(double numerator, double divisor) {
  constexpr double kSmallest = 1e-16;
  // A divisor of 0 turns 1 / 0 into 1e16 and 0 / 0 into 0.
  if (std::fabs(divisor) < kSmallest) divisor = std::signbit(divisor) ? -kSmallest : kSmallest;
  return numerator / divisor;
}

void put_report_line(int unit, std::string_view line) {
  if (unit < 0) return;
  if (unit == 0) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    return;
  }
  if (io::write_fmt(unit, "(A)", line) != io::kIostatOk)
    QUELM_THROW(IOException,
                "report on unit " + std::to_string(unit) + ": " + io::last_io_message());
}

double load_speed_rps() { return static_cast<double>(state().base.machine->speed) / 60.0; }

}  // namespace quelm::calc
