// The C-core of examples/c_core.qsl drawn as geometry lines from replayed pointer picks (the
// picks off the 1 mm grid they snap to), covered with node chains from the geometry, meshed and
// solved as the script does: the flux density in the gap agrees with the script's own model
// (0.7254 T with its chains from nc_line and nc_rec).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/edit/ndchn_from_geometry.h"
#include "qsl_fixture.h"
#include "ui/geometry_menu_lines.h"
#include "ui/geometry_pick.h"

namespace quelm::qsl::test {
namespace c_core_geometry_test {

using Polyline = std::vector<std::array<float, 2>>;  // mm

// The narrowest search for geometry points: the picks snap to the grid.
constexpr int kSnapMode = 6;

// The outline of the C with its 2 mm gap, the two gap sides, the coil sides and the air box.
const std::vector<Polyline> kDrawing = {
    {{0, 0}, {100, 0}, {100, 49}, {80, 49}, {80, 20}, {20, 20}, {20, 80}, {80, 80}, {80, 51},
     {100, 51}, {100, 100}, {0, 100}, {0, 0}},
    {{80, 49}, {80, 51}},
    {{100, 49}, {100, 51}},
    {{22, 30}, {32, 30}, {32, 70}, {22, 70}, {22, 30}},
    {{-12, 30}, {-2, 30}, {-2, 70}, {-12, 70}, {-12, 30}},
    {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}, {-50, -50}},
};

// The rest of the script: mesh, materials, coil, border and one nonlinear solution; the mean
// flux density across the middle of the gap into b_gap.
constexpr const char* kSolve =
    "create_mesh()\n"
    "def_mat_fm_nlin(10, 50, 4, 'M330.MC', 100)\n"
    "def_new_wdg(27, 50, 'red', 'coil', 100, 12, 'wi')\n"
    "add_to_wdg(-7, 50, 'wsamekey', 'wo', 'wser')\n"
    "def_bcond_vpo(-50, -50, 150, -50)\n"
    "def_bcond_vpo(150, -50, 150, 150)\n"
    "def_bcond_vpo(150, 150, -50, 150)\n"
    "def_bcond_vpo(-50, 150, -50, -50)\n"
    "calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})\n"
    "b_gap = 0\n"
    "for x = 84, 96, 2 do b_gap = b_gap + induc_xy(x, 50) / 7 end\n";

// The mean gap flux density of the script's own model (its node chains by nc_line and nc_rec,
// the rest as kSolve), T.
constexpr double kScriptedGap = 0.7254;

constexpr const char* kStart =
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "ndt(4)\n";

class CCoreGeometry : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    QslFixture::TearDown();
  }
  double gap_induction() { return std::stod(eval("b_gap")); }
};

TEST_F(CCoreGeometry, TheDrawnCoreSolvesAsTheScriptedOne) {
  ASSERT_EQ(run(kStart), "") << log();
  grf::grf_state().zoom_window = {-0.06f, 0.16f, -0.06f, 0.16f};
  grf::DrawParam& d = grf::view().draw_param;
  d.grid_flag = 1;
  d.grid_spacing = 0.001f;
  auto hooks = std::make_unique<grf::test::ReplayedPicks>();
  grf::test::ReplayedPicks* picks = hooks.get();
  grf::install_view_hooks(std::move(hooks));
  // Each pick 0.3 mm off its grid point; the grid puts it back.
  for (const Polyline& line : kDrawing) {
    for (const auto& p : line) picks->pick((p[0] + 0.3f) * 0.001f, (p[1] - 0.3f) * 0.001f, -1);
    picks->pick(0.0f, 0.0f, model::kKeyEndPicking);
  }
  ASSERT_EQ(call([&] {
              for (std::size_t l = 0; l < kDrawing.size(); ++l) {
                float x1 = 0, y1 = 0, r1 = 0, phi1 = 0;
                int key = 0, snap = 0, status = 0;
                float pick_r = 0.0f, pick_phi = 0.0f;
                int pick_status = 1;
                model::locate_rph(-3, x1, y1, key, pick_r, pick_phi, pick_status);
                ui::snap_point(x1, y1, snap, kSnapMode);
                for (;;) {
                  float x2 = 0, y2 = 0;
                  pick_status = 1;
                  model::locate_rph(-3, x2, y2, key, pick_r, pick_phi, pick_status);
                  if (key == model::kKeyEndPicking) break;
                  ui::snap_point(x2, y2, snap, kSnapMode);
                  ui::add_geom_line(x1, y1, x2, y2, 1, r1, 0, phi1, 0, status);
                  ASSERT_EQ(status, 0);
                }
              }
              int open = -1;
              ui::chk_open_geom_lines(open);
              EXPECT_EQ(open, 0);
              int status = -1;
              model::ndchn_from_geometry(status, 8);
              ASSERT_EQ(status, 0);
            }),
            "");
  ASSERT_EQ(run(kSolve), "") << log();
  EXPECT_EQ(eval("get_spel_keys('k')"), "6");  // core, gap, two coil sides, window, air
  EXPECT_NEAR(gap_induction(), kScriptedGap, 0.03 * kScriptedGap);
}

}  // namespace c_core_geometry_test
}  // namespace quelm::qsl::test
