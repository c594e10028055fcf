// The Magnet-VAC template: every part closed and meshed over its ring sector, the magnet area of
// a magnet of constant thickness, the refusals, the whole circle and the periodic sides, the
// relative node distance, the air-gap step a first part fixes and a second part keeps, the two
// pole groups, the element budget and the summary line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/templates/magnets/magnet_vac_layout.h"
#include "model/templates/magnets/magnet_vac_template.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_frame.h"

namespace quelm::model {
namespace magnet_vac_test {

constexpr double kPi = std::numbers::pi;

// A rotor of 8 poles, two generated: RA 40 mm, RI 25 mm, flank corners 5 mm and the axis 4 mm
// below RA, magnets over 80 % of the half pole pitch with an outer surface of 30 mm radius, a
// concentric back, 1.2 T, full length, polar magnetisation, node distance 1, a sleeve from
// 10 mm, no bridges, a band of 1 mm.
struct Vac {
  //           RA  RI  HM5 BM  HM Ra1 Ra2 Br    Lm   ori nd  Rsh HB BW delta
  TplPar par{40, 25, 5, 80, 4, 30, 0, 1.2f, 100, 2, 1, 10, 0, 0, 1};
  TplGpar gpar{};
  TplIpar ipar{8, 2};
  int ierr = 0;
  void run() { nodechain_magnet_vac(par, gpar, ipar, ierr); }
  double mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001; }
  double alpha() const { return kPi / ipar[0]; }
};

class MagnetVac : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    prepare();
  }
  void prepare() {
    control().ndchn_with_nodes = 1;
    control().ctrl_word_block.set_real(kWordMagnetPerm, 1.05f);
  }
  void restart() {
    fresh();
    prepare();
  }
};

// Nodes with a periodic boundary code.
int periodic_nodes() {
  const NodTable& t = db().nod_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] == 1 && (t.bc[u] == 3 || t.bc[u] == 4)) ++n;
  }
  return n;
}

// The periodic pairs of the model: a node with a periodic code and its partner. Good pairs join
// a node of the first side (polar angle 0) with the node at the same radius on the last side
// (angle `end`) of the generated sector.
struct SidePairs {
  int good = 0, bad = 0;
};
SidePairs periodic_pairs(double end) {
  SidePairs s;
  const NodTable& t = db().nod_table;
  auto on_ray = [](double x, double y, double phi) {
    return std::fabs(-x * std::sin(phi) + y * std::cos(phi)) < 1e-6 &&
           x * std::cos(phi) + y * std::sin(phi) >= -1e-9;
  };
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || (t.bc[u] != 3 && t.bc[u] != 4)) continue;
    const int q = t.per_nd[u];
    if (q <= 0 || q > t.hwm) {
      ++s.bad;
      continue;
    }
    const auto v = static_cast<std::size_t>(q);
    const double x1 = t.x[u], y1 = t.y[u], x2 = t.x[v], y2 = t.y[v];
    const bool sides = (on_ray(x1, y1, 0.0) && on_ray(x2, y2, end)) ||
                       (on_ray(x1, y1, end) && on_ray(x2, y2, 0.0));
    const bool radius = std::fabs(std::hypot(x1, y1) - std::hypot(x2, y2)) < 1e-6;
    if (sides && radius) {
      ++s.good;
    } else {
      ++s.bad;
    }
  }
  return s;
}

// The area between the circles of radius r1 < r2 right of the origin within |y| < b.
double strip_ring_area(double r1, double r2, double b) {
  auto f = [b](double r) { return b * std::sqrt(r * r - b * b) + r * r * std::asin(b / r); };
  return f(r2) - f(r1);
}

