// The fast flux-linkage identification on the linear four-pole PM sector of the identification
// fixture: Ld and Lq of its tables (H of the machine) against two single field solutions each,
// at the built rotor position with the current on the d axis of the no-load flux and on the q
// axis, L = (psi_d - psi_PM) / id and psi_q / iq of the phase flux linkages taken to d/q.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/source_excitation.h"
#include "grf/view_state.h"
#include "ident_run_fixture.h"
#include "calc/ident/fastdrivers/fast_psid_psiq.h"
#include "qsl/backends/fast_script_services.h"

namespace quelm::qsl::test {
namespace psid_psiq_physics_test {

constexpr double kPi = 3.141592653589793;
// Windings A, C, B of the fixture (keys 1, 2, 3) and the electrical angles of their axes.
constexpr std::array<double, 3> kAxis = {0.0, 240.0, 120.0};
using Cx = std::complex<double>;

Cx space_vector(const std::array<double, 3>& v) {
  Cx s = 0.0;
  for (std::size_t w = 0; w < 3; ++w) s += v[w] * std::polar(1.0, kAxis[w] * kPi / 180.0);
  return s * (2.0 / 3.0);
}

class PsidqPhysics : public IdentRunFixture {
 protected:
  // The phase flux linkages of the machine (Vs) of one field solution with the currents whose
  // space vector is `i` (A).
  std::array<double, 3> single_solve(Cx i) {
    std::array<double, 3> psi{};
    EXPECT_EQ(call([&] {
                std::array<float, 3> cur{};
                for (std::size_t w = 0; w < 3; ++w)
                  cur[w] = static_cast<float>(std::abs(i) *
                                              std::cos(std::arg(i) - kAxis[w] * kPi / 180.0));
                int n = 3;
                calc::set_wdg_currents(n, cur, 1.0f);
                int status = 0;
                status = calc::calc_field_mag().code;
                EXPECT_EQ(status, 0);
                const float lf = calc::side_length_factor().length_factor;
                for (std::size_t w = 0; w < 3; ++w) {
                  int kind = calc::kSrcWinding;
                  float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
                  calc::calc_flux_wdg(kind, static_cast<int>(w) + 1, fr, fi, cr, ci, turns);
                  psi[w] = fr * 0.001 * lf;
                }
              }),
              "");
    return psi;
  }
};

TEST_F(PsidqPhysics, LdAndLqOfTheGridEqualSingleSolutions) {
  build_ident_model("pm_poles(0, true)", 0.02625f);
  constexpr double kCurrent = 10.0;
  // The single solutions at the built position.
  const Cx psi0 = space_vector(single_solve(0.0));
  const double psi_pm = std::abs(psi0);
  ASSERT_GT(psi_pm, 1e-4);
  const Cx d_axis = psi0 / psi_pm;
  const Cx psi_d = space_vector(single_solve(kCurrent * d_axis)) * std::conj(d_axis);
  const Cx psi_q = space_vector(single_solve(Cx(0, kCurrent) * d_axis)) * std::conj(d_axis);
  const double ld = (psi_d.real() - psi_pm) / kCurrent;
  const double lq = psi_q.imag() / kCurrent;
  ASSERT_GT(ld, 0.0);
  ASSERT_GT(lq, 0.0);

  // The identification over Id = -10, 0 and Iq = 0, 10, 20 A in 37 positions (fewer raise
  // the fundamentals of the series: 12 positions give 0.6 % more).
  quelm::test::write_file(file("sector.poc"), "3\n1\n2\n3\n0\n240\n120\n180\nsin\n0\n0\n");
  grf::view().graphics_on = 0;
  control().batch_mode = 1;
  model::TplPar par{};
  const float v[] = {100, 2, 1, 3000, 0, 0, 1, 26.25f, 0, -10, 20, 0, 10, 10, 0};
  for (std::size_t i = 0; i < std::size(v); ++i) par[i] = v[i];
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  ipar[0] = 37;
  int group = 11, entry = 7, ierr = -1;
  std::string message(80, ' ');
  EXPECT_EQ(call([&] {
              calc::fast_psid_psiq(par, gpar, ipar, group, entry, ierr, file("sector.poc"), message,
                                   80, fast_run_services());
            }),
            "");
  ASSERT_EQ(ierr, 0) << message << log();
  const calc::IdentGrid& g = *state().calc.ident_grid;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_EQ(mc.num_id_steps, 2);
  ASSERT_EQ(mc.id_cur_index, 3);
  // Rows q (Iq = 0, 10, 20), columns d (Id = -10, 0), in H of the machine.
  for (std::size_t i = 1; i < 3; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      EXPECT_NEAR(g.lq[i][j], lq, 0.005 * lq) << "Iq row " << i << " Id column " << j;
      EXPECT_NEAR(g.ld[i][j], ld, 0.005 * ld) << "Iq row " << i << " Id column " << j;
    }
  }
  const calc::CalcResultValues& r = *state().calc.result_values;
  EXPECT_EQ(r.ld, g.ld[2][1]);
  EXPECT_EQ(r.lq, g.lq[2][1]);
}

}  // namespace psid_psiq_physics_test
}  // namespace quelm::qsl::test
