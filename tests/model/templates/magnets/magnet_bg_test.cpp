#include "model/templates/magnets/magnet_bg_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace magnet_bg_test {

constexpr double kPi = 3.14159265358979;

// A six-pole rotor: horns to DA 84 mm, yoke from DI 30 mm, V apex at DB 60 mm opening 140
// degrees, a hole of 4 mm at 15 degrees off the pole axis on DK 44 mm, magnets 22 mm high and
// 20 mm wide with a top arc of 30 mm.
struct BgCall {
  TplPar par{84, 30, 60, 140, 4, 30, 44, 22, 20, 0, 30, 0, 100, 0, 0};
  TplGpar gpar{6, 1, 0};
  TplIpar ipar{6, 1};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  double mm(int k) const { return 0.001 * par.at(static_cast<std::size_t>(k - 1)); }
  void run() { nodechain_magnet_bg(par, gpar, ipar, ierr); }
};

struct Pt {
  double x = 0.0, y = 0.0;
};
double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
Pt polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }

// The area a pole covers: from the inner circle out to its air-gap contour (corner line, top
// arc, corner line between the rays at the magnet top radius, or at `ray_radius` when given),
// less the hole (a 12-gon). The corners lie on the top circle at the half widths, which these
// cases keep inside the rays.
double pole_area(const BgCall& c, double ray_radius = 0.0) {
  const double h = kPi / c.ipar[0];
  const double ri = c.mm(2) / 2, rb = c.mm(3) / 2, hm = c.mm(8), rm = c.mm(11), dym = c.mm(12);
  const double wu = c.mm(9) / 2 + c.mm(10), wl = c.mm(9) / 2 - c.mm(10);
  const Pt centre{rb + hm - std::sqrt(rm * rm - dym * dym), dym};
  const Pt ku{centre.x + std::sqrt(rm * rm - (wu - dym) * (wu - dym)), wu};
  const Pt kl{centre.x + std::sqrt(rm * rm - (wl + dym) * (wl + dym)), -wl};
  const double rr = ray_radius > 0.0 ? ray_radius : rb + hm;
  const Pt a29 = polar(rr, h), a24 = polar(rr, -h);
  const double fan = 0.5 * (cross(a24, kl) + cross(kl, ku) + cross(ku, a29));
  const double theta = std::atan2(ku.y - centre.y, ku.x - centre.x) -
                       std::atan2(kl.y - centre.y, kl.x - centre.x);
  const double segment = 0.5 * rm * rm * (theta - std::sin(theta));
  const double rh = c.mm(5) / 2;
  return fan + segment - ri * ri * h - 3.0 * rh * rh;
}

// The superelement colour and magnetisation direction at a point, and whether iron lies there.
struct AtPoint {
  bool element = false;
  int se_colour = 0;
  double mag_x = 0.0, mag_y = 0.0;
};
AtPoint at_point(Pt p) {
  AtPoint r;
  int ele = 0, found = 0;
  find_ele_at_xy(static_cast<float>(p.x), static_cast<float>(p.y), ele, found);
  if (ele <= 0) return r;
  r.element = true;
  const auto e = static_cast<std::size_t>(ele);
  const int se = db().ele_table.sekey[e];
  if (se > 0) r.se_colour = db().se_table.col[static_cast<std::size_t>(se)];
  r.mag_x = db().ele_table.mag_1[e];
  r.mag_y = db().ele_table.mag_2[e];
  return r;
}

class MagnetBg : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    start();
  }
  // A fresh model and no machine under construction; a wide air gap gives a coarse step.
  void start() {
    fresh();
    control().ndchn_with_nodes = 1;
    ndchn_state().tpl.airgap_mesh_width = 0.004f;
    state().model.magnet->remanence = 1.1f;
    magnet_bg_progress() = MagnetBgProgress{};
  }
};

