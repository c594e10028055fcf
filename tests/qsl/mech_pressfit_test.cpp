// The press fit of a hub shrunk into a ring by both methods, a joint that opens at its lift-off
// speed or at a clearance, of concentric rings with two and three joints, the sides of the joints and the pre-expansion, the extended calculation of a
// peeling joint, the joint compression, the stress queries and the colour plots, the count of
// the eigenvalue command, by script; and the refusals of the commands.
#include "qsl/backends/lua_mech_pressfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "calc/mech/mech_records.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/mech_model_data.h"
#include "model/pressfit/joint_sides.h"
#include "model/pressfit/joint_split.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"
#include "qsl/backends/lua_joint_compr.h"
#include "qsl/backends/lua_mech_eigen.h"
#include "qsl_fixture.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"

namespace quelm::qsl::test {
namespace mech_pressfit_test {
namespace {

// A hub 20..40 mm in a ring 40..80 mm, a quarter with its radial edges held tangentially, both
// of steel at 20 deg C, the radial interference `overlap` (mm) on their joint.
std::string shrink_fit(const char* overlap) {
  return std::string(
             "global_unit('mm')\n"
             "cosys('polar')\n"
             "ndt(5)\n"
             "nc_line(20, 0, 40, 0, 0)\n"
             "nc_line(40, 0, 80, 0, 0)\n"
             "nc_circle(80, 0, 0, 80, 0)\n"
             "nc_line(0, 80, 0, 40, 0)\n"
             "nc_line(0, 40, 0, 20, 0)\n"
             "nc_circle(20, 0, 0, 20, 0)\n"
             "nc_circle(40, 0, 0, 40, 0)\n"
             "create_mesh()\n"
             "c = math.cos(math.pi / 4)\n"
             "hx, hy, rx, ry = 30 * c, 30 * c, 60 * c, 60 * c\n"
             "def_new_sreg(hx, hy, 'hub', 'red')\n"
             "def_new_sreg(rx, ry, 'ring', 'blue')\n"
             "def_mat_mech(hx, hy, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
             "def_mat_mech(rx, ry, 3, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
             "def_temp_mech(hx, hy, 2, 20)\n"
             "def_temp_mech(rx, ry, 3, 20)\n"
             "def_nccond_dphio(20, 0, 40, 0)\n"
             "def_nccond_dphio(40, 0, 80, 0)\n"
             "def_nccond_dphio(0, 20, 0, 40)\n"
             "def_nccond_dphio(0, 40, 0, 80)\n"
             "set_speed(0)\n"
             "set_overlap(40 * c, 40 * c, ") +
         overlap + ")\n";
}

// Concentric steel rings r[0]..r[1], r[1]..r[2], ... (mm), a quarter held tangentially on its
// radial edges, at 20 deg C; joint i at r[i + 1] with the radial interference overlap[i] (mm).
std::string rings(const std::vector<double>& r, const std::vector<double>& overlap) {
  std::string s = "global_unit('mm')\ncosys('polar')\nndt(5)\nc = math.cos(math.pi / 4)\n";
  auto num = [](double v) { return std::to_string(v); };
  const std::size_t n = r.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    s += "nc_line(" + num(r[i]) + ", 0, " + num(r[i + 1]) + ", 0, 0)\n";
    s += "nc_line(0, " + num(r[i + 1]) + ", 0, " + num(r[i]) + ", 0)\n";
  }
  for (std::size_t i = 0; i < n; ++i) s += "nc_circle(" + num(r[i]) + ", 0, 0, " + num(r[i]) + ", 0)\n";
  s += "create_mesh()\n";
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::string m = num(0.5 * (r[i] + r[i + 1])) + " * c";
    const std::string at = m + ", " + m;
    s += "def_new_sreg(" + at + ", 'ring" + std::to_string(i) + "', 'blue')\n";
    s += "def_mat_mech(" + at + ", " + std::to_string(2 + i) + ", 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n";
    s += "def_temp_mech(" + at + ", " + std::to_string(2 + i) + ", 20)\n";
    s += "def_nccond_dphio(" + num(r[i]) + ", 0, " + num(r[i + 1]) + ", 0)\n";
    s += "def_nccond_dphio(0, " + num(r[i]) + ", 0, " + num(r[i + 1]) + ")\n";
  }
  s += "set_speed(0)\n";
  for (std::size_t i = 0; i < overlap.size(); ++i)
    s += "set_overlap(" + num(r[i + 1]) + " * c, " + num(r[i + 1]) + " * c, " + num(overlap[i]) + ")\n";
  return s;
}

// The contact pressures (N/mm2) of concentric thick rings (plane stress, E, nu of steel) with
// the radial interferences d (mm) at the inner radii r[1]..: u(R) of the outer ring minus u(R)
// of the inner ring is d at every joint, with u of Lame's solution of each ring.
std::vector<double> lame_pressures(const std::vector<double>& r, const std::vector<double>& d) {
  const double E = 2.1e5, nu = 0.3;  // N/mm2
  // u at radius x of ring (a, b) under the inner pressure pi and the outer po.
  auto u = [&](double a, double b, double pi, double po, double x) {
    const double k = b * b - a * a;
    return (1 - nu) / E * (pi * a * a - po * b * b) / k * x + (1 + nu) / E * (pi - po) * a * a * b * b / (k * x);
  };
  const std::size_t m = d.size();
  // The closures are linear in the pressures: the matrix column by column, then Gauss.
  std::vector<std::vector<double>> A(m, std::vector<double>(m + 1, 0.0));
  auto gaps = [&](const std::vector<double>& p) {
    std::vector<double> g(m);
    for (std::size_t j = 0; j < m; ++j) {
      const double R = r[j + 1];
      const double inner = u(r[j], R, j == 0 ? 0.0 : p[j - 1], p[j], R);
      const double outer = u(R, r[j + 2], p[j], j + 1 < m ? p[j + 1] : 0.0, R);
      g[j] = outer - inner;
    }
    return g;
  };
  for (std::size_t c = 0; c < m; ++c) {
    std::vector<double> p(m, 0.0);
    p[c] = 1.0;
    const std::vector<double> g = gaps(p);
    for (std::size_t j = 0; j < m; ++j) A[j][c] = g[j];
  }
  for (std::size_t j = 0; j < m; ++j) A[j][m] = d[j];
  for (std::size_t c = 0; c < m; ++c)
    for (std::size_t j = c + 1; j < m; ++j) {
      const double f = A[j][c] / A[c][c];
      for (std::size_t k = c; k <= m; ++k) A[j][k] -= f * A[c][k];
    }
  std::vector<double> p(m, 0.0);
  for (std::size_t c = m; c-- > 0;) {
    double v = A[c][m];
    for (std::size_t k = c + 1; k < m; ++k) v -= A[c][k] * p[k];
    p[c] = v / A[c][c];
  }
  return p;
}

class MechPressFit : public QslFixture {
 protected:
  double number(const std::string& expression) {
    EXPECT_EQ(run("result = " + expression), "") << log();
    lua_getglobal(L, "result");
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  void expect_error(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_NE(log().substr(before).find("ERROR: " + error), std::string::npos)
        << code << "\n" << log().substr(before);
  }
};

TEST_F(MechPressFit, ShrinkFitMatchesLameByBothMethods) {
  ASSERT_EQ(run(shrink_fit("0.02")), "") << log();
  // Lame: p = E delta / b (c^2 - b^2)(b^2 - a^2) / (2 b^2 (c^2 - a^2)) = 31.5 N/mm2; at the
  // ring bore von Mises sqrt(st^2 + p^2 + st p) with st = p (c^2 + b^2) / (c^2 - b^2): 73.5.
  double pressure[2] = {}, mises[2] = {};
  const char* runs[] = {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"};
  for (int m = 0; m < 2; ++m) {
    ASSERT_EQ(run(runs[m]), "") << log();
    pressure[m] = number("select(3, get_joint_compr(40 * c, 40 * c))");
    mises[m] = number("select(6, get_tension_limits_me(rx, ry, se, Von_Mises))") / 1e6;
    EXPECT_NEAR(pressure[m], 31.5, 0.03 * 31.5) << runs[m];
    // The element mean stress of the bore elements lies a little inside the bore.
    EXPECT_NEAR(mises[m], 73.5, 0.05 * 73.5) << runs[m];
  }
  EXPECT_NEAR(pressure[0], pressure[1], 0.01 * pressure[0]);
  EXPECT_NEAR(mises[0], mises[1], 0.01 * mises[0]);
  EXPECT_NE(log().find("Calc_mech_pressfit_pfm\n"), std::string::npos);
  EXPECT_NE(log().find("Calc_mech_pressfit_ftm\n"), std::string::npos);
  // The joint stays closed everywhere: the extended calculation runs one pass.
  std::string message;
  int passes = 0;
  model::mech_state().analysis_mode = model::kMechModeShifted;
  EXPECT_EQ(mech_extended(message, &passes), 0) << message;
  EXPECT_EQ(passes, 1);
  EXPECT_NEAR(number("select(3, get_min_joint_compr(40 * c, 40 * c))"), 31.5, 0.05 * 31.5);
}

// The nodes of the model of the last calculation (the mechanical work buffer) that carry the
// contact code of the second joint of a single solution.
int second_code_nodes() {
  const store::ModelKeep user;
  EXPECT_EQ(store::rest_wrkbuf_mech(), 0);
  int n = 0;
  for (std::int16_t code : model::db().nod_table.bc) n += std::abs(code) == 9 ? 1 : 0;
  user.restore();
  return n;
}

TEST_F(MechPressFit, JointsOfConcentricRingsMatchLameByBothMethodsAloneOrSuperposed) {
  struct Case {
    const char* name;
    std::vector<double> radii, overlaps;
    bool one_solution;  // of the second method: two joints of codes 8 and 9 at once
  };
  // The pressures of the single shrink fit above.
  EXPECT_NEAR(lame_pressures({20, 40, 80}, {0.02})[0], 31.5, 0.05);
  const Case cases[] = {
      {"two joints, one solution", {20, 40, 60, 80}, {0.02, 0.015}, true},
      {"three joints, superposed", {20, 40, 60, 80, 100}, {0.02, 0.015, 0.01}, false},
  };
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    ASSERT_EQ(run(rings(c.radii, c.overlaps)), "") << c.name << log();
    ASSERT_EQ(model::joint_count(), static_cast<int>(c.overlaps.size())) << c.name;
    const std::vector<double> lame = lame_pressures(c.radii, c.overlaps);
    std::vector<double> first;
    for (const char* command : {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"}) {
      ASSERT_EQ(run(command), "") << c.name << log();
      for (std::size_t j = 0; j < lame.size(); ++j) {
        const std::string at = std::to_string(c.radii[j + 1]) + " * c";
        // The script's pressure is the back end's, in N/mm2.
        const double p = number("select(3, get_joint_compr(" + at + ", " + at + "))");
        JointComprRecord record;
        std::string message;
        const float m = static_cast<float>(c.radii[j + 1] * 1e-3 * std::cos(std::acos(-1.0) / 4));
        ASSERT_EQ(lua_get_joint_compr(m, m, record, message), 0) << message;
        EXPECT_NEAR(p, record.value, 1e-6 * std::fabs(p)) << c.name;
        EXPECT_NEAR(p, lame[j], 0.03 * lame[j]) << c.name << " " << command << " joint " << j + 1;
        if (first.size() < lame.size()) {
          first.push_back(p);
        } else {
          EXPECT_NEAR(p, first[j], 0.01 * first[j]) << c.name << " joint " << j + 1;
        }
      }
    }
    // The second method's results refer to the model split with both codes, or with the first
    // code only when it superposed the joints one by one.
    EXPECT_EQ(second_code_nodes() > 0, c.one_solution && c.overlaps.size() == 2) << c.name;
  }
}

// An aluminium hub 10..30 mm (70 GPa, 0.33, 2700 kg/m3) in a steel ring 30..50 mm (210 GPa,
// 0.3, 7850 kg/m3), a quarter held tangentially on its radial edges, at 20 deg C, turning at
// `speed` (1/min), the radial interference `overlap` (mm) on their joint.
std::string hub_in_ring(double overlap, double speed) {
  return "global_unit('mm')\ncosys('polar')\nndt(2)\n"
         "nc_line(10, 0, 30, 0, 0)\nnc_line(30, 0, 50, 0, 0)\nnc_circle(50, 0, 0, 50, 0)\n"
         "nc_line(0, 50, 0, 30, 0)\nnc_line(0, 30, 0, 10, 0)\nnc_circle(10, 0, 0, 10, 0)\n"
         "nc_circle(30, 0, 0, 30, 0)\ncreate_mesh()\n"
         "c = math.cos(math.pi / 4)\nhx, hy, rx, ry = 20 * c, 20 * c, 40 * c, 40 * c\n"
         "def_new_sreg(hx, hy, 'hub', 'red')\ndef_new_sreg(rx, ry, 'ring', 'blue')\n"
         "def_mat_mech(hx, hy, 2, 2700, 7e10, 0.33, 0, 0, 2.3e-5)\n"
         "def_mat_mech(rx, ry, 3, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
         "def_temp_mech(hx, hy, 2, 20)\ndef_temp_mech(rx, ry, 3, 20)\n"
         "def_nccond_dphio(10, 0, 30, 0)\ndef_nccond_dphio(30, 0, 50, 0)\n"
         "def_nccond_dphio(0, 10, 0, 30)\ndef_nccond_dphio(0, 30, 0, 50)\n"
         "set_speed(" + std::to_string(speed) + ")\n"
         "set_overlap(30 * c, 30 * c, " + std::to_string(overlap) + ")\n";
}

// By hand, plane stress: the free spinning discs (a, b) grow at the radius b by
// u = b rho w^2 ((3 + nu) a^2 + (1 - nu) b^2) / (4 E) (sigma_phi there the factor of b / E); the
// joint lifts off where the ring's bore has grown by the interference more than the hub.
constexpr double kHubA = 10e-3, kJointB = 30e-3, kRingC = 50e-3;
double bore_hoop_stress(double rho, double nu, double inner, double outer, double omega) {
  return rho * omega * omega * ((3 + nu) * outer * outer + (1 - nu) * inner * inner) / 4.0;
}
double outer_hoop_stress(double rho, double nu, double inner, double outer, double omega) {
  return rho * omega * omega * ((3 + nu) * inner * inner + (1 - nu) * outer * outer) / 4.0;
}
double lift_off_speed(double overlap_m) {
  const double per_omega2 = kJointB * (bore_hoop_stress(7850, 0.3, kJointB, kRingC, 1.0) / 2.1e11 -
                                       outer_hoop_stress(2700, 0.33, kHubA, kJointB, 1.0) / 7e10);
  return std::sqrt(overlap_m / per_omega2) * 60.0 / (2.0 * std::acos(-1.0));
}

// A joint carries pressure only. Below the lift-off speed the pressure falls with the square
// of the speed, and the speed at which it would reach 0 is the one by hand; above it, or at a
// clearance, the joint is open: no pressure, the ring spinning free (or at rest and free of
// stress), and the command says that the joint opened. The press fit took the joint in tension
// (-102 N/mm2 at 60,000 1/min, -13.6 N/mm2 at a clearance of 0.01 mm, von Mises 36.9 N/mm2
// where the parts do not touch), and the extended calculation stopped with "Joint 1 has less
// than 2 nodes".
TEST_F(MechPressFit, AJointInTensionOpensAtTheLiftOffSpeedByHandAndAtAClearance) {
  const double lift_off = lift_off_speed(0.01e-3);
  EXPECT_NEAR(lift_off, 20273.0, 1.0);
  for (const char* command : {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"}) {
    SCOPED_TRACE(command);
    double pressure[2] = {};
    const double speeds[2] = {0.0, 15000.0};
    for (int k = 0; k < 2; ++k) {
      reset_state();
      SetUp();
      ASSERT_EQ(run(hub_in_ring(0.01, speeds[k]) + command), "") << log();
      pressure[k] = number("select(3, get_joint_compr(30 * c, 30 * c))");
      EXPECT_EQ(log().find("opened"), std::string::npos) << log();
    }
    EXPECT_NEAR(pressure[0], 13.50, 0.01 * 13.50);  // Lame
    const double fe_lift_off = speeds[1] / std::sqrt(1.0 - pressure[1] / pressure[0]);
    EXPECT_NEAR(fe_lift_off, lift_off, 0.02 * lift_off);
  }
  struct Case {
    double overlap, speed;
    const char* command;
  };
  const Case cases[] = {
      {0.01, 40000, "calc_mech_pressfit"},    {0.01, 40000, "calc_mech_pressfit_ftm"},
      {0.01, 40000, "calc_mech_extended"},    {0.01, 40000, "calc_mech_extended_ftm"},
      {-0.01, 0, "calc_mech_pressfit"},       {-0.01, 0, "calc_mech_pressfit_ftm"},
      {-0.01, 0, "calc_mech_extended"},       {-0.01, 0, "calc_mech_extended_ftm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " at " + std::to_string(c.speed));
    reset_state();
    SetUp();
    ASSERT_EQ(run(hub_in_ring(c.overlap, c.speed) + c.command + "()"), "") << log();
    EXPECT_NE(log().find("WARNING: " + std::string(c.command) +
                         "(), Joint 1 opened at all its "),
              std::string::npos)
        << log();
    EXPECT_NE(log().find(" nodes: no pressure, the parts apart\n"), std::string::npos) << log();
    EXPECT_EQ(number("select(3, get_joint_compr(30 * c, 30 * c))"), 0.0);
    const double mises = number("select(6, get_tension_limits_me(rx, ry, se, Von_Mises))") / 1e6;
    const double omega = c.speed * 2.0 * std::acos(-1.0) / 60.0;
    // The free ring's hoop stress at its bore (sigma_r 0 there); the element means of the bore
    // elements lie a little inside it.
    const double free_ring = bore_hoop_stress(7850, 0.3, kJointB, kRingC, omega) / 1e6;
    if (c.speed > 0.0) {
      EXPECT_NEAR(free_ring, 305.8, 0.1);
      EXPECT_NEAR(mises, free_ring, 0.02 * free_ring);
    } else {
      EXPECT_LT(std::fabs(mises), 1e-6);
    }
  }
}

// The sides of a joint and the pre-expansion of the first method: a closed joint around the
// origin (a hub in a full ring) is never moved; a magnet in a closed pocket away from the
// origin is the inner side and is moved back onto its pocket after its thermal expansion.
TEST_F(MechPressFit, RingJointStaysWherePocketMagnetIsTheInnerSideAlignedOnItsTwins) {
  struct Case {
    const char* name;
    const char* model;
    float inner_x, inner_y, outer_x, outer_y;  // mm: a point of the heated part, of the other
    bool ring;
  };
  const Case cases[] = {
      {"hub in a full ring",
       "cosys('polar')\n"
       "for _, r in ipairs({20, 40, 80}) do nc_circle(r, 0, -r, 0, 0) nc_circle(-r, 0, r, 0, 0) end\n"
       "nc_line(20, 0, 40, 0, 0)\nnc_line(40, 0, 80, 0, 0)\n",
       0, 30, 0, 60, true},
      {"magnet in a pocket",
       "nc_rec(0, 0, 40, 40, '----', 0)\nnc_rec(15, 15, 25, 25, '----', 0)\n", 20, 20, 5, 5,
       false},
  };
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    const std::string in = std::to_string(c.inner_x) + ", " + std::to_string(c.inner_y);
    const std::string out = std::to_string(c.outer_x) + ", " + std::to_string(c.outer_y);
    ASSERT_EQ(run("global_unit('mm')\nndt(4)\n" + std::string(c.model) +
                  "create_mesh()\n"
                  "def_new_sreg(" + in + ", 'inner', 'red')\n"
                  "def_new_sreg(" + out + ", 'outer', 'blue')\n"
                  "def_mat_mech(" + in + ", 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
                  "def_mat_mech(" + out + ", 3, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
                  "def_temp_mech(" + in + ", 2, 120)\n"
                  "def_temp_mech(" + out + ", 3, 20)\n"
                  "set_overlap(" + in + ", 0.01)\n"),
              "")
        << c.name << log();
    ASSERT_EQ(model::joint_count(), 1) << c.name;
    int inner_sr = 0, outer_sr = 0, status = 0;
    model::find_upkeys_at_xy(c.inner_x * 1e-3f, c.inner_y * 1e-3f, inner_sr, status);
    model::find_upkeys_at_xy(c.outer_x * 1e-3f, c.outer_y * 1e-3f, outer_sr, status);
    ASSERT_GT(inner_sr, 0);
    model::JointSides sides;
    model::joint_centroid_sr(sides);
    std::string message;
    ASSERT_EQ(model::joint_sides(sides, message), 0) << message;
    EXPECT_EQ(sides.centroid_sr[0], c.ring ? 0 : inner_sr) << c.name;
    EXPECT_EQ(sides.inner_count[0], c.ring ? 0 : 1) << c.name;
    if (!c.ring) {
      EXPECT_EQ(sides.inner[0][0], inner_sr);
      ASSERT_EQ(sides.outer_count[0], 1);
      EXPECT_EQ(sides.outer[0][0], outer_sr);
    }
    model::press_fit_run().clear_twins();
    ASSERT_EQ(model::split_joint_mesh(0, 1, message), model::kSplitOk) << message;
    // The free expansion alone, then the alignment on the same split model.
    std::vector<float> expansion_x, expansion_y;
    {
      const store::ModelKeep split;
      EXPECT_EQ(model::thermal_node_expansion(), 0);
      expansion_x = model::mech_state().shift_x;
      expansion_y = model::mech_state().shift_y;
      split.restore();
    }
    model::align_joint_parts(sides);
    const model::MechState& ms = model::mech_state();
    const model::NodTable& nt = model::db().nod_table;
    double nx = 0.0, ny = 0.0, tx = 0.0, ty = 0.0, largest_move = 0.0;
    const std::vector<std::int32_t> joint = model::joint_nodes(0);
    for (std::int32_t n : joint) {
      const auto k = static_cast<std::size_t>(n), t = static_cast<std::size_t>(std::abs(nt.per_nd[k]));
      nx += nt.x[k];
      ny += nt.y[k];
      tx += nt.x[t];
      ty += nt.y[t];
    }
    for (std::int32_t n = 1; n <= model::get_numnd(); ++n) {
      const auto k = static_cast<std::size_t>(n);
      largest_move = std::max({largest_move, std::fabs(double(ms.shift_x[k]) - expansion_x[k]),
                               std::fabs(double(ms.shift_y[k]) - expansion_y[k])});
    }
    // The heated part grows by 100 K x 1.2e-5 about the origin: 24 micrometres at (20, 20) mm.
    const double grown = 100 * 1.2e-5 * 20e-3 * std::sqrt(2.0);
    if (c.ring) {
      EXPECT_EQ(largest_move, 0.0) << c.name;
    } else {
      // The magnet moved back by its centre's growth: its joint nodes centred on their twins.
      EXPECT_NEAR(largest_move, grown / std::sqrt(2.0), 0.01 * grown) << c.name;
      const double size = static_cast<double>(joint.size());
      EXPECT_NEAR(nx / size, tx / size, 1e-6 * 20e-3) << c.name;
      EXPECT_NEAR(ny / size, ty / size, 1e-6 * 20e-3) << c.name;
    }
  }
}

TEST_F(MechPressFit, HeatedHubGivesTheLamePressureOfItsThermalInterference) {
  // 41.67 K x 1.2e-5 x 40 mm = 0.02 mm: the interference of the shrink fit above, by heat,
  // which the first method applies to the geometry of each side of the split joint.
  ASSERT_EQ(run(shrink_fit("0") + "def_temp_mech(hx, hy, 2, 20 + 125 / 3)\n"), "") << log();
  ASSERT_EQ(run("calc_mech_pressfit()"), "") << log();
  EXPECT_NEAR(number("select(3, get_joint_compr(40 * c, 40 * c))"), 31.5, 0.03 * 31.5);
  // The second method leaves a joint without overlap joined: no joint pressure of its own.
  ASSERT_EQ(run("calc_mech_pressfit_ftm()"), "") << log();
  EXPECT_EQ(number("select(3, get_joint_compr(40 * c, 40 * c))"), 0.0);
}

// A strip 0..40 x 5..10 mm bonded (overlap 0) on a block 0..40 x 0..5 mm held at its base,
// the strip clamped at its right end and pulled up at its left end: the joint peels.
const char* const kPeel =
    "cosys('cart')\nglobal_unit('mm')\nndt(1)\n"
    "nc_rec(0, 0, 40, 5, '----', 0)\nnc_rec(0, 5, 40, 10, '----', 0)\ncreate_mesh()\n"
    "def_new_sreg(20, 2.5, 'block', 'red')\ndef_new_sreg(20, 7.5, 'strip', 'blue')\n"
    "def_mat_mech(20, 2.5, 2, 7850, 2.1e11, 0.3, 0, 0, 0)\n"
    "def_mat_mech(20, 7.5, 3, 7850, 2.1e11, 0.3, 0, 0, 0)\n"
    "def_nccond_do(0, 0, 40, 0)\ndef_nccond_do(40, 5, 40, 10)\n"
    "set_overlap(20, 5, 0)\nset_speed(0)\n";

TEST_F(MechPressFit, PeelingJointOpensFurtherInEveryPassUntilTheFifth) {
  ASSERT_EQ(run(std::string(kPeel) + "set_node_force(0, 10, 0, 1000)\n"), "") << log();
  ASSERT_EQ(model::joint_count(), 1);
  const std::vector<std::int32_t> joint = model::joint_nodes(0);
  const auto& open = model::press_fit_run().open_nodes[0];
  std::size_t first_opened = 0;
  for (int round = 0; round < 2; ++round) {
    // Every pass opens the nodes next to the part already open; the fifth is the last.
    model::mech_state().analysis_mode = model::kMechModeShifted;
    std::string message;
    int passes = 0;
    ASSERT_EQ(mech_extended(message, &passes), 0) << message;
    EXPECT_EQ(passes, 5);
    ASSERT_FALSE(open.empty());
    ASSERT_LT(open.size(), joint.size());
    // The joint lists every node again; the opened ones are a stretch from the pulled end, a
    // few nodes more with every pass (and, from the first pass on, the corner at the clamp).
    EXPECT_EQ(model::joint_nodes(0), joint);
    const model::NodTable& nt = model::db().nod_table;
    float opened_right = -1.0f, closed_left = 1.0f;
    for (std::int32_t n : joint) {
      const float x = nt.x[static_cast<std::size_t>(n)];
      if (x > 0.03f) continue;
      if (std::find(open.begin(), open.end(), n) != open.end())
        opened_right = std::max(opened_right, x);
      else
        closed_left = std::min(closed_left, x);
    }
    EXPECT_LT(opened_right, closed_left);
    // A second run starts from the whole joint and comes to the same nodes.
    if (round == 0) first_opened = open.size();
    EXPECT_EQ(open.size(), first_opened);
  }
  ASSERT_EQ(run("calc_mech_extended()"), "") << log();
  EXPECT_EQ(open.size(), first_opened);
  EXPECT_EQ(model::mech_state().results_valid, 1);
}

TEST_F(MechPressFit, ColourPlotsOfTheResultsFillEveryElementBesideTheLegend) {
  ASSERT_EQ(run(shrink_fit("0.02") + "calc_mech_pressfit()\nadapt_window()\n"
                "color_tension_me(rx, ry, tot, Von_Mises, 0, 0, 'mises.svg')\n"
                "color_displacement(rx, ry, tot, 0, 0, 0, 'displ.svg')\n"),
            "")
      << log();
  const int elements = model::get_numel();
  ASSERT_GT(elements, 100);
  for (const char* picture : {"mises.svg", "displ.svg"}) {
    const std::string svg = quelm::test::read_file(picture);
    int polygons = 0;
    for (std::size_t at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1))
      ++polygons;
    EXPECT_GE(polygons, elements) << picture;
  }
}

// A plot whose picture file cannot be written (its folder missing) ends its command with the
// writer's reason, as save_pictures does: the commands once went on without the file and
// without a word.
TEST_F(MechPressFit, APictureFileThatCannotBeWrittenEndsItsCommandWithTheReason) {
  ASSERT_EQ(run(shrink_fit("0.02") + "calc_mech_pressfit()\nadapt_window()\n"), "") << log();
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"draw_joint_compr('no_folder/joint.svg')", "draw_joint_compr(), "},
      {"color_tension_me(rx, ry, tot, Von_Mises, 0, 0, 'no_folder/mises.svg')",
       "color_tension_me(), "},
      {"color_displacement(rx, ry, tot, 0, 0, 0, 'no_folder/displ.svg')", "color_displacement(), "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(c.code)));
    const std::string said = log().substr(before);
    const std::size_t at = said.find(std::string("ERROR: ") + c.error);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_NE(said.find("no_folder/", at), std::string::npos) << said;
  }
}

