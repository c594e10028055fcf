// The field of a rotor set up by the markers of an imported drawing (`pre_models("dxfscript")`,
// eight poles): a 45-degree rotor segment of iron 10..25 mm (code 21) under a polar magnet
// 25..29 mm (code 31) and an air layer to 30 mm, a 15-degree stator segment of iron
// 30.5..50 mm (code 22). Whether the drawing is meshed from its own points (m.refine 0: the
// lines carry their end nodes only, the arcs their polygon points) or refined, the magnets
// drive their flux across the gap: B_r in a magnet is near Br h / (h + mu_r g) (surface magnet
// on iron, h 4 mm, the gap g 1.5 mm to the stator iron), in the gap near it too, alternating
// from pole to pole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace marked_rotor_field_test {

constexpr double kDeg = 3.14159265358979 / 180.0;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

// The drawing (mm): the segments' arcs and radial lines and the three marker points.
std::string drawing() {
  std::string out = "0\nSECTION\n2\nENTITIES\n";
  const auto arc = [&](double r, double a1, double a2) {
    out += "0\nARC\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n" + number(r) + "\n50\n" + number(a1) +
           "\n51\n" + number(a2) + "\n";
  };
  const auto line = [&](double r1, double r2, double a) {
    out += "0\nLINE\n8\n0\n10\n" + number(r1 * std::cos(a * kDeg)) + "\n20\n" +
           number(r1 * std::sin(a * kDeg)) + "\n30\n0.0\n11\n" + number(r2 * std::cos(a * kDeg)) +
           "\n21\n" + number(r2 * std::sin(a * kDeg)) + "\n31\n0.0\n";
  };
  const auto point = [&](double r, double a, int code) {
    out += "0\nPOINT\n8\n0\n10\n" + number(r * std::cos(a * kDeg)) + "\n20\n" +
           number(r * std::sin(a * kDeg)) + "\n30\n" + std::to_string(code) + ".0\n";
  };
  for (double r : {10.0, 25.0, 29.0, 30.0}) arc(r, 0, 45);
  for (double a : {0.0, 45.0}) {
    line(10, 25, a);
    line(25, 29, a);
    line(29, 30, a);
  }
  for (double r : {30.5, 50.0}) arc(r, 0, 15);
  for (double a : {0.0, 15.0}) line(30.5, 50, a);
  point(17.5, 22.5, 21);
  point(27, 22.5, 31);
  point(40, 7.5, 22);
  return out + "0\nENDSEC\n0\nEOF\n";
}

class MarkedRotorField : public QslFixture {};

TEST_F(MarkedRotorField, TheMagnetsDriveTheirFluxAcrossTheGap) {
  std::ofstream("rotor8.dxf") << drawing();
  const double br = 1.2, h = 4.0, g = 1.5, mu_r = 1.05;
  const double estimate = br * h / (h + mu_r * g);  // 0.86 T
  for (int refine : {0, 1}) {
    SCOPED_TRACE(refine);
    ASSERT_EQ(run(R"(
new_model_force('marked', 'marked 8-pole rotor')
global_unit('mm')
cosys('polar')
dxf_mc11_filename = 'DUMMY11'
dxf_mc21_filename = 'DUMMY21'
dxf_mc22_filename = 'DUMMY22'
m.dxfoutput = 2  m.Filetype = 2  m.nlayers = 0  m.unit = 2  m.delete = 0
m.dxf_filename = 'rotor8.dxf'
m.refine = )" + std::to_string(refine) + R"(
pre_models("dxfscript")
calc_field_single({maxit = 1, maxcop = 0.05, permode = "reset"})
b = {}
for k = 0, 1 do
  for i, r in ipairs({27, 30.2}) do
    local x, y = pd2c(r, 22.5 + 45 * k)
    local _, b_r = induc_xy(x, y)
    b[2 * k + i] = b_r
  end
end
save_model('close')
)"),
              "")
        << log();
    // Pole 1 out, pole 2 in; in the magnet and in the gap beside the stator iron.
    for (int k = 0; k < 2; ++k) {
      const double sign = k == 0 ? 1.0 : -1.0;
      const double magnet = std::stod(eval("b[" + std::to_string(2 * k + 1) + "]"));
      const double gap = std::stod(eval("b[" + std::to_string(2 * k + 2) + "]"));
      EXPECT_NEAR(sign * magnet, estimate, 0.1 * estimate) << k;
      EXPECT_NEAR(sign * gap, 29.0 / 30.2 * estimate, 0.12 * estimate) << k;
    }
  }
}

}  // namespace marked_rotor_field_test
}  // namespace quelm::qsl::test