// Every magnet arrangement closes and meshes: the pole's superelements cover the area from the
// inner circle to its air-gap contour, less the hole.
TEST_F(MagnetBg, APoleIsClosedAndMeshedForEachKindOfMagnetHalf) {
  struct Case {
    const char* what;
    float bm, dbm, dr, dym;
  } cases[] = {
      {"faces reach DA beyond the magnet", 20, 0, 4, 0},
      {"magnet wider than the faces inside DA", 41.6f, 0, 4, 0},
      {"magnet as wide as the V between the rays", 46, 0, 4, 0},
      {"upper half wider than the lower one", 30, 5.8f, 4, 0},
      {"top arc centre off the axis", 20, 0, 4, 2},
      {"no hole", 20, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    start();
    BgCall c;
    c.set(9, k.bm);
    c.set(10, k.dbm);
    c.set(5, k.dr);
    c.set(12, k.dym);
    c.run();
    ASSERT_EQ(c.ierr, 0);
    test::expect_sound_mesh(pole_area(c), 0.004);
    EXPECT_EQ(magnet_bg_progress().counter, 1);
  }
}

// Rounded magnet corners: the sharp corner's tip at the top arc lies outside the rounded magnet,
// and the pole loses a little area there (the corner lines start lower); each side of the V
// may be wide or narrow.
TEST_F(MagnetBg, RoundedCornersCutTheCornerTips) {
  struct Case {
    const char* what;
    float bm, rmc;
    bool tip_meshed;
  } cases[] = {
      {"sharp", 20, 0, true},
      {"rounded", 20, 2, false},
      {"rounded, magnet wider than the faces inside DA", 41.6f, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    start();
    BgCall c;
    c.set(9, k.bm);
    c.set(14, k.rmc);
    c.run();
    ASSERT_EQ(c.ierr, 0);
    const test::MeshCheck m = test::expect_closed_mesh();
    // The ray ends of the corner lines come down by 0.4 of the lower side, whose ends are the
    // face and the top circle at the half width; the roundings take at most a strip of their
    // radius along each corner line.
    const double w = c.mm(9) / 2, cx = 0.052 - 0.030, t = std::tan(70.0 * kPi / 180.0);
    const Pt corner{cx + std::sqrt(0.030 * 0.030 - w * w), w};
    const double side = corner.x - (0.030 + w / t);
    const double rc = c.mm(14), ray = k.rmc > 0 ? 0.052 - 0.4 * side : 0.0;
    const double outline = pole_area(c, ray);
    const double strip = 2.0 * rc * std::hypot(corner.x - ray * std::cos(kPi / 6),
                                               corner.y - ray * std::sin(kPi / 6));
    EXPECT_LE(m.area, outline * 1.004);
    EXPECT_GE(m.area, outline * 0.996 - strip - 2.0 * rc * rc);
    // 0.1 mm inside the upper sharp corner, on the magnet's side of both edges, on the first
    // pole (its axis at half a pitch).
    const Pt local{corner.x - 0.0001, corner.y - 0.0001};
    const double r = std::hypot(local.x, local.y), phi = std::atan2(local.y, local.x);
    EXPECT_EQ(at_point(polar(r, phi + kPi / 6)).element, k.tip_meshed);
  }
}

// The inner corners of the magnet (where its sides meet the V faces) rounded with RM_C as
// given: also where the rounding touches the face beyond the face's end on DA (a magnet wider
// than the faces inside DA, a small radius) the rounding is an arc of RM_C from its touching
// point on the face, and the sharp corner's tip lies outside the magnet. A radius whose two
// roundings of a side would overlap is refused, nothing built.
TEST_F(MagnetBg, InnerCornersAreRoundedAsGivenOrRefused) {
  struct Case {
    const char* what;
    float bm, rmc;
    bool built;
  } cases[] = {
      {"touching point inside DA", 20, 2, true},
      {"touching point beyond the face's end on DA", 41.6f, 0.5f, true},
      {"roundings of the side overlap", 41.6f, 8, false},
  };
  const double t = std::tan(70.0 * kPi / 180.0), h = kPi / 6;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    start();
    messages.clear();
    BgCall c;
    c.set(9, k.bm);
    c.set(14, k.rmc);
    c.run();
    if (!k.built) {
      EXPECT_NE(c.ierr, 0);
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back(), " Corner radius RM_C does not fit the magnet ");
      EXPECT_EQ(get_numel(), 0);
      continue;
    }
    ASSERT_EQ(c.ierr, 0);
    test::expect_closed_mesh();
    // The sharp inner corner S of the upper half on the face y = t (x - RB), at the half width;
    // the rounding of radius rc has its centre rc below the side, `back` along it from S.
    const double w = c.mm(9) / 2, rc = c.mm(14), rb = 0.030;
    const Pt s{rb + w / t, w};
    const double a = std::atan(t), half_angle = 0.5 * (kPi - a);  // between face and side
    const double back = rc / std::tan(half_angle);               // S to the touching points
    // On the line from S to the rounding's centre: halfway between S and the arc the sharp
    // corner's tip (no magnet), half a radius inside the arc the magnet.
    const double gap = std::hypot(back, rc) - rc;
    const auto along = [&](double d) {
      const double l = std::hypot(back, rc);
      const Pt q{s.x + back * d / l, s.y - rc * d / l};
      return at_point(polar(std::hypot(q.x, q.y), std::atan2(q.y, q.x) + h));
    };
    const int magnet = along(gap + 0.5 * rc).se_colour;
    EXPECT_EQ(magnet, 1);  // the first pole's magnet
    const AtPoint tip = along(0.5 * gap);
    EXPECT_TRUE(tip.element);
    EXPECT_NE(tip.se_colour, magnet);
  }
}