// Rotor and stator shapes: a closed mesh filling the ring sector of the generated poles from the
// yoke (or sleeve) circle to the band's outer radius, the iron and magnets present, and for a
// magnet of constant thickness with parallel flanks its exact area.
TEST_F(MagnetVac, PartsAreClosedAndFillTheirRingSector) {
  struct Case {
    const char* what;
    float ri, hm5, width, hm, ra1, ra2, rsh, hb, bw;
    bool strip = false;  // constant thickness: the magnet area in closed form
  } cases[] = {
      {"per-cent width, sleeve", 25, 5, 80, 4, 30, 0, 10, 0, 0},
      {"no sleeve", 25, 5, 80, 4, 30, 0, 30, 0, 0},
      {"sleeve to the centre", 25, 5, 80, 4, 30, 0, 0, 0, 0},
      {"air lens under a curved back", 25, 5, 80, 4, 30, 20, 10, 0, 0},
      {"bridges round two holes", 20, 5, 70, 4, 30, 0, 10, 1.5, 2},
      {"flank at the pole edge", 25, 5, 100, 4, 30, 0, 10, 0, 0},
      {"constant thickness", 25, 4, -20, 4, 0, 0, 10, 0, 0, true},
      {"yoke lowered under the flanks", 38, 5, 80, 4, 30, 0, 10, 0, 0},
      {"iron to the centre", 0, 5, 80, 4, 30, 0, 0, 0, 0},
      {"bridge height without a bridge width", 25, 5, 80, 4, 30, 0, 30, 12, 0},
      {"stator", 55, 4, 80, 4, 0, 0, 0, 0, 0},
      {"stator, chord width", 55, 4, -20, 4, 0, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    Vac v;
    v.par[1] = c.ri;
    v.par[2] = c.hm5;
    v.par[3] = c.width;
    v.par[4] = c.hm;
    v.par[5] = c.ra1;
    v.par[6] = c.ra2;
    v.par[11] = c.rsh;
    v.par[12] = c.hb;
    v.par[13] = c.bw;
    v.run();
    ASSERT_EQ(v.ierr, 0) << (messages.empty() ? "" : messages.back());
    const bool stator = c.ri > 40;
    const double n = v.ipar[1], a = v.alpha(), ra = v.mm(1), g = v.mm(15);
    double ri = std::min(v.mm(2), ra - v.mm(3));
    if (stator) ri = v.mm(2);
    const bool sleeve = !stator && v.mm(12) < 0.98 * ri && !(c.hb > 0.0f && c.bw > 0.0f);
    const double r_in = stator ? ra - g : (sleeve ? v.mm(12) : ri);
    const double r_out = stator ? ri : ra + g;
    const test::MeshCheck mesh = test::expect_closed_mesh();
    // The yoke circle is laid with few nodes: the chords of its polygon add to a rotor and
    // take from a stator.
    double chords = 0.0;
    if (stator || (!sleeve && ri > 0.0)) {
      const int k = test::nodes_on_circle(ri);
      ASSERT_GT(k, 2);
      chords = 0.5 * ri * ri * (2.0 * n * a - (k - 1) * std::sin(2.0 * n * a / (k - 1)));
      if (stator) chords = -chords;
    }
    const double ring = n * a * (r_out * r_out - r_in * r_in) + chords;
    EXPECT_NEAR(mesh.area, ring, 2e-3 * ring);
    EXPECT_GT(test::subregion_area("Iron"), 0.0);
    // Two of eight poles: the two sides are paired node by node.
    const SidePairs pairs = periodic_pairs(2.0 * n * a);
    EXPECT_GT(pairs.good, 2);
    EXPECT_EQ(pairs.bad, 0);
    const double magnets = test::subregion_area("PMag");
    EXPECT_GT(magnets, 0.0);
    if (c.strip) {
      const double b = 0.010, h = v.mm(3);
      const double one = stator ? strip_ring_area(ra, ra + h, b) : strip_ring_area(ra - h, ra, b);
      // The back is laid with the iron's node distance: its chords, within 1 %.
      EXPECT_NEAR(magnets, n * one, 1e-2 * n * one);
      EXPECT_FLOAT_EQ(v.par[3], -20.0f);
    }
    if (sleeve) {
      EXPECT_GT(test::subregion_area("Shaf"), 0.0);
    }
  }
}

// Each check refuses with its message and a status before anything is built; the pick distance
// and the template words are as they were.
TEST_F(MagnetVac, RefusalsBuildNothingAndReportTheirStatus) {
  struct Case {
    const char* what;
    int poles, generated;
    float hm5, width, hm, length;
    const char* message;
  } cases[] = {
      {"magnet longer than 115 %", 8, 2, 5, 80, 4, 116, " Length of Magnet too large "},
      {"three poles", 3, 1, 5, 80, 4, 100, " Number of poles should be 4 or more "},
      {"no flank depth", 8, 2, 0, 80, 4, 100, " Magnet height HM5 not defined "},
      {"no axis height", 8, 2, 5, 80, 0, 100, " Magnet height HM not defined "},
      {"no width", 8, 2, 5, 0, 4, 100, " Magnet width is zero "},
      {"nothing to generate", 8, 0, 5, 80, 4, 100, " Number of poles not defined "},
      {"bridges higher than the iron under the magnet", 8, 2, 5, 80, 4, 100,
       " Bridges do not fit into the pole "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    const float pick = grf::view().max_dist;
    const TplGeomState before = ndchn_state().tpl;
    Vac v;
    v.ipar = {c.poles, c.generated};
    v.par[2] = c.hm5;
    v.par[3] = c.width;
    v.par[4] = c.hm;
    v.par[8] = c.length;
    if (c.message[1] == 'B') {
      v.par[12] = 8;
      v.par[13] = 2;
    }
    v.run();
    EXPECT_EQ(v.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_TRUE(ndchn_state().tpl == before);
  }
}

// A magnet of 115 % builds; more poles to generate than the machine has build the whole circle
// without periodic sides; a part of the circle pairs its sides with kind 3 for an odd and 4 for
// an even number of poles.
TEST_F(MagnetVac, GeneratedPolesDecideThePeriodicSides) {
  struct Case {
    int generated;
    float length;
    int kind;
    bool periodic;
  } cases[] = {{3, 115, 3, true}, {2, 100, 4, true}, {10, 100, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generated);
    restart();
    Vac v;
    v.par[14] = 2;  // a coarse band keeps the whole circle small
    v.ipar[1] = c.generated;
    v.par[8] = c.length;
    v.run();
    ASSERT_EQ(v.ierr, 0) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.kind);
    EXPECT_EQ(periodic_nodes() > 0, c.periodic);
    const int built = std::min(c.generated, 8);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[3], built);
    const test::MeshCheck mesh = test::expect_closed_mesh();
    const double r_out = v.mm(1) + v.mm(15), r_in = v.mm(12);
    const double a = v.alpha() * built;
    EXPECT_NEAR(mesh.area, a * (r_out * r_out - r_in * r_in), 3e-3 * a * r_out * r_out);
  }
}

// par(4) is written back as the width built: a chord in mm (negative) or the top corner's angle
// in per cent of the half pole pitch; a chord wider than the pole is cut to it.
TEST_F(MagnetVac, WidthWrittenBackIsTheWidthBuilt) {
  const struct {
    float given;
    bool cut;  // the chord is narrowed to the pole
  } cases[] = {{-20, false}, {-40, true}, {60, false}, {100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    restart();
    Vac v;
    v.ipar[1] = 1;
    v.par[3] = c.given;
    v.run();
    ASSERT_EQ(v.ierr, 0);
    // The magnet's top corner: of its nodes farthest from the pole axis (the flank), the one
    // farthest out along the axis.
    const double axis = v.alpha();
    double half = 0.0, along = 0.0;
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
      const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
      if (sr <= 0 || std::string(db().sr_table.name[static_cast<std::size_t>(sr)].data(), 4) !=
                         "PMag") {
        continue;
      }
      int type = 0;
      for (int n : test::corners_of(k, type)) {
        float x = 0.0f, y = 0.0f;
        node_xy(n, x, y);
        const double across = std::fabs(-x * std::sin(axis) + y * std::cos(axis));
        const double on_axis = x * std::cos(axis) + y * std::sin(axis);
        if (across > half + 1e-7) {
          half = across;
          along = on_axis;
        } else if (across > half - 1e-7) {
          along = std::max(along, on_axis);
        }
      }
    }
    const double angle = std::atan2(half, along);
    if (c.given < 0.0f) {
      EXPECT_NEAR(-v.par[3], 2000.0 * half, 1e-3);
      EXPECT_EQ(-v.par[3] < -c.given, c.cut);
      EXPECT_LE(-v.par[3], 2000.0 * v.mm(1) * std::sin(axis));
    } else {
      EXPECT_NEAR(v.par[3], 100.0 * angle / axis, 1e-3);
      EXPECT_EQ(v.par[3] < c.given - 1e-3f, c.cut);
    }
  }
}

// The relative node distance: below 0.2 it is 1, else at least 0.5.
TEST(MagnetVacNodeDistance, SmallValuesAreRaised) {
  const struct {
    float given;
    double used;
  } cases[] = {{0.1f, 1.0}, {0.0f, 1.0}, {0.3f, 0.5}, {0.5f, 0.5}, {3.0f, 3.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(magnet_vac_node_distance(c.given), c.used);
}

// A rotor on an empty model fixes a step that divides its half pole exactly and builds the
// band; a stator built after it keeps the step, builds no second band and its bore nodes lie
// on the rotor's band steps.
TEST_F(MagnetVac, FirstPartFixesTheStepTheSecondKeepsIt) {
  Vac rotor;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  const double step = tpl.airgap_angle_step;
  const double alpha = rotor.alpha();
  const long n_half = std::lround(alpha / step);
  EXPECT_FLOAT_EQ(static_cast<float>(step), static_cast<float>(alpha / n_half));
  EXPECT_EQ(tpl.airgap_band_flags[0], 1);
  const int band_nodes = test::nodes_on_circle(0.041);
  EXPECT_EQ(band_nodes, 2 * 2 * n_half + 1);
  const int rotor_elements = get_numel();
  Vac stator;
  stator.par = {41.5f, 55, 4, 80, 4, 0, 0, 1.2f, 100, 2, 1, 0, 0, 0, 0.7f};
  stator.run();
  ASSERT_EQ(stator.ierr, 0) << (messages.empty() ? "" : messages.back());
  EXPECT_FLOAT_EQ(tpl.airgap_angle_step, static_cast<float>(step));
  EXPECT_EQ(test::nodes_on_circle(0.041), band_nodes);
  EXPECT_GT(test::nodes_on_circle(0.0415), 0);
  EXPECT_EQ(test::nodes_on_circle(0.0415 - 0.00035), 0);  // no band of its own
  EXPECT_GT(get_numel(), rotor_elements);
  EXPECT_EQ(tpl.stator_rotor_present[0], 3);
  EXPECT_EQ(tpl.stator_rotor_present[1], 3);
}

// Five of eight poles: poles 1, 3, 5 in group 1 (colour 1), 2 and 4 in group 2 (colour 2).
// Parallel and polar magnets of group 2 point the other way about their own pole axis, their
// remanence negated; the Halbach pattern (+3) turns from pole to pole by itself with the
// remanence kept, while -3 negates it on top of the turn. The reference entries name both
// groups and the iron.
TEST_F(MagnetVac, PoleGroupsAlternateTheirMagnetisation) {
  const struct {
    float kind;
    int second_group_sign;  // along its own axis, against the first group
  } cases[] = {{1, -1}, {2, -1}, {3, -1}, {-3, 1}};
  for (const auto& [kind, second_group_sign] : cases) {
    SCOPED_TRACE(kind);
    restart();
    Vac v;
    v.ipar[1] = 5;
    v.par[9] = kind;
    v.run();
    ASSERT_EQ(v.ierr, 0);
    const double pitch = 2.0 * v.alpha();
    std::array<double, 5> along{};
    std::array<int, 5> colour{};
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
      const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
      if (sr <= 0) continue;
      const auto& name = db().sr_table.name[static_cast<std::size_t>(sr)];
      if (std::string(name.data(), 4) != "PMag") continue;
      int type = 0;
      double x = 0.0, y = 0.0;
      const std::vector<int> corners = test::corners_of(k, type);
      for (int c : corners) {
        float cx = 0.0f, cy = 0.0f;
        node_xy(c, cx, cy);
        x += cx;
        y += cy;
      }
      double phi = std::atan2(y, x);
      if (phi < 0.0) phi += 2.0 * kPi;
      const long j = std::lround((phi - v.alpha()) / pitch);
      ASSERT_GE(j, 0);
      ASSERT_LT(j, 5);
      const auto ju = static_cast<std::size_t>(j);
      const double axis = v.alpha() + static_cast<double>(j) * pitch;
      along[ju] += t.mag_1[u] * std::cos(axis) + t.mag_2[u] * std::sin(axis);
      colour[ju] = db().sr_table.col[static_cast<std::size_t>(sr)];
    }
    for (std::size_t j = 0; j < 5; ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(colour[j], j % 2 == 0 ? 1 : 2);
      const double sign = j % 2 == 0 ? 1.0 : second_group_sign;
      EXPECT_NEAR(along[j], sign * along[0], 1e-3 * std::fabs(along[0]));
    }
    EXPECT_GT(std::fabs(along[0]), 0.0);
    if (kind > 0.0f && kind < 3.0f) {
      EXPECT_GT(along[0], 0.0);  // the first pole points outwards
    }
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(5).sr_key)], 1);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(6).sr_key)], 2);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(3).sr_key)], 4);
    EXPECT_EQ(refs.entry(3).code, 4);
  }
}