TEST_F(MechPressFit, JointCompressionSignsPartnersAndTheExtremesOfOneJoint) {
  // Two joints; with the second method a joint without overlap stays joined and unevaluated.
  ASSERT_EQ(run(rings({20, 40, 60, 80}, {0.02, 0})), "") << log();
  ASSERT_EQ(run("calc_mech_pressfit_ftm()"), "") << log();
  JointCompression c;
  calc_joint_compr(c);
  std::vector<std::int32_t> partner;
  {
    const store::ModelKeep user;
    ASSERT_EQ(store::rest_wrkbuf_mech(), 0);
    partner.assign(model::db().nod_table.per_nd.begin(), model::db().nod_table.per_nd.end());
    user.restore();
  }
  for (std::int32_t n : model::joint_nodes(1)) {
    const auto k = static_cast<std::size_t>(n);
    EXPECT_EQ(c.sign[k], 0);
    EXPECT_EQ(c.px[k], 0.0f);
    EXPECT_EQ(c.py[k], 0.0f);
  }
  for (std::int32_t n : model::joint_nodes(0)) {
    const auto k = static_cast<std::size_t>(n), p = static_cast<std::size_t>(std::abs(partner[k]));
    ASSERT_GT(p, 0u);
    EXPECT_EQ(c.sign[k], 1) << n;  // pressed together
    EXPECT_GT(std::hypot(c.px[k], c.py[k]), 20e6f) << n;
    EXPECT_EQ(c.px[p], -c.px[k]) << n;
    EXPECT_EQ(c.py[p], -c.py[k]) << n;
  }
  // Both joints with overlaps: the smallest and largest value near a point are those of the
  // joint of the nearest node (41 N/mm2 in the first, 19 in the second).
  ASSERT_EQ(run("set_overlap(60 * c, 60 * c, 0.015)\ncalc_mech_pressfit()"), "") << log();
  JointCompression e;
  eval_joint_compr(e);
  ASSERT_LT(e.max[1], e.min[0]);
  struct Case {
    double radius;  // mm: the joint near which the query asks
    int joint;
  };
  for (const Case& q : {Case{40, 0}, Case{60, 1}}) {
    const float at = static_cast<float>(q.radius * 1e-3 * std::cos(std::acos(-1.0) / 4));
    JointComprRecord lo, hi;
    std::string message;
    ASSERT_EQ(lua_get_min_joint_compr(at, at, lo, message), 0) << message;
    ASSERT_EQ(lua_get_max_joint_compr(at, at, hi, message), 0) << message;
    const auto j = static_cast<std::size_t>(q.joint);
    EXPECT_EQ(lo.value, e.min[j]) << q.radius;
    EXPECT_EQ(hi.value, e.max[j]) << q.radius;
    EXPECT_NEAR(std::hypot(lo.x, lo.y), q.radius * 1e-3, 1e-6) << q.radius;
    EXPECT_NEAR(std::hypot(hi.x, hi.y), q.radius * 1e-3, 1e-6) << q.radius;
  }
}