// Poles alternate: odd poles carry +Br in magnet colour 1 and the hole on the +AH/2 side, even
// poles -Br in colour 2 with the hole on the other side. A second call, given the angle the first
// wrote back, continues the machine with poles 3 and 4.
TEST_F(MagnetBg, PolesAlternateAndASecondCallContinuesTheMachine) {
  BgCall c;
  c.ipar = {6, 2};
  // A reference angle of 0 starts afresh: the front end's continuation word is cleared.
  int& continuation = state().model.templates->magnet_bg_state;
  continuation = 1;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(continuation, 0);
  EXPECT_FLOAT_EQ(c.gpar[2], 120.0f);
  EXPECT_EQ(magnet_bg_progress().counter, 2);
  const int after_first = get_numel();
  continuation = 1;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(continuation, 1);  // a continuing call leaves it
  EXPECT_FLOAT_EQ(c.gpar[2], 240.0f);
  EXPECT_EQ(magnet_bg_progress().counter, 4);
  EXPECT_NEAR(get_numel(), 2 * after_first, 0.02 * after_first);
  test::expect_sound_mesh(4 * pole_area(c), 0.004);

  const double h = kPi / 6, hole_off = 15.0 * kPi / 180.0, rk = 0.022;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const double axis = (2 * k - 1) * h;
    const bool odd = k % 2 == 1;
    const AtPoint magnet = at_point(polar(0.041, axis));
    ASSERT_TRUE(magnet.element);
    EXPECT_EQ(magnet.se_colour, odd ? 1 : 2);
    // The magnetisation points out along the axis on odd poles, in on even ones.
    const double along = magnet.mag_x * std::cos(axis) + magnet.mag_y * std::sin(axis);
    EXPECT_GT(odd ? along : -along, 0.0);
    const double side = odd ? 1.0 : -1.0;
    EXPECT_FALSE(at_point(polar(rk, axis + side * hole_off)).element);
    EXPECT_TRUE(at_point(polar(rk, axis - side * hole_off)).element);
  }
  // The yoke is iron, the air pockets above the corners are not.
  const test::MeshRegion yoke = test::mesh_region_at(0.0175f, 0.001f);
  EXPECT_LT(yoke.reluc, 0.01f);
  EXPECT_EQ(yoke.sr_colour, 15);
}