// A first part over the element budget of 24500 is rebuilt with the relative node distance
// 0.25 coarser, the value it settled on written back: all eight poles with the step of a
// 0.2 mm band hold too many elements at 1.25 and fit at 1.5.
TEST_F(MagnetVac, OverBudgetIsRebuiltWithACoarserNodeDistance) {
  Vac v;
  v.par[14] = 0.2f;
  v.par[10] = 1.25f;
  v.ipar[1] = 8;
  v.run();
  ASSERT_EQ(v.ierr, 0) << (messages.empty() ? "" : messages.back());
  EXPECT_FLOAT_EQ(v.par[10], 1.5f);
  EXPECT_LE(get_numel(), 24500);
  EXPECT_GT(get_numel(), 15000);
}

// The summary line: the step with four decimals in columns 21 to 26, the new and the total
// element count right-aligned in 51 to 56 and 74 to 79, 80 characters.
TEST_F(MagnetVac, SummaryLineHoldsStepAndCounts) {
  const std::string fixed = tpl_summary_line(io::fmt_string("( F6.4 )", 0.75f), 1234, 5678);
  EXPECT_EQ(fixed.size(), 80u);
  EXPECT_EQ(fixed.substr(20, 6), "0.7500");
  EXPECT_EQ(fixed.substr(50, 6), "  1234");
  EXPECT_EQ(fixed.substr(73, 6), "  5678");
  Vac v;
  v.run();
  ASSERT_EQ(v.ierr, 0);
  const float deg = ndchn_state().tpl.airgap_angle_step * 180.0f / 3.1415927f;
  char expected[96];
  std::snprintf(expected, sizeof expected,
                " Airgap mesh width: %6.4f [Degr] Elements Model: %6d  Elements Total:%6d ",
                static_cast<double>(deg), get_numel(), get_numel());
  EXPECT_EQ(log->summary, std::string(expected));
}

// A second rotor laid over the first finds its regions meshed already: the run fails after its
// chains were laid, says so with a status, and leaves the model and the template words as the
// first rotor left them.
TEST_F(MagnetVac, FailedMeshPutsTheModelBack) {
  Vac first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const int elements = get_numel(), chains = get_numnc();
  const TplGeomState words = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  Vac second;
  second.run();
  EXPECT_EQ(second.ierr, 1);
  EXPECT_TRUE(said("Error in Rotate, delete all Nd-chains"));
  EXPECT_EQ(get_numel(), elements);
  EXPECT_EQ(get_numnc(), chains);
  EXPECT_TRUE(ndchn_state().tpl == words);
  EXPECT_EQ(grf::view().max_dist, pick);
}

// Contour mode lays the outline only: nothing is meshed.
TEST_F(MagnetVac, ContourModeMeshesNothing) {
  control().ndchn_with_nodes = 0;
  Vac v;
  v.run();
  EXPECT_EQ(v.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
}

}  // namespace magnet_vac_test
}  // namespace quelm::model
