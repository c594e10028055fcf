/*
 * Turns the solved current grid into inductances and torques, prints them and keeps them for other
 * calculations. write_psidq_tables first has derive_psidq_inductances complete the grid in place,
 * then writes both tables, stores the results in the program state and ends with the loss and
 * air-gap sections. Without a result file the derivation and the stored results remain and only
 * the output is skipped. The derivation tests currents for exact zeros, so near-zero currents must
 * have been set to 0 before.
 */
#include "calc/ident/fastdrivers/psid_psiq_tables.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/induction_range.h"
#include "calc/ident/dqgrid/calc_ldlq_from_psi.h"
#include "calc/ident/dqgrid/file_airgap_four_id_iq.h"
#include "calc/ident/dqgrid/write_psidq_fe_losses.h"
#include "calc/multi/calc_results.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace {

constexpr const char* kPsidqNoloadFormat =
    "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";
constexpr const char* kPsidqHeadFormat = "(7(A12,A1))";
constexpr const char* kPsidqRowFormat = "(7(G11.4,A1))";
constexpr float kPsidqBetaZero = 0.01f;  // degrees
constexpr double kPsidqLdStart = 1e20;
constexpr float kPsidqLqFloor = 1e-8f;

// Takes row i (Iq) before column j (Id) and swaps them, since the tables are stored by columns.
float& cell(PsidqGrid::Table& t, int i, int j) {
  return t[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
}

void psidq_line(int unit, const char* text) { io::write_fmt(unit, "(A)", text); }

void psidq_heads(int unit, const char* const (&h)[7]) {
  const std::string t(1, '\t');
  io::write_fmt(unit, kPsidqHeadFormat, h[0], t, h[1], t, h[2], t, h[3], t, h[4], t, h[5], t,
                h[6], t);
}

void psidq_row(int unit, const float (&v)[7]) {
  const std::string t(1, '\t');
  io::write_fmt(unit, kPsidqRowFormat, v[0], t, v[1], t, v[2], t, v[3], t, v[4], t, v[5], t,
                v[6], t);
}

}  // namespace

void write_psidq_noload_block(int unit, float amplitude) {
  // Without a file the winding amplitudes also stay as they were.
  if (unit <= 0) return;
  const calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const std::string tab(1, '\t');
  psidq_line(unit, "");
  psidq_line(unit, kPsidqSeparator);
  psidq_line(unit, "Current Angles defined from no-load test :");
  psidq_line(unit, "");
  // Has to come before the loop: t refers to the program's winding table, from which the lines
  // print the amplitudes.
  calc::set_winding_amplitudes(amplitude);
  const int n = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string key = io::fmt_string("(I6)", t.keys[at]);
    io::write_fmt(unit, kPsidqNoloadFormat, "Area i:", "Winding      ", "Key:", tab, key, tab,
                  t.amplitude[at], tab, "[A]  ", tab, t.phases[at], tab, "Degr");
  }
  psidq_line(unit, "");
}

