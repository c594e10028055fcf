#include "model/templates/magnets/magnets_emb_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnets_emb_layout.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame_chains.h"

namespace quelm::model {
namespace magnets_emb_test {

constexpr double kPi = std::numbers::pi;

// An 8-pole rotor of RA 50 mm on a yoke of 20 mm, the pole surface 5 mm above the iron web:
// a magnet 3 x 15 mm inclined from 3 mm off the pole axis, 1.5 mm of web, a 1 mm air gap.
struct MembPart {
  //          RI     RA    H1    H2    H3    H4    BM    HM     RAI    nd    ag
  TplPar par{20.0f, 50.0f, 0.0f, 5.0f, 1.5f, 3.0f, 3.0f, 15.0f, 50.0f, 1.0f, 1.0f};
  TplGpar gpar{0.0f, 0.0f, 30.0f};
  TplIpar ipar{8, 1};
  int ierr = 0;

  void set(const std::vector<std::pair<int, float>>& changes) {
    for (const auto& [i, v] : changes) par.at(static_cast<std::size_t>(i - 1)) = v;
  }
  void run() { nodechain_magnets_emb(par, gpar, ipar, ierr); }
  MagnetsEmbLayout layout() const { return magnets_emb_layout(par, ipar[0], gpar[2]); }
};

// Twice the signed area swept from the origin along a polyline (x dy - y dx).
double swept(const std::vector<TplPoint>& pts) {
  double a = 0.0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    a += pts[i - 1].x * pts[i].y - pts[i].x * pts[i - 1].y;
  return a;
}

// The points of an arc about c from the point `from` counter-clockwise up to the pole axis,
// its distance from c going from that of `from` to r.
std::vector<TplPoint> arc_to_axis(TplPoint c, double r, TplPoint from) {
  const double a0 = std::atan2(from.y - c.y, from.x - c.x);
  const double r0 = std::hypot(from.x - c.x, from.y - c.y);
  std::vector<TplPoint> pts;
  const int n = 2000;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, a = a0 + (kPi / 2.0 - a0) * t;
    const double rr = r0 + (r - r0) * t;
    pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
  return pts;
}

// The area of the half pole: from the pole boundary up to the surface and round to the pole
// axis, less the yoke sector.
double half_pole_area(const MembPart& part, const MagnetsEmbLayout& L) {
  const double ra = 0.001 * part.par[1], h1 = 0.001 * part.par[2], rai = 0.001 * part.par[8];
  std::vector<TplPoint> surface{L.a3};
  std::vector<TplPoint> curve;
  switch (L.surface) {
    case MembSurface::round: {
      // The radius runs from RA - H1 at the pole boundary to RA on the axis.
      const double a0 = kPi / 2.0 - L.pitch / 2.0;
      for (int i = 0; i <= 2000; ++i) {
        const double t = i / 2000.0, r = ra - h1 * (1.0 - t), a = a0 + t * L.pitch / 2.0;
        curve.push_back({r * std::cos(a), r * std::sin(a)});
      }
      break;
    }
    case MembSurface::cosine:
      curve.assign(L.surface_points.rbegin(), L.surface_points.rend());
      break;
    case MembSurface::arc:
    case MembSurface::shoe:
      curve = arc_to_axis({0.0, ra - rai}, rai, L.a2);
      break;
  }
  surface.insert(surface.end(), curve.begin(), curve.end());
  return 0.5 * swept(surface) - 0.25 * L.pitch * L.ry_used * L.ry_used;
}

// The superelement at a local point of the layout.
int se_at(TplPoint p, const MagnetsEmbLayout& L) {
  const FloatPoint m = turn_point(p, L.start_angle);
  return test::mesh_region_at(m.x, m.y).se;
}

class MagnetsEmb : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    control().ndchn_with_nodes = 1;
  }
};

// Every pole surface and magnet position leaves a closed outline: meshed, its regions fill the
// half pole (an inclined magnet leaves seven: magnet, the triangles at its two ends, the
// iron beside its foot, the web and the iron above and below), and the magnet's region is
// the bar BM x HM (a flat magnet reaching the pole axis
// keeps the part of it in the half pole).
TEST_F(MagnetsEmb, EachShapeLeavesAClosedOutlineWithItsMagnet) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;  // par entries (1-based)
    MembSurface surface;
    bool flat;
    int regions;
  };
  const Case cases[] = {
      {"round", {}, MembSurface::round, false, 7},
      {"cosine", {{3, 2.0f}, {9, 60.0f}}, MembSurface::cosine, false, 7},
      {"arc to the boundary", {{3, 1.0f}, {9, 49.975f}}, MembSurface::arc, false, 7},
      {"pole shoe", {{3, 3.0f}, {9, 30.0f}}, MembSurface::shoe, false, 7},
      {"flat", {{8, 5.0f}}, MembSurface::round, true, 5},
      {"flat on the axis", {{6, 30.0f}}, MembSurface::round, true, 4},
      {"yoke under the magnet", {{1, 40.0f}}, MembSurface::round, false, 7},
      {"small air gap", {{11, 0.5f}, {10, 0.3f}}, MembSurface::round, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    control().ndchn_with_nodes = 1;
    MembPart part;
    part.set(c.changes);
    part.run();
    ASSERT_EQ(part.ierr, 0) << (messages.empty() ? "" : messages.back());
    const MagnetsEmbLayout L = part.layout();
    EXPECT_EQ(L.surface, c.surface);
    EXPECT_EQ(L.flat, c.flat);
    EXPECT_LT(L.trials, 49999);

    std::string text;
    ASSERT_EQ(mesh_all_regions(text), 0) << text;
    EXPECT_EQ(get_numse(), c.regions);
    test::expect_sound_mesh(half_pole_area(part, L), 0.01);

    const double bm = 0.001 * part.par[6], hm = 0.001 * part.par[7];
    const TplPoint centre{(L.p.x + L.w.x) / 2.0, (L.p.y + L.w.y) / 2.0};
    const int magnet = se_at(centre, L);
    ASSERT_GT(magnet, 0);
    // A flat magnet cut by the pole axis is the trapezoid P, Q, W, V.
    const double area = L.flat && L.q.x == 0.0 ? 0.5 * (L.p.x + hm) * bm : bm * hm;
    EXPECT_NEAR(test::se_area(magnet), area, 0.005 * area);
  }
}

