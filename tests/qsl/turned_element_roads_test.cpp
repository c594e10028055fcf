// An element turned inside out (its corners clockwise) or folded (a second-order element whose
// middle node lies beyond the opposite corner: its corners run right, its map does not) on
// every road that solves a field: the magnetostatic solution (of a script, of the motor menu's
// transient short circuit and of a machine's multi-position run), the time-harmonic one, the
// time step direct, iterative and in the current formulation, the mechanics and the heat
// conduction. Each refuses the model with its status and distorted-element text as a script
// error (which ends a batch run with a non-zero status) and writes no result; an element of
// the air, which the mechanics and the heat conduction leave out, is no element of theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/solver_flag.h"
#include "base/status.h"
#include "calc/pmsim/trans_short_circuit_field.h"
#include "calc/solver/field_status.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_commands.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace turned_element_roads_test {
namespace {

// A conducting iron block with an open slot, a coil of wires in it, air round them, zero
// potential outside: the mesh, then (`materials`) the block's magnetic material `iron`, the
// coil's current, the mechanical and thermal materials of block and coil, the block held and
// cooled along its lower edge, heated by its coil.
constexpr const char* kMesh =
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "ndt(5)\n"
    "nc_line(0, 0, 60, 0, 0)\n"
    "nc_line_cont(60, 40, 0)\n"
    "nc_line_cont(35, 40, 0)\n"
    "nc_line_cont(35, 20, 0)\n"
    "nc_line_cont(25, 20, 0)\n"
    "nc_line_cont(25, 40, 0)\n"
    "nc_line_cont(0, 40, 0)\n"
    "nc_line_cont(0, 0, 0)\n"
    "nc_line(25, 40, 35, 40, 0)\n"
    "nc_rec(-20, -20, 80, 70, '----', 0)\n"
    "create_mesh()\n";

std::string materials(const std::string& iron) {
  return iron +
         "\n"
         "def_new_wdg(30, 30, 'red', 'coil', 100, 10, 'wi')\n"
         "set_mat_cond(10, 10, 2e6)\n"
         "def_bcond_vpo(-20, -20, 80, -20)\n"
         "def_bcond_vpo(80, -20, 80, 70)\n"
         "def_bcond_vpo(80, 70, -20, 70)\n"
         "def_bcond_vpo(-20, 70, -20, -20)\n"
         "def_mat_mech(10, 10, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
         "def_mat_mech(30, 30, 3, 8900, 1.2e11, 0.34, 0, 0, 1.7e-5)\n"
         "def_temp_mech(10, 10, 2, 80)\n"
         "def_temp_mech(30, 30, 3, 80)\n"
         "def_nccond_do(0, 0, 60, 0)\n"
         "def_mat_therm(10, 10, 2, 7700, 30, 480, 1)\n"
         "def_mat_therm(30, 30, 3, 8900, 390, 385, 1)\n"
         "def_losses(30, 30, 3, 100)\n"
         "def_nccond_to(0, 0, 60, 0)\n"
         "m = m or {}\n"
         "m.arm_length = 100  m.num_poles = 2  m.npols_gen = 2  m.tot_num_slot = 1\n"
         "m.num_slots = 1  m.fc_radius = 0  m.skew_angle = 0  m.nu_skew_steps = 0\n"
         "m.num_par_wdgs = 1  m.sl_radius = 0\n"
         "pre_models('basic_modpar')\n";
}

constexpr const char* kLinearIron = "def_mat_fm(10, 10, 'blue', 1000, 100)";
constexpr const char* kNonlinearIron = "def_mat_fm_nlin(10, 10, 4, 'M330', 100)";

// What is done to the element nearest a point.
enum class Fault { Turned, Folded };

struct Element {
  int key = 0;
  std::vector<std::int32_t> nodes;
};

// The element whose first corner lies nearest (x, y) (mm).
Element element_near(double x, double y) {
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  Element best;
  double best_d = 1e30;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const std::vector<std::int32_t> nodes = model::test::element_nodes(e);
    if (nodes.size() < 3) continue;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < 3; ++i) {
      cx += d.nod_table.x[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])] / 3.0;
      cy += d.nod_table.y[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])] / 3.0;
    }
    const double dist = std::hypot(cx * 1000.0 - x, cy * 1000.0 - y);
    if (dist < best_d) {
      best_d = dist;
      best = {e, nodes};
    }
  }
  return best;
}