void derive_psidq_inductances(PsidqGrid& g, const PsidqTableInputs& in,
                              PsidqGrid::Table& sim) {
  const int nq = std::clamp(g.n_q, 0, kPsidqRows);
  const int nd = std::clamp(g.n_d, 0, kPsidqCols);
  const double half_mp = 0.5 * in.windings * in.pole_pairs;
  sim = PsidqGrid::Table{};
  // The first table's values: beta, Psi_q and the simulated torque.
  for (int j = 0; j < nd; ++j) {
    for (int i = 0; i < nq; ++i) {
      if (std::fabs(cell(g.beta, i, j)) < kPsidqBetaZero) cell(g.beta, i, j) = 0.0f;
      const double id = cell(g.id, i, j), iq = cell(g.iq, i, j);
      if (iq == 0.0) {
        cell(g.psi_q, i, j) = 0.0f;
        cell(sim, i, j) = 0.0f;
      } else {
        // Torque per mm, as the flux linkages are per mm: m = 3, p = 4, Psi_d = 0.001, Iq = 50,
        // Psi_q = 0.0015 and Id = -50 give 6 * (0.05 + 0.075) = 0.75.
        cell(sim, i, j) = static_cast<float>(
            half_mp * (cell(g.psi_d, i, j) * iq - cell(g.psi_q, i, j) * id));
      }
    }
  }
  // The magnet flux linkage per row: Psi_d where Id = 0 carries torque.
  g.psi_magn.fill(0.0f);
  // The torque tested is the one stored in the grid, not the simulated one. If several columns of
  // a row qualify, the last one wins. A reluctance rotor stores 0 here, which the next loop
  // replaces by psi_magn0.
  for (int j = 0; j < nd; ++j)
    for (int i = 0; i < nq; ++i)
      if (cell(g.id, i, j) == 0.0f && cell(g.iq, i, j) != 0.0f && cell(g.torque, i, j) != 0.0f)
        g.psi_magn[static_cast<std::size_t>(i)] = in.reluctance ? 0.0f : cell(g.psi_d, i, j);
  for (int i = 0; i < nq; ++i)
    if (g.psi_magn[static_cast<std::size_t>(i)] == 0.0f)
      g.psi_magn[static_cast<std::size_t>(i)] = static_cast<float>(in.psi_magn0);

  // Quotients.
  double lq_max = 0.0, ld_min = kPsidqLdStart, ld_max = 0.0;
  for (int j = 0; j < nd; ++j) {
    for (int i = 0; i < nq; ++i) {
      const double id = cell(g.id, i, j), iq = cell(g.iq, i, j);
      if (std::fabs(iq) > 0.0) {
        const double lq = std::fabs(cell(g.psi_q, i, j) / iq);
        cell(g.lq, i, j) = static_cast<float>(lq);
        lq_max = std::max(lq_max, lq);
        if (std::fabs(id) > 0.0) {
          // The magnet's share is taken off first: Psi_d = 0.001, Psi_magn = 0.002 and Id = -50
          // give 0.001 / 50 = 2e-5 H/mm.
          const double ld =
              std::fabs((cell(g.psi_d, i, j) - g.psi_magn[static_cast<std::size_t>(i)]) / id);
          cell(g.ld, i, j) = static_cast<float>(ld);
          if (!std::isnan(ld)) {
            ld_min = std::min(ld_min, ld);
            ld_max = std::max(ld_max, ld);
          }
        } else {
          cell(g.ld, i, j) = 0.0f;
        }
      } else {
        // The row before is already finished, so its Lq can be taken over; row 0 has no such row
        // and relies on the fill below.
        if (i > 0) cell(g.lq, i, j) = cell(g.lq, i - 1, j);
        cell(g.ld, i, j) = 0.0f;
      }
    }
  }
  // Fill rules where a quotient is undefined.
  const auto ld_mid = static_cast<float>((ld_min + ld_max) / 2.0);
  for (int j = 0; j < nd; ++j) {
    for (int i = 0; i < nq; ++i) {
      if (cell(g.iq, i, j) != 0.0f) continue;
      if (cell(g.lq, i, j) < kPsidqLqFloor) cell(g.lq, i, j) = static_cast<float>(lq_max);
      if (cell(g.id, i, j) != 0.0f) {
        // Row i + 1 has not been reached by this pass, so the value comes from the quotient loop
        // and not from a fill. The last row keeps its 0 until the final pass.
        if (i < nq - 1) cell(g.ld, i, j) = cell(g.ld, i + 1, j);
      } else if (i > 0 && j > 0) {
        cell(g.ld, i, j) = ld_mid;
      }
    }
  }
  // Has to precede the next pass, in which row 0 copies row 1 of its own column and would
  // otherwise find 0 there.
  for (int j = 0; j < nd; ++j)
    for (int i = 0; i < nq; ++i)
      if (cell(g.iq, i, j) != 0.0f && cell(g.id, i, j) == 0.0f) cell(g.ld, i, j) = ld_mid;
  // Rows are taken in ascending order, so a gap of several rows is closed by one value carried
  // from row to row.
  for (int j = 0; j < nd; ++j) {
    for (int i = 0; i < nq; ++i) {
      if (cell(g.ld, i, j) != 0.0f) continue;
      if (i == 0) {
        if (nq > 1) cell(g.ld, i, j) = cell(g.ld, 1, j);
      } else {
        cell(g.ld, i, j) = cell(g.ld, i - 1, j);
      }
    }
  }

  // The splines through every line, on the signed quotients.
  if (nq > 2 && nd > 2) {
    const auto n = static_cast<std::size_t>(nq * nd);
    std::vector<float> pa(n), pb(n), la(n), lb(n), a(static_cast<std::size_t>(nq)),
        b(static_cast<std::size_t>(nd));
    // One axis per direction is enough only while every column has the same Iq values and every
    // row the same Id values; they are read from the first column and the first row.
    for (int i = 0; i < nq; ++i) a[static_cast<std::size_t>(i)] = cell(g.iq, i, 0);
    for (int j = 0; j < nd; ++j) b[static_cast<std::size_t>(j)] = cell(g.id, 0, j);
    for (int j = 0; j < nd; ++j) {
      for (int i = 0; i < nq; ++i) {
        // The q index runs fastest: with nq = 5, row 2 of column 3 is element 17.
        const auto k = static_cast<std::size_t>(i + j * nq);
        pa[k] = cell(g.psi_q, i, j);
        pb[k] = cell(g.psi_d, i, j);
      }
    }
    calc::calc_ldlq_from_psi(nq, a, nd, b, pa, pb, la, lb, static_cast<float>(in.psi_magn0));
    for (int j = 0; j < nd; ++j) {
      for (int i = 0; i < nq; ++i) {
        const auto k = static_cast<std::size_t>(i + j * nq);
        // Replaces the quotients and their fills at every point; smaller grids keep them.
        cell(g.lq, i, j) = la[k];
        cell(g.ld, i, j) = lb[k];
      }
    }
  }
}