TEST_F(MechPressFit, NoOverlapAtTwentyDegreesGivesNoDisplacementAndNoForce) {
  ASSERT_EQ(run(shrink_fit("0")), "") << log();
  for (const char* c : {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"}) {
    ASSERT_EQ(run(c), "") << log();
    const calc::MechRecords& r = calc::mech_records();
    float largest = 0.0f;
    for (std::size_t k = 0; k < r.displ_x.size(); ++k)
      largest = std::max({largest, std::fabs(r.displ_x[k]), std::fabs(r.displ_y[k]),
                          std::fabs(r.joint_x[k]), std::fabs(r.joint_y[k])});
    EXPECT_EQ(largest, 0.0f) << c;
  }
}

// A press fit that fails has replaced the results of the one before it by its own sums: they
// are no longer valid.
TEST_F(MechPressFit, AFailedPressFitLeavesNoEarlierResultsValid) {
  ASSERT_EQ(run(shrink_fit("0.02")), "") << log();
  for (const char* command : {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"}) {
    control().coord_system = kCoordPolar;
    ASSERT_EQ(run(command), "") << command << log();
    ASSERT_EQ(model::mech_state().results_valid, 1) << command;
    control().coord_system = kCoordRz;
    EXPECT_TRUE(command_error(run(command))) << command;
    EXPECT_EQ(model::mech_state().results_valid, 0) << command;
  }
}

TEST_F(MechPressFit, EigenvalueCommandTakesItsCountFromExactlyOneArgument) {
  ASSERT_EQ(run(shrink_fit("0")), "") << log();
  state().base.startup->module_file_name = QUELM_BINARY;  // pir_solver lies beside it
  struct Case {
    const char* command;
    int modes;
  };
  for (const Case& c : {Case{"calc_mech_eigenvalue(3)", 3}, Case{"calc_mech_eigenvalue(3, 4)", 20},
                        Case{"calc_mech_eigenvalue()", 20}}) {
    ASSERT_EQ(run(c.command), "") << c.command << log();
    float f = 0.0f;
    std::string message;
    // The first three modes move the free parts of the fit as rigid bodies: their eigenvalues
    // are zero to rounding (about -1e-4 against 2e10 of the fourth), of either sign.
    constexpr int kRigidModes = 3;
    const int status = lua_get_eigenfrequency(c.modes, f, message);
    if (c.modes <= kRigidModes) {
      EXPECT_TRUE(status == 0 || status == kEvvNegative) << c.command << " " << message;
    } else {
      EXPECT_EQ(status, 0) << c.command << " " << message;
      EXPECT_GT(f, 0.0f) << c.command;
    }
    EXPECT_EQ(lua_get_eigenfrequency(c.modes + 1, f, message), kEvvModeTooHigh) << c.command;
  }
}

// The joint plot has no error of its own: it draws what the mechanical work file holds, also
// after a definition has changed since (or before any calculation, with no pressure at all).
TEST_F(MechPressFit, JointPlotIsWrittenWhateverTheResultFlagSays) {
  ASSERT_EQ(model::mech_state().results_valid, 0);
  ASSERT_EQ(run("draw_joint_compr('joint.svg')"), "") << log();
  EXPECT_NE(quelm::test::read_file("joint.svg").find("Fugenpress. [N/mm^2]"), std::string::npos);
}

TEST_F(MechPressFit, CommandsRefuseWhatTheyCannotComputeWithTheirNames) {
  expect_error("get_joint_compr(0, 0)", "get_local_joint_compr(),  No results, execute first calculation!!");
  expect_error("get_tension_me(0, 0, Von_Mises)",
               "get_tension_me(),  No results, execute first calculation!!");
  expect_error("get_eigenfrequency(1)",
               "get_eigenfrequency(), No eigenvalue results, execute calculation first");
  ASSERT_EQ(run(shrink_fit("0.02")), "") << log();
  control().coord_system = kCoordRz;
  expect_error("calc_mech_pressfit_sfm()",
               "calc_mech_pressfit_pfm(), Strength calculation not implemented for r/z coordinates");
  expect_error("calc_mech_pressfit_ftm()",
               "calc_mech_pressfit_ftm(), Strength calculation not implemented for r/z coordinates");
  EXPECT_EQ(model::mech_state().results_valid, 0);
  expect_error("calc_mech_eigenvalue(3, 4)",
               "calc_mech_eigenvalue(), Eigenvalue calculation not implemented for r/z coordinates");
}

}  // namespace
}  // namespace mech_pressfit_test
}  // namespace quelm::qsl::test
