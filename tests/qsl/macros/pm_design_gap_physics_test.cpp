// The stator and inner magnet sector that the PM machine pre-dimensioning proposes for its
// example machine (36 slots, 4 poles, 10.5 mm magnets behind a 1 mm air gap), built by
// pre_models from the parameter sets, joined and solved with linear iron and no current: the
// mean radial air-gap flux density over a slot pitch at the pole centre is that of the
// magnetic circuit Br hM / (hM + mu_r kc delta), kc Carter's factor of the slot opening, taken
// from the magnet's mean radius out to the gap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "qsl/macros/pre_models_fixture.h"
#include "calc/pmdesign/pm_dimensions.h"
#include "calc/pmdesign/pm_param_sets.h"

namespace quelm::qsl::test {
namespace pm_design_gap_physics_test {

constexpr double kPi = 3.14159265358979323846;

// The script variables of a set: the name after column 38 of each label, then its value.
std::string variables(const calc::PmParamSet& s) {
  std::string text;
  for (std::size_t k = 0; k < s.labels.size(); ++k) {
    if (s.labels[k].size() <= 38) continue;
    text += s.labels[k].substr(38) + " = " + std::to_string(s.values[k]) + " ";
  }
  return text;
}

class PmDesignGap : public PreModelsFixture {};

TEST_F(PmDesignGap, TheMeanGapFluxDensityIsThatOfTheMagneticCircuit) {
  model::TplPar par{};
  const float v[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                     90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};
  for (std::size_t k = 0; k < std::size(v); ++k) par[k] = v[k];
  calc::PmDesign d;
  ASSERT_TRUE(calc::pm_size_machine(par, d));
  const calc::PmParamSet stator = calc::pm_lamination_set(d, true);
  const calc::PmParamSet magnet = calc::pm_magnet_set(d, false);

  ASSERT_EQ(run("m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 0 "
                "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 "
                "m.name_bch_log = 0 m.st_size_move = 1 m.num_nonl_it = 1 m.perm_mode = 0 "
                "m.error_perm = 0.05 m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 "
                "m.export_scrpt = 0 m.intern_bndc = 0"),
            "");
  ASSERT_EQ(pre_models("FE-contr-data"), "");
  ASSERT_EQ(run("m.remanenc = 1.2 m.relperm = 1.05 m.magncond = 625000"), "");
  ASSERT_EQ(pre_models("Magnet-data"), "");
  // The slot generator cannot mirror the head of 0.3 mm that the set proposes (H1 1, H2 1.3):
  // the head is raised to 0.5 mm, which leaves the opening and so Carter's factor as they are.
  ASSERT_EQ(run(variables(stator) + "m.slot_h2 = 1.5 m.tot_num_sl = " + std::to_string(stator.count1) +
                " m.num_sl_gen = " + std::to_string(stator.count2) +
                " m.zeroangl = 0 m.mcvkey_yoke = 'dummy'"),
            "");
  ASSERT_EQ(pre_models("STATOR_3"), "") << log();
  ASSERT_EQ(run(variables(magnet) + "m.num_poles = " + std::to_string(magnet.count1) +
                " m.npols_gen = " + std::to_string(magnet.count2) +
                " m.zeroangl = 0 m.cond_shaft = 0 m.mcvkey_mshaft = 'dummy' "
                "m.mcvkey_yoke = 'dummy'"),
            "");
  ASSERT_EQ(pre_models("Magnet-Sector"), "") << log();
  ASSERT_EQ(pre_models("connect_models"), "") << log();
  ASSERT_EQ(run("calc_field_single()"), "") << log();

  // The radial component at mid-gap (the first component in the polar frame of the model),
  // averaged over the slot pitch centred on the pole axis (the modelled pole spans 0 to 90
  // degrees).
  const double r_mid = 500.0 * d.d - 0.5 * 1000.0 * d.delta_m;  // mm
  ASSERT_EQ(run("global_unit('mm') sum_br = 0 n_br = 0 "
                "for k = 0, 40 do local a = math.rad(40 + 10 * k / 40) "
                "local x, y = " + std::to_string(r_mid) + " * math.cos(a), " +
                std::to_string(r_mid) + " * math.sin(a) "
                "local b, bx, by = induc_xy(x, y) "
                "sum_br = sum_br + bx n_br = n_br + 1 end "
                "mean_br = math.abs(sum_br / n_br)"),
            "")
      << log();
  const double delta = 1000.0 * d.delta_m, hm = 1000.0 * d.hm;
  const double pitch = kPi * 1000.0 * d.d / 36.0;
  const double opening = 0.3 * pitch;
  const double ratio = opening / delta;
  const double kc = pitch / (pitch - delta * ratio * ratio / (5.0 + ratio));
  // The magnet's flux density of the planar circuit, carried out to the mid-gap radius: the
  // flux per radian is the same on every radius, so the gap sees it times r_magnet / r_gap
  // (0.92 here, with magnets 10.5 mm high on a 68 mm radius).
  const double in_magnet = 1.2 * hm / (hm + 1.05 * kc * delta);
  const double r_magnet = 500.0 * d.d - delta - 0.5 * hm;
  const double expected = in_magnet * r_magnet / r_mid;
  EXPECT_NEAR(std::stod(eval("mean_br")), expected, 0.08 * expected) << expected;
}

}  // namespace pm_design_gap_physics_test
}  // namespace quelm::qsl::test
