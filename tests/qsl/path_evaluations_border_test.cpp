// The evaluations at points and along paths near the border of the model, on a coil in an air
// disk of 30 mm radius (24 chords, each 0.26 mm inside the circle at its middle): a point on
// the circle between its nodes, and the top node of the circle, belong to the model (the flux
// to them is the difference of the potentials there); a path that leaves the model, or lies
// outside it, is refused by the force, the magnetic voltage and the flux density along it, as
// a path through iron is refused by the force; a path of no length inside has no voltage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace path_evaluations_border_test {

class CoilInADisk : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('disk', 'coil in an air disk') "
                  "global_unit('mm') cosys('cartesian') ndt(3) "
                  "nc_rec(-5, -5, 5, 5, '----', 0) nc_circle_m(0, 0, 30, 24) "
                  "create_mesh() "
                  "def_new_wdg(0, 0, 'red', 'coil', 100, 12, 'wi') "
                  "def_bcond_vpo(30, 0, -30, 0) def_bcond_vpo(-30, 0, 30, 0) "
                  "calc_field_single()"),
              "")
        << log();
  }
  // The flux of post_models("flux(x1,x2)") between the points (mm), or the error.
  std::string flux(double x1, double y1, double x2, double y2) {
    const std::string set = "m = m or {} m.coord_x1, m.coord_y1, m.coord_x2, m.coord_y2 = " +
                            std::to_string(x1) + ", " + std::to_string(y1) + ", " +
                            std::to_string(x2) + ", " + std::to_string(y2) + " fl = nil ";
    const std::string e = run(set + "post_models('flux(x1,x2)', 'fl')");
    return e.empty() ? eval("fl[2]") : e;
  }
};

TEST_F(CoilInADisk, TheFluxToAPointOnTheCurvedBorderIsThePotentialsDifference) {
  struct Case {
    const char* what;
    double angle;  // degrees on the circle of 30 mm
  };
  const Case cases[] = {
      {"a node of the circle", 0.0},
      {"the top node, above both sides of its elements", 90.0},
      {"between two nodes, outside their chord", 7.5},
      {"between two nodes, off the middle", 35.0},
  };
  // The inner point is the node nearest to the coil's centre (the mesh need not have one at
  // the centre itself); the potential at the rim is 0.
  const double a_centre = std::stod(eval("get_node_data('vpot', 0, 0)"));
  ASSERT_GT(std::fabs(a_centre), 1e-7);
  const double x0 = std::stod(eval("get_node_data('xy', 0, 0)"));
  const double y0 = std::stod(eval("select(2, get_node_data('xy', 0, 0))"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double x = 30.0 * std::cos(c.angle * M_PI / 180.0);
    const double y = 30.0 * std::sin(c.angle * M_PI / 180.0);
    const std::string f = flux(x0, y0, x, y);
    ASSERT_EQ(f.find("post_models"), std::string::npos) << f;
    EXPECT_NEAR(std::stod(f), -a_centre, 1e-6 * std::fabs(a_centre));
  }
  // Beyond the border: no flux, an error.
  EXPECT_NE(flux(0.0, 0.0, 0.0, 33.0).find("coordinate outside model"), std::string::npos);
}

TEST_F(CoilInADisk, APathThatLeavesTheModelIsRefusedByEveryEvaluation) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool refused;
  };
  const double rx = 30.0 * std::cos(7.5 * M_PI / 180.0), ry = 30.0 * std::sin(7.5 * M_PI / 180.0);
  const Case cases[] = {
      {"inside the model", -20.0, 8.0, 20.0, 8.0, false},
      {"ending on the curved border between two nodes", 8.0, 1.0, rx, ry, false},
      {"leaving the model", 8.0, 1.0, 50.0, 1.0, true},
      {"from outside across the model to outside", -25.0, 20.0, 25.0, 20.0, true},
      {"wholly outside", 40.0, 0.0, 60.0, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xy = std::to_string(c.x1) + ", " + std::to_string(c.y1) + ", " +
                           std::to_string(c.x2) + ", " + std::to_string(c.y2);
    const std::string force = run("fx, fy = force_torque(" + xy + ")");
    // QDC_Calc_MagVoltage takes metres.
    const std::string voltage =
        run("u = QDC_Calc_MagVoltage(" + std::to_string(c.x1 / 1000) + ", " +
            std::to_string(c.y1 / 1000) + ", " + std::to_string(c.x2 / 1000) + ", " +
            std::to_string(c.y2 / 1000) + ")");
    const std::string line =
        run("m = m or {} m.coord_x1, m.coord_y1, m.coord_x2, m.coord_y2 = " + xy +
            " post_models('induct(x)', 'ind')");
    for (const std::string* e : {&force, &voltage, &line}) {
      if (c.refused) {
        EXPECT_NE(e->find("Calculation path leaves the model."), std::string::npos) << *e;
      } else {
        EXPECT_EQ(*e, "");
      }
    }
    if (!c.refused) {
      EXPECT_GT(std::stoi(eval("#ind")), 0);
    }
  }
  // The path above the coil: the magnetic voltage of its field.
  ASSERT_EQ(run("u = QDC_Calc_MagVoltage(-0.02, 0.008, 0.02, 0.008)"), "");
  EXPECT_GT(std::fabs(std::stod(eval("u"))), 10.0);
}

// A path whose ends are one point crosses no element: inside the model its magnetic voltage
// is 0, outside it is refused as every path outside is.
TEST_F(CoilInADisk, APathOfNoLengthHasNoMagneticVoltageInsideAndIsRefusedOutside) {
  struct Case {
    const char* what;
    const char* xy;  // metres
    bool refused;
  };
  const Case cases[] = {
      {"inside an element", "0.008, 0.001, 0.008, 0.001", false},
      {"at a node of the circle", "0.03, 0, 0.03, 0", false},
      {"outside the model", "0.05, 0, 0.05, 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string e = run(std::string("u = QDC_Calc_MagVoltage(") + c.xy + ")");
    if (c.refused) {
      EXPECT_NE(e.find("Calculation path leaves the model."), std::string::npos) << e;
    } else {
      ASSERT_EQ(e, "");
      EXPECT_EQ(std::stod(eval("u")), 0.0);
    }
  }
}

}  // namespace path_evaluations_border_test
}  // namespace quelm::qsl::test
