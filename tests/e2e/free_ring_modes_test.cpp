// The eigenmodes of a free steel ring (r = 78 to 82 mm) under `quelm -b`, meshed by the mesher
// with the disc inside it, against the thin ring: its three rigid-body modes at 0, its first
// bending pair (n = 2) at f = 1/(2 pi) sqrt(E I / (rho A R^4)) n (n^2 - 1) / sqrt(n^2 + 1)
// = 398.5 Hz, nearer on the finer mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace free_ring_modes_test {
namespace {

constexpr double kThinRing = 398.5;  // Hz, n = 2, R = 80 mm, h = 4 mm, E 2.1e11, rho 7850

// The free ring of one node distance (mm) as model <name>; `whole` meshes every region (the
// disc inside the ring too), else the ring alone. Only the ring has a mechanical material.
std::string ring_model(const std::string& name, double node_distance, bool whole) {
  const std::string nd = std::to_string(node_distance);
  return "new_model_force('" + name + "', 'Free ring')\n"
         "global_unit('mm')\n"
         "cosys('polar')\n"
         "ndt(" + nd + ")\n"
         "nc_circle(82, 0, -82, 0, 0)\n"
         "nc_circle(-82, 0, 82, 0, 0)\n"
         "nc_circle(78, 0, -78, 0, 0)\n"
         "nc_circle(-78, 0, 78, 0, 0)\n"
         "nc_line(78, 0, 82, 0, 0)\n" +
         std::string(whole ? "create_mesh()\n" : "create_mesh_se(0, 80)\n") +
         "def_mat_mech(0, 80, 2, 7850, 2.1e11, 0.3, 0, 0, 0)\n"
         "calc_mech_eigenvalue(6)\n"
         "for k = 1, 5 do printf('" + name + " mode %d: %.4f Hz', k, get_eigenfrequency(k)) end\n"
         "save_model('close')\n";
}

// The equation count of a matrix file (its first record).
int equations_of(const std::string& path) {
  std::ifstream in(path);
  int n = -1;
  in >> n;
  return n;
}

TEST(FreeRingModes, RigidModesAtZeroAndTheFirstPairNearTheThinRing) {
  ScratchDir dir;
  const std::string script = "exit_on_error = true\nverbosity = 1\n" +
                             ring_model("coarse_alone", 1.6, false) + ring_model("coarse", 1.6, true) +
                             ring_model("fine", 0.8, true);
  const ExampleRun run = run_script(dir, "free_ring.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const auto f = [&](const std::string& model, int k) {
    return printed(run.log, model + " mode " + std::to_string(k) + ":");
  };
  for (const char* model : {"coarse", "fine"}) {
    for (int k = 1; k <= 3; ++k) EXPECT_LT(f(model, k), 1.0) << model << " mode " << k << "\n" << run.log;
    // The pair of the round ring is one frequency twice, apart only by the mesh.
    EXPECT_NEAR(f(model, 5), f(model, 4), 0.01 * f(model, 4)) << model;
  }
  EXPECT_NEAR(f("fine", 4), kThinRing, 0.05 * kThinRing) << run.log;
  EXPECT_NEAR(f("fine", 5), kThinRing, 0.05 * kThinRing) << run.log;
  EXPECT_LT(std::fabs(f("fine", 4) - kThinRing), std::fabs(f("coarse", 4) - kThinRing)) << run.log;
  // The figures docs/fields.md gives of these meshes, to their last digit.
  EXPECT_NEAR(f("fine", 4), 412.3, 0.1) << run.log;
  EXPECT_NEAR(f("fine", 5), 412.6, 0.1) << run.log;
  EXPECT_NEAR(f("coarse", 4), 442.0, 1.0) << run.log;
  EXPECT_NEAR(equations_of(dir.file("fine.evs")), 7900, 100);
  // The meshed disc has no mechanical material: it adds no equation and changes no mode.
  EXPECT_EQ(equations_of(dir.file("coarse.evs")), equations_of(dir.file("coarse_alone.evs")));
  EXPECT_GT(equations_of(dir.file("coarse.evs")), 0);
  EXPECT_NEAR(f("coarse", 4), f("coarse_alone", 4), 1e-4 * f("coarse", 4)) << run.log;
}

}  // namespace
}  // namespace free_ring_modes_test
}  // namespace quelm::test