// Beside a stator, in batch, a call that continues the machine keeps the poles built before:
// the machine is not complete while poles are missing (the menus' replay of the template).
TEST_F(MagnetBg, AContinuingCallBesideAStatorKeepsThePolesBuilt) {
  BgCall c;
  c.ipar = {6, 2};
  c.run();
  ASSERT_EQ(c.ierr, 0);
  const int after_first = get_numel();
  ndchn_state().tpl.stator_rotor_present[0] = 3;
  control().batch_mode = 1;
  c.run();
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(magnet_bg_progress().counter, 4);
  EXPECT_NEAR(get_numel(), 2 * after_first, 0.02 * after_first);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 3);
  test::expect_sound_mesh(4 * pole_area(c), 0.004);
}

// How far a machine gets and which periodic kind it leaves: a machine completed with an odd
// number of poles is marked whole (100); an even counter asks for positive periodicity, an odd
// incomplete one for negative. Asking for more poles than are missing stops at P.
TEST_F(MagnetBg, TheCounterDecidesThePeriodicKind) {
  struct Case {
    const char* what;
    int poles;
    std::vector<int> calls;
    int counter;
    int kind;
    float angle;  // gpar(3) after the last call
  } cases[] = {
      {"odd machine completed, more asked than missing", 5, {3, 9}, 5, 100, 0.0f},
      {"odd counter", 6, {1}, 1, 3, 60.0f},
      {"even counter over two calls", 6, {1, 1}, 2, 4, 120.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    start();
    BgCall c;
    for (int g : k.calls) {
      c.ipar = {k.poles, g};
      c.run();
      ASSERT_EQ(c.ierr, 0);
    }
    EXPECT_EQ(magnet_bg_progress().counter, k.counter);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, k.kind);
    EXPECT_FLOAT_EQ(c.gpar[2], k.angle);
    test::expect_sound_mesh(k.counter * pole_area(c), 0.004);
  }
}

// A complete machine takes no further poles; a reference angle of 0 starts a new machine, which
// here meets the mesh of the first pole: the call fails and leaves the model and the machine under
// construction as they were.
TEST_F(MagnetBg, ACompleteMachineRefusesAndARestartOnItsPolesFails) {
  BgCall c;
  c.ipar = {5, 5};
  c.run();
  ASSERT_EQ(c.ierr, 0);
  const int elements = get_numel();
  c.ipar = {5, 1};
  c.gpar[2] = 72.0f;
  c.run();
  EXPECT_EQ(c.ierr, 1);
  EXPECT_TRUE(said(kMbgComplete));

  c.gpar[2] = 0.0f;
  const float pick = grf::view().max_dist;
  c.run();
  EXPECT_EQ(c.ierr, 1);
  EXPECT_TRUE(said(kMbgMesh));
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(magnet_bg_progress().counter, 5);
  EXPECT_EQ(grf::view().max_dist, pick);
}