// The yoke circle moves below the magnet's lowest corner when it would cut it; the part's
// radii and record slot follow the given radii.
TEST_F(MagnetsEmb, TheYokeRadiusAndPartWordsFollowTheOutline) {
  struct Case {
    float ri;
    int slot;
    bool lowered;
  };
  const Case cases[] = {{20.0f, 2, false}, {40.0f, 2, true}, {60.0f, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ri);
    fresh();
    MembPart part;
    part.set({{1, c.ri}});
    part.ipar = {8, 4};
    part.run();
    ASSERT_EQ(part.ierr, 0);
    const MagnetsEmbLayout L = part.layout();
    const TplGeomState& tpl = ndchn_state().tpl;
    const double expect = c.lowered ? L.w.y - 0.001 : 0.001 * c.ri;
    EXPECT_NEAR(tpl.tpl_radii[1], expect, 1e-7);
    EXPECT_NEAR(tpl.tpl_radii[0], 0.05, 1e-7);
    EXPECT_LT(tpl.tpl_radii[1], L.w.y);
    EXPECT_EQ(tpl.tpl_counts[0], 8);
    EXPECT_EQ(tpl.tpl_counts[1], 1);  // one half pole, whatever ipar(2) asks
    EXPECT_EQ(control().model_part_idx, c.slot);
    EXPECT_EQ(state().model.cad_history->slot(c.slot).values[0], c.ri);
    EXPECT_NEAR(tpl.airgap_mesh_width, 0.0005, 1e-9);
    // Only chains: no superelement.
    EXPECT_GT(get_numnc(), 20);
    EXPECT_EQ(get_numse(), 0);
  }
}

// The refusals: a message, ierr 1 and nothing built.
TEST_F(MagnetsEmb, RefusalsBuildNothing) {
  struct Case {
    std::vector<std::pair<int, float>> changes;
    int poles;
    const char* message;
  };
  const Case cases[] = {
      {{}, 0, " TOT_TOOTH = 0 "},
      {{{2, 0.0f}}, 8, " Rotor radius RA too small "},
      {{{9, 2.4f}}, 8, " Radius R_RAI too small "},
      {{{11, 0.19f}}, 8, " Size of airgap too small "},
      {{{7, 0.75f}}, 8, " Magnet width BM too small for H3 "},
      {{{8, 0.0f}}, 8, " Magnet height HM too small "},
      {{{3, 30.0f}, {4, 25.0f}}, 8, " Iron heights H1 + H2 too large "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fresh();
    MembPart part;
    part.set(c.changes);
    part.ipar[0] = c.poles;
    part.run();
    EXPECT_EQ(part.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 0);
  }
}

// The cosine surface: points about 1.02 d0 apart on the radius RA + ag - ag / cos(pi a / tau)
// at the angle a from the pole axis, the last one on the depth H1.
TEST(MagnetsEmbLayout, TheCosineSurfaceFollowsItsLaw) {
  MembPart part;
  part.set({{3, 2.0f}, {9, 60.0f}});
  const MagnetsEmbLayout L = part.layout();
  ASSERT_EQ(L.surface, MembSurface::cosine);
  const std::vector<TplPoint>& s = L.surface_points;
  ASSERT_GT(s.size(), 10u);
  const double ra = 0.05, ag = 0.001;
  EXPECT_NEAR(s.front().y, ra, 1e-12);
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    EXPECT_LE(std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y), 1.02 * L.d0 + 1e-12);
    const double alpha = std::atan2(s[i].x, s[i].y);
    EXPECT_NEAR(std::hypot(s[i].x, s[i].y), ra + ag - ag / std::cos(kPi * alpha / L.pitch),
                1e-6);
  }
  EXPECT_NEAR(std::hypot(s.back().x, s.back().y), ra - 0.002, 1e-9);
  EXPECT_NEAR(s.back().x, L.a2.x, 1e-12);
}

}  // namespace magnets_emb_test
}  // namespace quelm::model
