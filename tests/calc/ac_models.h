// Helpers of the time-harmonic field tests: a linear magnetodynamic solution at an angular
// frequency through the field calculation entry, and the current density of a conductor.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"

namespace quelm::magstat::test {

inline constexpr double kMu0Ac = 4e-7 * M_PI;

// The linear time-harmonic field at omega (rad/s) in coordinate system `coord`, by the direct
// solver (`solver` 1) or the own linked store (0); its status.
inline int solve_ac(double omega, int coord = kCoordCartesian, int solver = 1) {
  control().coord_system = coord;
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = static_cast<float>(omega);
  control().nonlin_flag = 0;
  state().calc.fe_contr->num_nonl_it = 1.0f;
  state().calc.solver->maxit = 1;
  set_solver_flag(solver);
  int status = -1;
  status = calc::calc_field_mag().code;
  return status;
}

inline std::complex<double> node_a(int node) {
  const auto& nt = model::db().nod_table;
  return {nt.vp_re[static_cast<std::size_t>(node)], nt.vp_im[static_cast<std::size_t>(node)]};
}

// The given potential of a field of one pole pair turning counter-clockwise, A = a0 e^(-j phi),
// on the listed nodes (a disc's outer boundary).
inline void set_rotating_boundary(const std::vector<int>& nodes, double a0) {
  auto& nt = model::db().nod_table;
  for (const int k : nodes) {
    const auto K = static_cast<std::size_t>(k);
    const double phi = std::atan2(nt.y[K], nt.x[K]);
    nt.bc[K] = 2;
    nt.vp_re[K] = static_cast<float>(a0 * std::cos(phi));
    nt.vp_im[K] = static_cast<float>(-a0 * std::sin(phi));
  }
}

// Conductivity and massive-conductor kind of a superelement.
inline void set_conductor(int se, float sigma) {
  model::db().se_table.conduc[static_cast<std::size_t>(se)] = sigma;
}

}  // namespace quelm::magstat::test

#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"

namespace quelm::magstat::test {

// Every text of the message line and of the screen rows, kept in order.
class AcMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view text) override {
    if (!text.empty()) texts.emplace_back(text);
  }
  void write_mess_row(std::string_view text) override { texts.emplace_back(text); }
  bool shown(std::string_view text) const {
    for (const std::string& t : texts) {
      if (t == text) return true;
    }
    return false;
  }
  std::vector<std::string> texts;
};

inline AcMessages& install_ac_messages() {
  auto sink = std::make_unique<AcMessages>();
  AcMessages& m = *sink;
  state().base.messages = std::move(sink);
  return m;
}

}  // namespace quelm::magstat::test