// Dimensions that give no pole are refused with a message before anything is built.
TEST_F(MagnetBg, DimensionsWithoutAPoleAreRefused) {
  struct Case {
    const char* what;
    int k1;
    float v1;
    int k2;
    float v2;
    int poles, generate;
    const char* message;
  } cases[] = {
      {"no poles", 0, 0, 0, 0, 0, 1, kMbgCounts},
      {"nothing to generate", 0, 0, 0, 0, 6, 0, kMbgCounts},
      {"no diameters", 1, 0, 2, 0, 6, 1, kMbgRadius},
      {"apex below the yoke", 3, 28, 0, 0, 6, 1, kMbgRadii},
      {"inner diameter above the outer one", 2, 100, 0, 0, 6, 1, kMbgRadii},
      {"V narrower than the pole", 4, 50, 0, 0, 6, 1, kMbgAngle},
      {"face on the ray inside DA", 0, 0, 0, 0, 7, 1, kMbgFaceInside},
      {"magnet below the horn tips", 8, 12, 0, 0, 6, 1, kMbgHeight},
      {"lower half without width", 10, 10, 0, 0, 6, 1, kMbgWidth},
      {"hole reaches the inner circle", 7, 32, 0, 0, 6, 1, kMbgHole},
      {"hole across the pole axis", 6, 4, 0, 0, 6, 1, kMbgHole},
      {"rounding wider than the magnet side", 14, 20, 0, 0, 6, 1, kMbgRounding},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    start();
    const float pick = grf::view().max_dist;
    BgCall c;
    if (k.k1 > 0) c.set(k.k1, k.v1);
    if (k.k2 > 0) c.set(k.k2, k.v2);
    c.ipar = {k.poles, k.generate};
    c.run();
    EXPECT_EQ(c.ierr, 1);
    EXPECT_TRUE(said(k.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(magnet_bg_progress().counter, 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_FLOAT_EQ(c.gpar[2], 0.0f);
  }
}

// Without nodes each call draws one pole: the counter advances, the reference angle stays.
TEST_F(MagnetBg, WithoutNodesACallDrawsOnePole) {
  control().ndchn_with_nodes = 0;
  BgCall c;
  c.ipar = {6, 3};
  c.run();
  EXPECT_EQ(c.ierr, 0);
  EXPECT_EQ(magnet_bg_progress().counter, 1);
  EXPECT_FLOAT_EQ(c.gpar[2], 0.0f);
  EXPECT_EQ(get_numel(), 0);
}

// What a build leaves for the other part and the join: the rotor marker, the air-gap step fitted
// to the pole pitch, the corners on the first lower ray and the last upper ray, the summary.
TEST_F(MagnetBg, ABuildLeavesCornersStepAndSummary) {
  BgCall c;
  c.ipar = {6, 2};
  c.run();
  ASSERT_EQ(c.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.stator_rotor_present[1], 3);
  EXPECT_EQ(tpl.tpl_done_flag, 1);
  const double pitch = kPi / 3, step = tpl.airgap_angle_step;
  EXPECT_NEAR(pitch / step, std::round(pitch / step), 1e-3);
  const AirgapCorners& ag = tpl.airgap_corners;
  EXPECT_NEAR(ag.ag_part_corners.x[4], 0.015, 1e-6);  // C1: inner circle at angle 0
  EXPECT_NEAR(ag.ag_part_corners.x[5], 0.052, 1e-6);  // C2: magnet top radius at angle 0
  EXPECT_NEAR(ag.ag_part_corners.y[5], 0.0, 1e-6);
  const Pt c3 = polar(0.052, 2 * pitch);  // C3 on the second pole's upper ray
  EXPECT_NEAR(ag.ag_part_corners.x[2], c3.x, 1e-5);
  EXPECT_NEAR(ag.ag_part_corners.y[2], c3.y, 1e-5);
  EXPECT_NEAR(std::hypot(ag.ag_part_corners.x[3], ag.ag_part_corners.y[3]), 0.015, 1e-5);
  EXPECT_EQ(state().model.magnet->remanence, 1.1f);
  // The machine: 2 poles generated of 3 pole pairs; the parameters in the rotor history slot.
  EXPECT_EQ(state().base.machine->npols_gen, 2);
  EXPECT_EQ(state().base.machine->num_pol_pair, 3);
  const CadParamHistory::Slot& history = state().model.cad_history->slot(2);
  EXPECT_EQ(history.values[7], 22.0f);
  const std::string& s = log->summary;
  ASSERT_EQ(s.size(), 80u);
  EXPECT_EQ(s.substr(0, 20), " Airgap mesh width: ");
  EXPECT_NEAR(std::stod(s.substr(20, 7)), step * 180.0 / kPi, 1e-3);
  EXPECT_EQ(std::stoi(s.substr(51, 6)), get_numel());
}

}  // namespace magnet_bg_test
}  // namespace quelm::model
