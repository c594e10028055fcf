// MAKRO_ASYN builds an induction machine of 24 stator and 18 rotor slots, 4 poles and 3
// phases with linear iron over half the machine; with iA = I, iB = iC = -I/2 the fundamental
// of the radial air-gap flux density of the two-layer winding of span 5 is 2 sin 75 degrees
// times that of the single-layer winding (span 6): twice the turns, the chording factor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/chains/ndchn_delete.h"
#include "qsl/macros/pre_models_fixture.h"
#include "support/test_support.h"
#include "ui/makro/makro_asyn.h"

namespace quelm::qsl::test {
namespace makro_asyn_physics_test {

constexpr double kPi = 3.14159265358979323846;

// The design file: values by line, banners and names where the layout has them.
std::string asyn_file(float span) {
  std::string text;
  auto value = [&](const std::string& label, double v) {
    text += label + " = " + std::to_string(v) + " ! comment\n";
  };
  for (int n = 1; n <= 9; ++n) text += "header " + std::to_string(n) + "\n";
  value("version", 1.0);
  const char* banner = "----------\n";
  text += std::string(banner) + "machine\n" + banner;
  for (double v : {0.5, 200.0, 120.0, 40.0}) value("A", v);
  text += std::string(banner) + "stator\n" + banner;
  for (double v : {24.0, 0.8, 2.5, 1.5, 8.0, 10.0, 0.0, 1.0, 7.0, 1.0, 7.0}) value("B", v);
  text += std::string(banner) + "rotor\n" + banner;
  for (double v : {18.0, 1.5, 0.8, 3.0, 3.0, 1.0, 1.5, 5.0, 3.0, 1.0, 10.0, 1.0}) value("C", v);
  text += std::string(banner) + "inner part\n" + banner;
  for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}) value("D", v);
  text += std::string(banner) + "materials\n" + banner;
  text += "Blech_ST                 dummy\nBlech_RO                 dummy\n";
  text += std::string(banner) + "winding\n" + banner;
  for (double v : {10.0, static_cast<double>(span), 2.0, 10.0, 3.0}) value("E", v);
  text += std::string(banner) + "nodes\n" + banner;
  for (double v : {20.0, 4.0, 1.0}) value("F", v);
  text += "EOF\n";
  return text;
}

class MakroAsynPhysics : public PreModelsFixture {
 protected:
  // The amplitude of the 2-pole-pair wave of the radial flux density at mid-gap (T).
  double fundamental(float span) {
    EXPECT_EQ(call([] { model::clear_model_mesh(); }), "");
    quelm::test::write_file("asyn.dat", asyn_file(span));
    EXPECT_EQ(call([] { ui::makro_asyn_build("asyn.dat"); }), "") << log();
    const double amp = 10.0 * std::sqrt(2.0);
    EXPECT_EQ(run("def_curr_wdg(1, " + std::to_string(amp) + ") def_curr_wdg(2, " +
                  std::to_string(-amp / 2) + ") def_curr_wdg(3, " + std::to_string(-amp / 2) +
                  ")"),
              "")
        << log();
    EXPECT_EQ(run("calc_field_single()"), "") << log();
    // Mid-gap radius 59.75 mm, over the modelled half (-90 .. 90 degrees).
    EXPECT_EQ(run("global_unit('mm') ca = 0 sa = 0 n = 360 "
                  "for k = 0, n - 1 do local a = math.rad(-90 + 180 * (k + 0.5) / n) "
                  "local b, br, bt = induc_xy(59.75 * math.cos(a), 59.75 * math.sin(a)) "
                  "ca = ca + br * math.cos(2 * a) sa = sa + br * math.sin(2 * a) end "
                  "amp = 2 * math.sqrt(ca * ca + sa * sa) / n"),
              "")
        << log();
    return std::stod(eval("amp"));
  }
};

TEST_F(MakroAsynPhysics, TheChordedTwoLayerWaveIsTwiceSin75OfTheSingleLayerOne) {
  const double two_layer = fundamental(5.0f);
  const double single_layer = fundamental(6.0f);
  ASSERT_GT(single_layer, 0.01) << log();
  const double want = 2.0 * std::sin(75.0 * kPi / 180.0);
  RecordProperty("fundamentals_T", std::to_string(two_layer) + " " + std::to_string(single_layer));
  EXPECT_NEAR(two_layer / single_layer, want, 0.015 * want) << two_layer << " " << single_layer;
}

}  // namespace makro_asyn_physics_test
}  // namespace quelm::qsl::test
