#include "calc/ident/dialog/psi_dialog_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

constexpr const char* kSeparator = "[********************************************************";
constexpr const char* kHeadFormat = "(7(A12,A1))";
constexpr const char* kRowFormat = "(7(G11.4,A1))";
constexpr double kSnap = 0.005;
constexpr float kBetaZero = 0.01f;   // degrees
constexpr float kIdZero = 0.01f;     // A
constexpr double kLdStart = 1e20;
constexpr float kLqFloor = 1e-8f;

void line(int unit, const char* text) {
  if (unit > 0) io::write_fmt(unit, "(A)", text);
}

void heads(int unit, const char* const (&h)[7]) {
  if (unit <= 0) return;
  const std::string t(1, '\t');
  io::write_fmt(unit, kHeadFormat, h[0], t, h[1], t, h[2], t, h[3], t, h[4], t, h[5], t, h[6], t);
}

}  // namespace

PsiDialogResult psi_dialog_tables(int unit, IdentGrid& g, const PsiDialogInputs& in) {
  PsiDialogResult r;
  const int rows = std::clamp(in.n_rows, 0, kMaxGridAngles);
  const int cols = std::clamp(in.n_iq, 0, kMaxGridCurrents);
  const double imax = in.imax > 0.0 ? in.imax : 1.0;
  const double kt = 0.5 * in.pole_pairs * in.windings;
  const double len = in.arm_length != 0.0 ? in.arm_length : 1.0;
  auto at = [](IdentGrid::PsiGridTable& t, int i, int j) -> float& {
    return t[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  };
  auto magn = [&r](int j) -> float& { return r.psi_magn[static_cast<std::size_t>(j)]; };
  const std::string tab(1, '\t');

  // The currents on the axes again, as the grid laid them out.
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      if (std::fabs(at(g.grid_id, i, j)) / imax < kSnap) at(g.grid_id, i, j) = 0.0f;
      if (std::fabs(at(g.grid_iq, i, j)) / imax < kSnap) at(g.grid_iq, i, j) = 0.0f;
    }
  }

  line(unit, "[********************************************************");
  line(unit, "Function: PSID-Psiq-Identification");
  line(unit, "I, Psi : Peak values");
  line(unit, "");
  heads(unit, {"   Id      ", "   Iq      ", "Angle Beta ", "  Psi_d    ", "  Psi_q    ",
               "Torque FE  ", "Torque Sim "});
  heads(unit, {"  [A]      ", "  [A]      ", "   [Degr]  ", "[Vs/mm]    ", "[Vs/mm]    ",
               "[Nm/mm]    ", "[Nm/mm]    "});
  line(unit, "");
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const float id = at(g.grid_id, i, j), iq = at(g.grid_iq, i, j);
      float beta = at(g.grid_angle, i, j);
      if (std::fabs(beta) < kBetaZero) beta = 0.0f;
      float t_sim = 0.0f;
      if (iq == 0.0f) {
        at(g.grid_psi_q, i, j) = 0.0f;
        at(g.grid_torque, i, j) = 0.0f;
      } else {
        t_sim = static_cast<float>(kt * (iq * at(g.grid_psi_d, i, j) - at(g.grid_psi_q, i, j) * id));
      }
      if (unit > 0)
        io::write_fmt(unit, kRowFormat, id, tab, iq, tab, beta, tab, at(g.grid_psi_d, i, j), tab,
                      at(g.grid_psi_q, i, j), tab,
                      static_cast<float>(at(g.grid_torque, i, j) / len), tab, t_sim, tab);
    }
    line(unit, "");
  }

  // The magnet flux of every Iq step from the points on the q axis (the last row's remain).
  float last_psi_m = 0.0f;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) magn(j) = 0.0f;
    for (int j = 0; j < cols; ++j) {
      const float id = at(g.grid_id, i, j), iq = at(g.grid_iq, i, j);
      const float torque = at(g.grid_torque, i, j);
      if (id != 0.0f || std::fabs(iq) <= 0.0f || std::fabs(torque) <= 0.0f) continue;
      r.q_current[static_cast<std::size_t>(j)] = iq;
      r.q_amplitude[static_cast<std::size_t>(j)] = std::sqrt(iq * iq + id * id);
      // Sound behaviour: the point's own psi_d, which the torque of the field solution
      // (torque / (iq l k_T)) gives only within the error of the stress integral, and an error
      // of 0.4 % in it makes one of 2 % in Ld = (psi_d - psi_m) / id.
      last_psi_m = at(g.grid_psi_d, i, j);
      r.q_axis_found = true;
      magn(j) = in.reluctance ? 0.0f : last_psi_m;
    }
  }
  // Without a q-axis point the magnet flux is that of the no-load run.
  const float fill = r.q_axis_found ? last_psi_m : in.psi_noload;
  for (int j = 0; j < cols; ++j)
    if (magn(j) == 0.0f) magn(j) = fill;

  // Ld and Lq where the quotients are defined.
  double lq_max = 0.0, ld_min = kLdStart, ld_max = 0.0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const double id = at(g.grid_id, i, j), iq = at(g.grid_iq, i, j);
      if (std::fabs(iq) > 0.0) {
        const double lq = std::fabs(at(g.grid_psi_q, i, j) / iq);
        at(r.lq, i, j) = static_cast<float>(lq);
        lq_max = std::max(lq_max, lq);
        if (std::fabs(id) > 0.0) {
          const double ld = std::fabs((at(g.grid_psi_d, i, j) - magn(j)) / id);
          at(r.ld, i, j) = static_cast<float>(ld);
          ld_min = std::min(ld_min, ld);
          ld_max = std::max(ld_max, ld);
        } else {
          at(r.ld, i, j) = 0.0f;
        }
      } else {
        if (j > 0) at(r.lq, i, j) = at(r.lq, i, j - 1);
        at(r.ld, i, j) = 0.0f;
      }
    }
  }
  // No Ld quotient at all (no point off both axes): the mean is 0, not half of the start
  // value, which would fill the table and the motor menus with an Ld of 5e19 H/mm.
  if (ld_min > ld_max) ld_min = ld_max;
  r.ld_mean = static_cast<float>((ld_min + ld_max) / 2.0);
  r.lq_max = static_cast<float>(lq_max);

  // The fill-in where a quotient is undefined.
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      if (std::fabs(at(g.grid_id, i, j)) <= kIdZero) at(g.grid_id, i, j) = 0.0f;
      const float id = at(g.grid_id, i, j), iq = at(g.grid_iq, i, j);
      if (iq == 0.0f) {
        if (at(r.lq, i, j) < kLqFloor) at(r.lq, i, j) = r.lq_max;
        if (id != 0.0f) {
          if (j + 1 < cols) at(r.ld, i, j) = at(r.ld, i, j + 1);
        } else if (i >= 1 && j >= 1) {
          at(r.ld, i, j) = r.ld_mean;
        }
      } else if (id == 0.0f) {
        at(r.ld, i, j) = r.ld_mean;
      }
    }
  }

  line(unit, kSeparator);
  line(unit, "Function: Ld-Lq-Identifikation aus PSID-Psiq-Identification");
  line(unit, "");
  heads(unit, {"Curr Id    ", "Curr Iq    ", "     Ld    ", "     Lq    ", " Psi_magn  ",
               " Torque FE ", " Torque Sim"});
  heads(unit, {"[A]    ", "[A]    ", "   [H/mm]  ", "   [H/mm]  ", "[Vs/mm]", "[Nm/mm]    ",
               "[Nm/mm]    "});
  line(unit, "");
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const float id = at(g.grid_id, i, j), iq = at(g.grid_iq, i, j);
      const float ld = at(r.ld, i, j), lq = at(r.lq, i, j);
      const auto t_sim =
          static_cast<float>(kt * (iq * magn(j) + iq * (static_cast<double>(ld) - lq) * id));
      if (unit > 0)
        io::write_fmt(unit, kRowFormat, id, tab, iq, tab, ld, tab, lq, tab, magn(j), tab,
                      static_cast<float>(at(g.grid_torque, i, j) / len), tab, t_sim);
    }
    line(unit, "");
  }
  return r;
}

}  // namespace quelm::calc