void write_psidq_tables(int unit, PsidqGrid& g, const PsidqTableInputs& in, int iterations) {
  ProgramState& s = state();
  PsidqGrid::Table sim{};
  // Needed even without a file, because the stored results below are built from it.
  derive_psidq_inductances(g, in, sim);
  const int nq = std::clamp(g.n_q, 0, kPsidqRows);
  const int nd = std::clamp(g.n_d, 0, kPsidqCols);
  const double len = in.length_mm != 0.0 ? in.length_mm : 1.0;

  if (unit > 0) {
    psidq_line(unit, " ");
    calc::write_induction_range(unit, iterations);
    psidq_line(unit, kPsidqSeparator);
    psidq_line(unit, "Function: PSID-Psiq-Identification");
    psidq_line(unit, "I, Psi : Peak values");
    psidq_line(unit, "");
    psidq_heads(unit, {"   Id      ", "   Iq      ", "Angle Beta ", "  Psi_d    ",
                       "  Psi_q    ", "Torque FE  ", "Torque Sim "});
    psidq_heads(unit, {"  [A]      ", "  [A]      ", "   [Degr]  ", "[Vs/mm]    ",
                       "[Vs/mm]    ", "[Nm/mm]    ", "[Nm/mm]    "});
    psidq_line(unit, "");
    // One block per Id. The grid's torque is that of the whole machine and is divided by the
    // length to stand beside the simulated one: 75 N m at 100 mm is 0.75.
    for (int j = 0; j < nd; ++j) {
      for (int i = 0; i < nq; ++i)
        psidq_row(unit, {cell(g.id, i, j), cell(g.iq, i, j), cell(g.beta, i, j),
                         cell(g.psi_d, i, j), cell(g.psi_q, i, j),
                         static_cast<float>(cell(g.torque, i, j) / len), cell(sim, i, j)});
      psidq_line(unit, "");
    }
    psidq_line(unit, kPsidqSeparator);
    psidq_line(unit, "Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification");
    psidq_line(unit, "");
    psidq_heads(unit, {"Curr Id    ", "Curr Iq    ", "     Ld    ", "     Lq    ",
                       " Psi_magn  ", " Torque FE ", " Torque Sim"});
    psidq_heads(unit, {"[A]    ", "[A]    ", "   [H/mm]  ", "   [H/mm]  ", "[Vs/mm]",
                       "[Nm/mm]    ", "[Nm/mm]    "});
    psidq_line(unit, "");
    const double half_mp = 0.5 * in.windings * in.pole_pairs;
    for (int j = 0; j < nd; ++j) {
      for (int i = 0; i < nq; ++i) {
        const double id = cell(g.id, i, j), iq = cell(g.iq, i, j);
        const double ld = cell(g.ld, i, j), lq = cell(g.lq, i, j);
        const double pm = g.psi_magn[static_cast<std::size_t>(i)];
        // Magnet torque plus reluctance torque. With Psi_magn = 0.002, Ld = 2e-5, Lq = 3e-5, Iq =
        // 50, Id = -50 and a factor of 6 this is 6 * (0.1 + 0.025) = 0.75, the same as from the
        // flux linkages.
        const auto t = static_cast<float>(half_mp * (iq * pm + (ld - lq) * iq * id));
        psidq_row(unit, {cell(g.id, i, j), cell(g.iq, i, j), cell(g.ld, i, j), cell(g.lq, i, j),
                         g.psi_magn[static_cast<std::size_t>(i)],
                         static_cast<float>(cell(g.torque, i, j) / len), t});
      }
      psidq_line(unit, "");
    }
  }

  // What other calculations read of the identification.
  calc::IdentGrid& ig = *s.calc.ident_grid;
  // ident_grid is indexed by row and then column, the reverse of the grid tables, and holds values
  // for the full length: 2e-5 H/mm at 100 mm is stored as 2e-3 H.
  for (int i = 0; i < nq; ++i) {
    const auto ri = static_cast<std::size_t>(i);
    ig.magnet_flux[ri] = static_cast<float>(g.psi_magn[ri] * len);
    ig.currents[ri] = std::fabs(cell(g.iq, i, 0));
    for (int j = 0; j < nd; ++j) {
      const auto cj = static_cast<std::size_t>(j);
      ig.ld[ri][cj] = static_cast<float>(cell(g.ld, i, j) * len);
      ig.lq[ri][cj] = static_cast<float>(cell(g.lq, i, j) * len);
      ig.id[ri][cj] = cell(g.id, i, j);
      ig.iq[ri][cj] = cell(g.iq, i, j);
    }
  }
  // The derivation clears small angles in the beta table only, so these keep the value the grid
  // gave them.
  for (int j = 0; j < nd; ++j) ig.angles[static_cast<std::size_t>(j)] = g.col_beta[static_cast<std::size_t>(j)];
  if (nq > 0 && nd > 0) {
    calc::CalcResultValues& r = *s.calc.result_values;
    // If the grid got its extra column, this last point is the one with Id near 0.
    r.ld = static_cast<float>(cell(g.ld, nq - 1, nd - 1) * len);
    r.lq = static_cast<float>(cell(g.lq, nq - 1, nd - 1) * len);
  }
  grf::view().graphics_on = 1;

  if (unit > 0) {
    // An element is one d column with its q rows, hence the length nd. The two calls below take
    // the counts in opposite order.
    const std::span<const calc::IdIqGridRow> id(g.id.data(), static_cast<std::size_t>(nd));
    const std::span<const calc::IdIqGridRow> iq(g.iq.data(), static_cast<std::size_t>(nd));
    // Losses not held over the grid leave their tables out (the message line says so); the
    // air-gap section after them is a result of its own.
    if (in.fe_losses) (void)calc::write_psidq_fe_losses(unit, in.speed, nd, nq, id, iq);
    int u = unit;
    calc::file_airgap_four_id_iq(u, nq, nd, id, iq);
  }
}

}  // namespace quelm::calc
