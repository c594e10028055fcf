// The flux tables of a run with a single position: one table per winding and one per further
// observed entity (flux or induction point), every current step in its own block.
#include <algorithm>
#include <cmath>
#include <string>

#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc::result_file {

namespace {

// The mode picks the label and thereby the unit: 0 is 1/min, 1 is m/s, any other value Hz. The
// number itself is run.speed unconverted, so it must already be in the unit that the mode implies.
void speed_line(const Layout& l) {
  const char* label = l.mode == 0   ? "Results for speed [1/min]:               "
                      : l.mode == 1 ? "Results for speed [m/s]:                 "
                                    : "Results for frequency [Hz]:                 ";
  param_line(l.unit, label, l.run.speed);
}

void point_position(const Layout& l, int w) {
  const std::size_t i = static_cast<std::size_t>(w - 1);
  const float x = l.wdg.pt_x[i], y = l.wdg.pt_y[i];
  if (l.mode == 1) {
    io::write_fmt(l.unit, "( A20,1X,A1,F10.3,A1,F10.3 )", "Position x, y [mm]:", kTab,
                  x * 1000.0f, kTab, y * 1000.0f);
  } else {
    float r = 0.0f, phi = 0.0f;
    model::cart_to_pol(x, y, r, phi);
    io::write_fmt(l.unit, "( A20,1X,A1,F10.3,A1,F10.3 )", "Position r[mm], phi [Degr]:", kTab,
                  r * 1000.0f, kTab, phi * 180.0f / 3.1415927f);
  }
}

// One row of an induction point. The grids hold only the two components, so the magnitude is
// formed here: 0.6 and 0.8 print 1.0 in the fifth column. The current comes from the caller, which
// has already looked it up for this row.
void induction_line(const Layout& l, int k, int w, int s, float current) {
  const float b1 = l.res.pos_ind_b1.at(k, w, s, 1), b2 = l.res.pos_ind_b2.at(k, w, s, 1);
  io::write_fmt(l.unit,
                indexed(k, ",1X,A1,1X,F10.3,1X,A1,1X,G11.4,1X,A1,1X,G11.4,1X,A1,1X,G11.4,A1,"
                           "F7.1,A1,F10.3)"),
                k, kTab, l.displacement(k, false), kTab, b1, kTab, b2, kTab,
                std::sqrt(b1 * b1 + b2 * b2), kTab, l.res.pos_mue_r.at(k, w, s, 1), kTab, current);
}

// peak and nonzero come from the scan in single_position_tables. Without any winding current, or
// with excitation kind 2, the heading gives the magnetization of step 1 in place of the current
// angle and peak.
void winding_table(Layout& l, float peak, bool nonzero) {
  const int u = l.unit;
  separator(u);
  io::write_fmt(u, "(A)", "Windings Data : Displ, Flux_k, Current ");
  io::write_fmt(u, "(A)", "QUELM internal flux and voltage multiplied by:");
  io::write_fmt(u, "(A)", "armature length x total number of poles/number of poles simulated");
  if (nonzero && l.run.exc_kind != 2) {
    // The angle is that of the last beta; with no betas, or a last beta of exactly 0,
    // run_angle_iup is printed instead. Testing the count first keeps beta() from being asked for
    // index 0.
    const float last_beta = l.betas > 0 ? l.beta(l.betas) : 0.0f;
    param_line(u, "Results for Angle I-Up [Degree]:         ",
               l.betas < 1 || last_beta == 0.0f ? l.run.run_angle_iup : last_beta);
    param_line(u, "Results for current peak [A]:            ", peak);
  } else {
    param_line(u, "Results for Magnetization   [T]:         ", l.step_value(1));
  }
  separator(u);
  speed_line(l);
  const char* head = "(A6,1X,A1,1X,A7,1X,A1,1X,A7,1X,A1,2X,A9)";
  const std::string flux = l.axisym ? std::string(" [Vs]      ") : l.flux_label;
  if (l.run.exc_kind == 1 || l.run.exc_kind == 3) {
    io::write_fmt(u, head, "F-Path", kTab, "Displ.", kTab, " Flux_k", kTab, "Current_k");
    io::write_fmt(u, head, "      ", kTab, l.disp_label, kTab, flux, kTab, "  [A]  ");
  } else {
    io::write_fmt(u, head, "F-Path", kTab, "Displ.", kTab, " Flux_k", kTab, " Magnet_1");
    io::write_fmt(u, head, "      ", kTab, l.disp_label, kTab, flux, kTab, " [T]   ");
  }
  for (int w = 1; w <= l.windings; ++w) {
    separator(u);
    flux_area_line(l, w);
    for (int s = 1; s <= l.steps; ++s) {
      // The heading is written once per winding, ahead of step 1. The rows of later steps follow
      // directly with k starting again at 1, so 3 steps of 10 positions give 30 rows under one
      // heading.
      if (s == 1) {
        separator(u);
        io::write_fmt(u, "(A)", "Flux observed: ");
      }
      for (int k = 1; k <= l.positions; ++k)
        io::write_fmt(u, indexed(k, ",1X,A1,1X,F10.3,1X,A1,1X,G11.4,1X,A1,1X,G11.4)"), k, kTab,
                      l.displacement(k, false), kTab, l.res.flux_grid.at(k, w, s, 1), kTab,
                      l.i1(k, w, s));
    }
  }
}

// Covers the indices after the windings: with 3 windings and 5 observed entries it writes tables
// for 4 and 5. The entity's kind code selects both the column heading and the row layout, so a
// heading and the row format that belongs to it have to be changed together.
void observed_table(Layout& l) {
  const int u = l.unit;
  separator(u);
  io::write_fmt(u, "(A)", "Observed Data : Displ, Flux_k/Induction, Current ");
  io::write_fmt(u, "(A)", "Elements observed during calculation:          ");
  io::write_fmt(u, "(A)", "QUELM internal flux and voltage multiplied by: ");
  io::write_fmt(u, "(A)", "armature length                                ");
  const std::string flux = l.axisym ? std::string(" [Vs]      ") : l.flux_label;
  const bool current_kind = l.run.exc_kind == 1 || l.run.exc_kind == 3;
  for (int w = l.windings + 1; w <= l.observed; ++w) {
    const int code = l.wdg.flux_kind2[static_cast<std::size_t>(w - 1)];
    separator(u);
    if (code <= 29) {
      const char* f = "(A6,1X,A1,1X,A6,1X,A1,1X,A7,1X,A1,1X,A7,1X,A1,1X,A9)";
      if (current_kind) {
        io::write_fmt(u, f, "F-Path", kTab, "Angle", kTab, "Current_wdg", kTab, " Flux_k", kTab,
                      "Current_k");
        io::write_fmt(u, f, "      ", kTab, "DEGREE", kTab, "  [A]  ", kTab, flux, kTab,
                      "  [A]  ");
      } else {
        io::write_fmt(u, f, "F-Path", kTab, "Angle", kTab, " Magnet_1", kTab, " Flux_k", kTab,
                      "Current_k");
        io::write_fmt(u, f, "      ", kTab, "DEGREE", kTab, "  [T]  ", kTab, flux, kTab,
                      "  [A]  ");
      }
    } else if (code == kObsInductionPoint && (l.mode == 0 || l.mode == 1)) {
      const char* f = "(A6,1X,A1,1X,A6,1X,A1,A12,A1,A14,A1,A12,A1,A7,A1,1X,A9)";
      if (l.mode == 0) {
        io::write_fmt(u, f, "F-Path", kTab, "Angle", kTab, "Induction Br", kTab, "Induction Bphi",
                      kTab, "Induction B", kTab, " mue_r", kTab, "Current_k");
        io::write_fmt(u, f, "      ", kTab, "DEGREE", kTab, "  [T]  ", kTab, "  [T]  ", kTab,
                      "  [T]  ", kTab, "  [1]  ", kTab, " [A]  ");
      } else {
        io::write_fmt(u, f, "F-Path", kTab, "Angle", kTab, "Induction Bx", kTab, "Induction By",
                      kTab, "Induction B", kTab, " mue_r", kTab, "Current_k");
        io::write_fmt(u, f, "      ", kTab, "[mm]", kTab, "  [T]  ", kTab, "  [T]  ", kTab,
                      "  [T]  ", kTab, "  [1]  ", kTab, "  [A]  ");
      }
    }
    separator(u);
    flux_area_line(l, w);
    if (code == kObsInductionPoint) point_position(l, w);
    for (int s = 1; s <= l.steps; ++s) {
      separator(u);
      io::write_fmt(u, "(A)", "Current observed: ");
      for (int k = 1; k <= l.positions; ++k) {
        const float current = l.i1(k, w, s);
        // Induction points take their complete row from induction_line and skip the rest of the
        // loop body, so the flux grid is not read for them.
        if (code == kObsInductionPoint) {
          induction_line(l, k, w, s, current);
          continue;
        }
        const std::string f =
            indexed(k, ",1X,A1,1X,F10.3,1X,A1,1X,G11.4,1X,A1,1X,G11.4,1X,A1,1X,G11.4)");
        const float psi = l.res.flux_grid.at(k, w, s, 1);
        if (current_kind) {
          io::write_fmt(u, f, k, kTab, l.displacement(k, false), kTab, l.step_value(s), kTab, psi, kTab,
                        current);
        } else {
          io::write_fmt(u, f, k, kTab, l.displacement(k, false), kTab, current, kTab, psi, kTab,
                        l.step_value(s));
        }
      }
    }
  }
}

}  // namespace

// The currents are scanned before anything is written because the heading of the winding table
// already needs the peak. Only windings count, over all their steps and positions, and by absolute
// value: -12 A and 8 A give a peak of 12. Observed entities leave the peak unchanged.
void single_position_tables(Layout& l) {
  float peak = 0.0f;
  bool nonzero = false;
  for (int w = 1; w <= l.windings; ++w)
    for (int s = 1; s <= l.steps; ++s)
      for (int k = 1; k <= l.positions; ++k) {
        const float i = std::fabs(l.i1(k, w, s));
        if (i != 0.0f) nonzero = true;
        peak = std::max(peak, i);
      }
  // Each table is left out when its index range is empty: no windings means no winding table, and
  // observed equal to windings means no observed table.
  if (l.windings >= 1) winding_table(l, peak, nonzero);
  if (l.observed > l.windings) observed_table(l);
}

}  // namespace quelm::calc::result_file
