// The magnet data and demagnetisation sections of the result file: per magnet its remanence,
// coercive force, permeability, temperature, limits and area, then per evaluation the
// positions of strongest demagnetisation with the largest and mean opposing field and the
// demagnetised share of the magnet area.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/losses/demag_check.h"
#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"

namespace quelm::calc::result_file {

namespace {

// The three values of one position in the order they are written: the largest opposing field, the
// mean one and the share of the magnet area.
struct DemagValues {
  float h1 = 0.0f, h2 = 0.0f, a = 0.0f;
};

// Reads the arrays of the global program state, which are indexed step before beta, the reverse of
// the argument order here. Both fields change sign, so a stored -400 is returned as 400.
DemagValues demag_at(int k, int b, int s, int e, int m) {
  const DemagArrays& d = *state().calc.demag;
  DemagValues v;
  // Missing arrays or indices outside them give zeros. Only the first array is tested, so the
  // other two must be allocated with the same extents.
  if (!d.entmagn_h.allocated() || !d.entmagn_h.holds(k, s, b, e, m)) return v;
  v.h1 = -d.entmagn_h.at(k, s, b, e, m);
  v.h2 = -d.av_entmag_h.at(k, s, b, e, m);
  v.a = d.m95_entmag_h.at(k, s, b, e, m);
  return v;
}

// With two or more positions each evaluation gets its own title and columns; with a single
// position only the first does, and the later ones just add their line below.
void headings(const Layout& l, int e) {
  const int u = l.unit;
  const bool limit = l.run.demag_limit > 0.0f;
  if (e == 1 || l.positions >= 2) {
    io::write_fmt(u, "(/,A)", "[" + std::string(56, '*') + " ");
    if (l.run.demag_count < 2) {
      io::write_fmt(u, "(A)", "Demagnetisation:");
    } else {
      io::write_fmt(u, "(A, I3)", "Demagnetisation:", e);
    }
    const char* share = limit ? "% area demagnetized " : "% area H > Hx ";
    // The column sets follow the same order of tests as demag_line (one winding, two, beta layout,
    // three), and the two have to be changed together. The beta layout therefore takes effect only
    // from three windings on.
    if (l.windings <= 1) {
      io::write_fmt(u, limit ? "(A6,A1,A8,A1,A9,A1,A8,A1,A20)" : "(A6,A1,A8,A1,A9,A1,A8,A1,A14)",
                    "Displ.", kTab, "Current_wdg", kTab, "H max", kTab, "H av", kTab, share);
      io::write_fmt(u, "(A6,A1,A8,3X,A1,A9,A1,A8,A1,A8,A1,A20)", l.disp_label, kTab, "  [A]  ",
                    kTab, "[kA/m]");
    } else if (l.windings == 2) {
      io::write_fmt(u,
                    limit ? "(A6,A1,A8,A1,A9,A1,A9,A1,A8,A1,A20)" : "(A6,A1,A8,A1,A9,A1,A9,A1,A8,A1,A14)",
                    "Displ.", kTab, "Current_wdg", kTab, "Current_2", kTab, "H max", kTab, "H av",
                    kTab, share);
      io::write_fmt(u, "(A6,A1,A8,A1,A9,A1,A9,A1,A8,A1,A14)", "DEGREE", kTab, "  [A]  ", kTab,
                    "  [A]  ", kTab, "[kA/m]", kTab, "[kA/m]", kTab, " ");
    } else if (l.run.beta_layout != 0) {
      io::write_fmt(u, "(5(A,A))", limit ? "    Displ.  " : "   Displ.   ", kTab, "  Wdg.-Curr ",
                    kTab, " Angle Beta ", kTab, "   H max    ", kTab, "    H av    ", kTab);
      io::write_fmt(u, "(A,A)", limit ? "% area demagnetized  " : "% area H > Hx", kTab);
      io::write_fmt(u, "(6(A,A),/)", "   [Degr]   ", kTab, "      [A]   ", kTab, "   [Degr]   ", kTab,
                    "   [kA/m]   ", kTab, "   [kA/m]   ", kTab, std::string(12, ' '), kTab);
      io::write_fmt(u, "(A)", kTab);
    } else {
      const char* f = limit ? "(A6,A1,A9,A1,A9,A1,A9,A1,A8,A1,A8,A1,A20)"
                            : "(A6,A1,A9,A1,A9,A1,A9,A1,A8,A1,A8,A1,A14)";
      io::write_fmt(u, f, "Displ.", kTab, "Current_wdg", kTab, "Current_2", kTab, "Current_3", kTab,
                    "H max", kTab, "H av", kTab, limit ? "% area demagnetized " : "% area H > Hx");
      if (!limit)
        io::write_fmt(u, f, "DEGREE", kTab, "  [A]  ", kTab, "  [A]  ", kTab, "  [A]  ", kTab,
                      "[kA/m]", kTab, "[kA/m]", kTab, " ");
    }
  }
  io::write_fmt(u, "(A)", " ");
  io::write_fmt(u, "(A)", "Situation of max. Demagnetization:");
}

void demag_line(Layout& l, int k, int b, int s, const DemagValues& v) {
  const int u = l.unit;
  // The displacement includes the offset of linear runs, as in the force tables.
  const float d = l.displacement(k, true);
  if (l.windings <= 1) {
    io::write_fmt(u, "(F6.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.4)", d, kTab, l.i1(k, 1, s), kTab, v.h1,
                  kTab, v.h2, kTab, v.a);
  } else if (l.windings == 2) {
    io::write_fmt(u, "(F6.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.4)", d, kTab, l.i1(k, 1, s), kTab,
                  l.i1(k, 2, s), kTab, v.h1, kTab, v.h2, kTab, v.a);
  } else if (l.run.beta_layout != 0) {
    // The beta layout shows the current of the step and the beta angle in place of the winding
    // currents. magnet_sections runs its loop once even without beta steps, so the angle is then
    // written as 0 rather than read from the list.
    io::write_fmt(u, "(F8.2,A1,F9.1,A1, F8.1, A1, 3(F9.2,A1))", d, kTab, l.step_value(s), kTab,
                  l.betas > 0 ? l.beta(b) : 0.0f, kTab, v.h1, kTab, v.h2, kTab, v.a, kTab);
  } else {
    // Runs with more than three windings show the currents of the first three.
    io::write_fmt(u, "(F6.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.2,A1,F9.4)", d, kTab,
                  l.i1(k, 1, s), kTab, l.i1(k, 2, s), kTab, l.i1(k, 3, s), kTab, v.h1, kTab, v.h2,
                  kTab, v.a);
  }
  // Each line overwrites these cells, so after the section they hold the values of the line
  // written last.
  l.run.demag_cells = {v.h1, v.h2, v.a};
}

}  // namespace

void magnet_sections(Layout& l) {
  ResultFileRun& r = l.run;
  const int u = l.unit;
  // The factor is 1 at 20 degrees: a temperature of 120 with a coefficient of -0.1 % per degree
  // gives 100 * -0.1 / 100 + 1 = 0.9.
  r.temp_factor = (r.magnet_temp - 20.0f) * r.magnet_temp_coeff / 100.0f + 1.0f;
  // At most four magnets are written, and a negative count gives none.
  const int magnets = std::clamp(r.num_magnets, 0, 4);
  // At least one pass, so that runs without a beta list still get their lines.
  const int betas = std::max(l.betas, 1);
  const float p = r.demag_pct_limit;
  for (int m = 1; m <= magnets; ++m) {
    const std::size_t i = static_cast<std::size_t>(m - 1);
    // The remanence is stored squared; a negative value is raised to 0 before the root, which
    // would otherwise give NaN.
    const float br = std::sqrt(std::max(r.magnet_br_sq[i], 0.0f));
    // A remanence of 1.2 T and a magnet_nu of 0.95 give about -907.2 kA/m; the sign is negative
    // because the field opposes the magnetisation.
    const float hc = -(br * 795774.7f * r.magnet_nu / 1000.0f);
    io::write_fmt(u, "(A)", "");
    separator(u);
    io::write_fmt(u, "(A)", "Magnet Data:");
    param_line(u, "Remanence Br [T]:                        ", br);
    param_line(u, "Co. Force Hc (B=0) [kA/m]:               ", hc);
    param_line(u, "Rel. Permeability:                        ", r.magnet_nu != 0.0f ? 1.0f / r.magnet_nu : 0.0f);
    param_line(u, "Magn.Temperatur[grad]:                    ", r.magnet_temp);
    param_line(u, "Temp.coeficient Br   :                    ", r.magnet_temp_coeff);
    if (p > 0.0f) {
      param_line(u, "Limit demagnetization   [%]               ", p);
      // The limit is a percentage of the coercive force: 50 % of -907.2 kA/m is written as -453.6.
      param_line(u, "Limit demagnetization Hx [kA/m]           ", p * hc / 100.0f);
    } else if (r.demag_limit > 0.0f) {
      param_line(u, "Limit demagnetization Hx [kA/m]            ", p);
    } else {
      param_line(u, "Limit demagnetization Hx [kA/m]           ", p);
      param_line(u, "Limit demagn. Temp.Co [kA/m]              ", p);
    }
    param_line(u, "Total magnet area [mm**2]                 ", r.magnet_area[i] * 1.0e6f);
    io::write_fmt(u, "(A)", " H in magnet can be smaller than  H max ");
    io::write_fmt(u, "(A)", " H max <= Hx ");
    for (int e = 1; e <= r.demag_count; ++e) {
      headings(l, e);
      for (int s = 1; s <= l.steps; ++s)
        for (int b = 1; b <= betas; ++b) {
          // With a positive limit every position gets its line, and the search for the strongest
          // one is left out.
          if (r.demag_limit > 0.0f) {
            for (int k = 1; k <= l.positions; ++k) demag_line(l, k, b, s, demag_at(k, b, s, e, m));
            continue;
          }
          int strongest = 1;
          // Starting below 0 lets position 1 win even when all fields are 0. Equal values keep the
          // earlier position: fields of 200, 450, 450 select position 2.
          float largest = -1.0f;
          for (int k = 1; k <= l.positions; ++k) {
            const float h = std::fabs(demag_at(k, b, s, e, m).h1);
            if (h > largest) {
              largest = h;
              strongest = k;
            }
          }
          demag_line(l, strongest, b, s, demag_at(strongest, b, s, e, m));
        }
      // The search for the largest area belongs to runs with a limit of exactly 0; any other limit
      // ends the evaluation here.
      if (r.demag_limit != 0.0f) continue;
      // Only the last step and the last beta are searched here, unlike the lines above, which
      // cover each combination.
      int at = 1;
      float share = -1.0f;
      for (int k = 1; k <= l.positions; ++k) {
        const float a = demag_at(k, betas, l.steps, e, m).a;
        if (a > share) {
          share = a;
          at = k;
        }
      }
      // A largest share of 0, which is also what demag_at returns for missing data, leads to the
      // message instead of a line.
      if (share > 0.0f) {
        io::write_fmt(u, "(A)", "Situation of max. area with H < Hx");
        demag_line(l, at, betas, l.steps, demag_at(at, betas, l.steps, e, m));
      } else {
        io::write_fmt(u, "(A)", "No area with H > Hx");
      }
    }
  }
  io::write_fmt(u, "(A)", "");
}

}  // namespace quelm::calc::result_file
