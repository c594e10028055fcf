// A massive conductor of an axisymmetric (r-z) model at a frequency against figures by hand: a
// copper ring fed by current at a low frequency, whose U / I is its resistance
// 2 pi / (sigma h ln(r2 / r1)), whose loss is R I^2 / 2 and whose density falls as 1 / r,
// whatever the iron length.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ac_models.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/eval/ec_density.h"
#include "calc/rz_conductor_models.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"

namespace quelm::magstat {
namespace ac_axisymmetric_test {
namespace {

using test::RzRing;

TEST(AcAxisymmetric, ARingFedByCurrentAtALowFrequencyHasItsResistance) {
  constexpr double kAmps = 1000.0, kOmega = 2.0 * M_PI * 0.5;
  for (const float iron_mm : {1000.0f, 250.0f}) {
    SCOPED_TRACE(iron_mm);
    reset_state();
    const RzRing g = test::rz_ring();
    state().base.machine->arm_length = iron_mm;
    auto& sr = model::db().sr_table;
    const auto R = static_cast<std::size_t>(g.sr);
    sr.cur_re[R] = static_cast<float>(kAmps);
    ASSERT_EQ(test::solve_ac(kOmega, kCoordRz), 0);
    // The subregion's voltage is the ring's, along its current direction.
    const std::complex<double> z = static_cast<double>(sr.curdir[R]) * std::complex<double>(sr.volt_re[R], sr.volt_im[R]) / kAmps;
    EXPECT_NEAR(z.real(), RzRing::resistance(), 5e-3 * RzRing::resistance());
    EXPECT_GT(z.imag(), 0.0);  // its inductance
    double loss = 0.0, current = 0.0;
    for (const int e : model::se_element_keys(g.se)) {
      float l = 0.0f, cr = 0.0f, ci = 0.0f;
      int not_conductor = 1;
      calc::calc_ele_loss_com(e, l, cr, ci, not_conductor);
      ASSERT_EQ(not_conductor, 0);
      loss += l;
      current += cr;
      float r = 0.0f, y = 0.0f;
      model::ele_center(e, r, y);
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      const double j_ring = kAmps / (RzRing::kHeight * std::log(RzRing::kOuter / RzRing::kInner) * r);
      EXPECT_NEAR(std::fabs(jr), j_ring, 0.01 * j_ring) << e;
    }
    EXPECT_NEAR(std::fabs(current), kAmps, 5e-3 * kAmps);
    const double p = 0.5 * loss;  // the loss integral is twice the mean power of peak phasors
    const double p_ring = 0.5 * RzRing::resistance() * kAmps * kAmps;
    EXPECT_NEAR(p, p_ring, 0.01 * p_ring);
  }
}

}  // namespace
}  // namespace ac_axisymmetric_test
}  // namespace quelm::magstat
