// The loss and current items of the subregion and superelement readers after a time-harmonic
// solution of a massive conductor fed by current, against the figures by hand: the copper bar
// in a slot at 50 Hz, whose loss per unit of length is Re(u I*) / 2 (u the driving field of its
// solution, I its current), and the copper ring of an r-z model at a low frequency, whose loss
// is R I^2 / 2 with R = 2 pi / (sigma h ln(r2 / r1)). The solution is that of a time-harmonic
// problem or the one a single calculation at a frequency gives a magnetostatic problem, whose
// problem type comes back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "calc/ac_models.h"
#include "calc/eval/ec_density.h"
#include "model/mesh/element_geometry.h"
#include "calc/rz_conductor_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_elem_data.h"
#include "qsl/data/dev_spel_data.h"
#include "qsl/data/dev_sreg_data.h"
#include "qsl/runtime/qsl_state.h"
#include "ts/ts_bar_in_slot_model.h"

namespace quelm::qsl {
namespace dev_harmonic_loss_items_test {
namespace {

template <class Reader>
std::complex<double> read_item(Reader read, int key, std::string_view name) {
  DevData data;
  EXPECT_TRUE(read(kAccKey, key, name, data)) << data.message;
  const double re = data.reals.empty() ? 0.0 : data.reals[0];
  const double im = data.reals.size() > 1 ? data.reals[1] : 0.0;
  return {re, im};
}

struct Conductor {
  int sr = 0, se = 0;
};

// The bar of the slot (1 m of iron), fed by 1 kA.
Conductor plane_bar() {
  const ts::test::Slot s = ts::test::build();
  control().coord_system = kCoordCartesian;
  model::db().sr_table.cur_re[static_cast<std::size_t>(s.sr)] = static_cast<float>(ts::test::kAmps);
  return {s.sr, s.se};
}

// The ring of the r-z model, fed by 1 kA.
Conductor rz_ring() {
  reset_state();
  const magstat::test::RzRing g = magstat::test::rz_ring();
  control().coord_system = kCoordRz;
  model::db().sr_table.cur_re[static_cast<std::size_t>(g.sr)] = 1000.0f;
  return {g.sr, g.se};
}

TEST(DevHarmonicLossItems, AConductorsLossIsThatOfItsCurrentAndDrivingField) {
  struct Case {
    const char* name;
    Conductor (*build)();
    double freq;
    int problem;  // the problem type the calculation starts from
    bool ring;    // the r-z ring: its loss in W by hand; else the bar's per mm from u
  };
  const Case cases[] = {
      {"bar, time-harmonic problem", plane_bar, ts::test::kFreq, kProblemMagnetodynamic, false},
      {"bar, static problem at a frequency", plane_bar, ts::test::kFreq, kProblemMagnetostatic,
       false},
      {"ring, time-harmonic problem", rz_ring, 0.5, kProblemMagnetodynamic, true},
      {"ring, static problem at a frequency", rz_ring, 0.5, kProblemMagnetostatic, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Conductor k = c.build();
    control().problem_type = c.problem;
    control().nonlin_flag = 0;
    set_solver_flag(1);
    state().calc.fe_contr->num_nonl_it = 1.0f;
    qsl_state().unit_of_length = 1e-3;
    std::string message;
    ASSERT_GE(calc_field_single_direct(1, 1, 0.001f, 2, static_cast<float>(2.0 * M_PI * c.freq),
                                       message),
              0)
        << message;
    ASSERT_EQ(control().problem_type, c.problem);
    const auto R = static_cast<std::size_t>(k.sr);
    const model::SrTable& t = model::db().sr_table;
    // The bar per metre: u (V/m) of the solution and the current it was fed with; the ring
    // whole: R I^2 / 2 (W).
    const std::complex<double> u(t.volt_re[R], t.volt_im[R]);
    const double amps = 1000.0;
    const double hand = c.ring ? 0.5 * magstat::test::RzRing::resistance() * amps * amps
                               : 0.5 * std::fabs((u * amps).real()) * 1e-3;  // W per mm
    EXPECT_NEAR(read_item(dev_read_sreg_data, k.sr, "eclos").real(), hand, 0.01 * hand);
    EXPECT_NEAR(read_item(dev_read_sreg_data, k.sr, "curlos").real(), hand, 0.01 * hand);
    EXPECT_NEAR(read_item(dev_read_spel_data, k.se, "eclos").real(), hand, 0.01 * hand);
    // Its voltage ("volt", per mm for the bar, V for the ring) and its current give it as well.
    const std::complex<double> volt = read_item(dev_read_sreg_data, k.sr, "volt");
    const std::complex<double> cur = read_item(dev_read_sreg_data, k.sr, "cur");
    EXPECT_NEAR(0.5 * std::fabs((volt * std::conj(cur)).real()), hand, 0.01 * hand);
    // The current is that of its elements, the fed one.
    EXPECT_NEAR(std::abs(read_item(dev_read_sreg_data, k.sr, "cur")), amps, 0.005 * amps);
    EXPECT_NEAR(std::abs(read_item(dev_read_spel_data, k.se, "cur")), amps, 0.005 * amps);
    // The density the plots take at an element's centre is its element's mean ("ecurd"); the
    // loss densities ("eclosd", W/mm3) over the conductor's volume (per mm, or the ring's) are
    // its loss, and in the ring R I^2 / 2 spread as |J|^2 / (2 sigma), J = I / (h ln(r2/r1) r).
    const double mean = amps / (read_item(dev_read_sreg_data, k.sr, "area").real());  // A/mm2
    double loss = 0.0;
    for (const int e : model::se_element_keys(k.se)) {
      DevData data;
      int key = e;
      ASSERT_TRUE(dev_read_elem_data(kAccKey, key, "eclosd", 1, 1, data)) << data.message;
      const double density = data.reals.at(0);
      ASSERT_TRUE(dev_read_elem_data(kAccKey, key, "area", 1, 1, data)) << data.message;
      float r = 0.0f, z = 0.0f;
      model::ele_center(e, r, z);
      loss += density * data.reals.at(0) * (c.ring ? 2.0 * M_PI * r * 1e3 : 1.0);
      if (c.ring) {
        using magstat::test::RzRing;
        const double j = amps / (RzRing::kHeight * std::log(RzRing::kOuter / RzRing::kInner) * r);
        const double hand_density = j * j / (2.0 * RzRing::kSigma) * 1e-9;
        EXPECT_NEAR(density, hand_density, 0.01 * hand_density) << e;
      }
      ASSERT_TRUE(dev_read_elem_data(kAccKey, key, "ecurd", 1, 1, data)) << data.message;
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      EXPECT_NEAR(jr * 1e-6, data.reals.at(0), 2e-3 * mean) << e;
      EXPECT_NEAR(ji * 1e-6, data.reals.at(1), 2e-3 * mean) << e;
    }
    EXPECT_NEAR(loss, hand, 0.01 * hand);
  }
}

}  // namespace
}  // namespace dev_harmonic_loss_items_test
}  // namespace quelm::qsl