// The nodes of an element run round it, first-order corners alone, second-order corners and
// the middle nodes of their sides in turn.
void spoil(const Element& e, Fault fault) {
  const std::vector<std::int32_t>& n = e.nodes;
  if (fault == Fault::Turned) {
    // The same nodes the other way round from the first.
    std::vector<std::int32_t> turned{n[0]};
    turned.insert(turned.end(), n.rbegin(), n.rend() - 1);
    model::writ_ele_nd(e.key, turned);
    return;
  }
  // The middle node of the first side moved beyond the third corner.
  model::NodTable& nt = model::db().nod_table;
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(n[i]); };
  const float mx = 0.5f * (nt.x[at(0)] + nt.x[at(2)]), my = 0.5f * (nt.y[at(0)] + nt.y[at(2)]);
  nt.x[at(1)] = nt.x[at(4)] + 0.5f * (nt.x[at(4)] - mx);
  nt.y[at(1)] = nt.y[at(4)] + 0.5f * (nt.y[at(4)] - my);
}

struct Road {
  const char* name;
  int solver;  // the solver flag: 1 direct, 0 iterative
  const char* code;
  // The road's texts of a distorted element: one of them in the script error or on the
  // message line, and every one of `with` there as well.
  std::vector<std::string> any_of, with;
  bool air_in_model;  // whether the air belongs to the road's model
};

const std::string kFieldText =
    "Negative determ. occured in \"FELDEL\"delete mesh at red elements, make new!!";

const Road kRoads[] = {
    {"magnetostatic", 1, "calc_field_single()", {"status 303"}, {kFieldText}, true},
    {"magnetostatic, transient short circuit of the motor menu", 1, nullptr, {}, {}, true},
    {"time-harmonic", 1, "calc_field_single(50)", {"status 303"},
     {" Calculation failed. Check mesh for errors!!"}, true},
    {"time step, direct", 1, "calc_field_ts(0, 0.002, 0.001, 0.001, 0.001)",
     {kFieldText, "Distorted element"}, {}, true},
    {"time step, iterative", 0, "calc_field_ts(0, 0.002, 0.001, 0.001, 0.001)",
     {kFieldText, "Distorted element"}, {}, true},
    {"time step, current formulation", 1, "calc_field_ts_dcur(0, 0.002, 0.001, 0.001, 0.001)",
     {kFieldText}, {}, true},
    {"mechanics", 1, "calc_mech_displ()",
     {"NEGATIVE DETERM. OCCURED IN \"FELDEL_ME\". CHECK ELEMENT SHAPE", "area not positive"}, {},
     false},
    {"heat conduction", 1, "calc_therm_field()",
     {"distorted (a non-positive Jacobian determinant)"}, {}, false},
};

// The files of the working folder.
std::vector<std::string> folder_files() {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::current_path()))
    names.push_back(f.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Case {
  const char* name;
  bool second_order;
  double x, y;  // mm, near the element
  const char* iron;
  Fault fault;
  bool in_air = false;
};

const Case kCases[] = {
    {"first order, in the coil, linear iron", false, 30, 30, kLinearIron, Fault::Turned},
    {"first order, in the air, linear iron", false, -10, 50, kLinearIron, Fault::Turned, true},
    {"first order, in the conducting iron, nonlinear", false, 10, 10, kNonlinearIron, Fault::Turned},
    {"second order, in the coil, nonlinear iron", true, 30, 30, kNonlinearIron, Fault::Turned},
    {"second order, in the conducting iron, linear", true, 10, 10, kLinearIron, Fault::Turned},
    {"second order folded, in the coil, linear iron", true, 30, 25, kLinearIron, Fault::Folded},
    {"second order folded, in the conducting iron, nonlinear", true, 50, 10, kNonlinearIron, Fault::Folded},
};

class TurnedElementRoads : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
};

TEST_F(TurnedElementRoads, EveryRoadRefusesTheModelWithItsDistortionText) {
  for (const Case& c : kCases) {
    for (const Road& road : kRoads) {
      SCOPED_TRACE(std::string(c.name) + " / " + road.name);
      TearDown();
      SetUp();
      ASSERT_EQ(run(kMesh), "") << log();
      if (c.second_order) {
        for (const auto& [x, y] : {std::pair{10.0f, 10.0f}, {30.0f, 30.0f}, {-10.0f, 50.0f}}) {
          std::string message;
          ASSERT_EQ(model::se_to_second_order_at(x / 1000.0f, y / 1000.0f, message), 0) << message;
        }
      }
      ASSERT_EQ(run(materials(c.iron)), "") << log();
      const Element e = element_near(c.x, c.y);
      ASSERT_NE(e.key, 0);
      ASSERT_EQ(e.nodes.size() > 4, c.second_order) << e.nodes.size();
      spoil(e, c.fault);
      set_solver_flag(road.solver);
      if (road.code == nullptr) {
        // The motor menu's transient short circuit: the solution's status reaches the menu,
        // and the model of before (magnets not reversed) is given back.
        int restored = 0;
        calc::TransShortCircuitServices services;
        services.save_tmp = [] {};
        services.restore_tmp = [&] { ++restored; };
        testing::internal::CaptureStderr();
        const Status field = calc::trans_short_circuit_field(services);
        const std::string message_line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(field.code, calc::kStatusNegDet);
        EXPECT_NE(message_line.find(kFieldText), std::string::npos) << message_line;
        EXPECT_EQ(restored, 1);
        continue;
      }
      const std::vector<std::string> files = folder_files();
      testing::internal::CaptureStderr();
      const std::string error = run(road.code);
      const std::string message_line = testing::internal::GetCapturedStderr();
      if (c.in_air && !road.air_in_model) {
        // Not an element of this road's model: it solves.
        EXPECT_EQ(error, "") << log();
        continue;
      }
      EXPECT_TRUE(command_error(error)) << error;
      const std::string said = error + message_line;
      EXPECT_TRUE(std::any_of(road.any_of.begin(), road.any_of.end(),
                              [&](const std::string& t) { return said.find(t) != std::string::npos; }))
          << said;
      for (const std::string& t : road.with) EXPECT_NE(said.find(t), std::string::npos) << said;
      // No result of the refused model.
      EXPECT_EQ(folder_files(), files);
    }
  }
}

// The multi-position run of a machine: the four-pole machine's antiperiodic pole pitch of the
// air-gap fixtures (rotor steel 8 to 20 mm, magnets 20 to 25, a gap split at 27.5, the
// windings A+, C-, B+ 30 to 36, the stator yoke 36 to 50), its three windings fed from a
// current file, turned over one slot pitch in three positions. A distorted element of the
// fixed part or of the moving one, which each position turns, refuses the whole run.
constexpr const char* kMachinePoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";
constexpr const char* kMachineRun =
    "multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 3, speed = 1500}\n"
    "model = {poles = 4, simpoles = 1, stacklength = 100, airgapdiameter = 52.5}\n";

TEST_F(TurnedElementRoads, TheMultiPositionRunRefusesTheMachineWithItsDistortionText) {
  struct MachineCase {
    const char* name;
    double r, degrees;  // mm, degrees: near the element
  };
  const MachineCase cases[] = {
      {"in the stator yoke", 43, 45},
      {"in the rotor steel, which every position turns", 14, 45},
      {"in a magnet", 22.5, 20},
  };
  const std::string machines = quelm::test::fixture("airgap/airgap_machines.qsl");
  for (const MachineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_EQ(run("dofile(\"" + machines + "\")\npm_poles(0, true)\n" + kMachineRun), "")
        << log();
    quelm::test::write_file(file("10p.poc"), kMachinePoc);
    const double a = c.degrees * std::acos(-1.0) / 180.0;
    const Element e = element_near(c.r * std::cos(a), c.r * std::sin(a));
    ASSERT_NE(e.key, 0);
    spoil(e, Fault::Turned);
    set_solver_flag(1);
    const std::vector<std::string> files = folder_files();
    testing::internal::CaptureStderr();
    const std::string error = run("calc_field_multi(300, 1, 0.05)");
    const std::string message_line = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(command_error(error)) << error;
    EXPECT_NE(error.find("status 303"), std::string::npos) << error;
    EXPECT_NE((error + message_line).find(kFieldText), std::string::npos)
        << error << message_line;
    // No result of the refused machine.
    EXPECT_EQ(folder_files(), files);
  }
}

}  // namespace
}  // namespace turned_element_roads_test
}  // namespace quelm::qsl::test
