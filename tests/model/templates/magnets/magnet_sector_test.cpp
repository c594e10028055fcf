// The magnet-sector template: every part closed and meshed over the ring sector between its
// limit circle and the band's outer radius, the magnet area of the cross-section whatever the
// section count, the refusals, the two pole groups and their magnetisation, the full-pole
// correction, the fit into the bore of a part built before and the summary line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/airgap/airgap_join.h"
#include "model/mesh/mesh_commands.h"
#include "model/templates/magnets/magnet_sector_template.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "msk/mask_library.h"

namespace quelm::model {
namespace magnet_sector_test {

constexpr double kPi = std::numbers::pi;

// A rotor of 8 poles, two generated: RA 40 mm, RI 25 mm, magnets 5 mm high over the whole pole,
// a 1 mm band, relative node distance 1, a shaft from 10 mm, one section, ring sectors,
// magnetised parallel along their centre, full length.
struct Sector {
  TplPar par{40, 25, 5, 100, 1, 1, 10, 1, 0, 100, 1, 1, 0, 0, 0, 0};
  TplGpar gpar{};
  TplIpar ipar{8, 2};
  int ierr = 0;
  void run() { nodechain_magnet_sector(par, gpar, ipar, ierr); }
  double mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001; }
  double theta() const { return kPi / ipar[0]; }
};

class MagnetSector : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    prepare();
  }
  void prepare() {
    // As a script run (-b): the parts are meshed without drawing them; no test here checks a
    // picture.
    msk::msk_set_mode(msk::kRunBatch);
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = 1.2f;
    control().ctrl_word_block.set_real(kWordMagnetPerm, 1.05f);
  }
  void restart() {
    fresh();
    prepare();
  }
};

// The centroid of an element and the subregion (name, colour) it lies in.
struct EleInfo {
  double x = 0.0, y = 0.0;
  std::string name;
  int colour = 0;
};
EleInfo ele_info(int k) {
  EleInfo e;
  const EleTable& t = db().ele_table;
  const auto u = static_cast<std::size_t>(k);
  const int sr = db().se_table.srkey[static_cast<std::size_t>(t.sekey[u])];
  if (sr > 0) {
    const auto& n = db().sr_table.name[static_cast<std::size_t>(sr)];
    e.name = std::string(n.begin(), n.end());
    e.colour = db().sr_table.col[static_cast<std::size_t>(sr)];
  }
  int type = 0;
  const std::vector<int> corners = test::corners_of(k, type);
  for (int c : corners) {
    float x = 0.0f, y = 0.0f;
    node_xy(c, x, y);
    e.x += x / static_cast<double>(corners.size());
    e.y += y / static_cast<double>(corners.size());
  }
  return e;
}

// Every cross-section, with and without sections, shaft, bridges and iron between the magnets,
// on the rotor and the stator side: a closed mesh filling the ring sector of the generated
// poles between the limit circle and the band's outer radius, and (where the cross-section
// has a closed form) the magnet area. A cross-section of one section is built on two poles, so
// that the copy must join the first pole; one of several sections on a single pole.
TEST_F(MagnetSector, PartsAreClosedAndFillTheirRingSector) {
  struct Case {
    const char* what;
    int type;
    float width, sections, shaft, rfe, bh, bw;
    bool stator;
    int generated;
    int magnet_form;  // 0 none, 1 ring sector alpha (RA^2 - Rm^2), 2 block 2 b h, 3 contour
    float ha = 0.0f;  // surface radius; negative: inverse-cosine surface
    int poles = 8;
  } cases[] = {
      {"ring sector, full pole", 1, 100, 1, 10, 0, 0, 0, false, 2, 1},
      {"ring sector, 7 sections", 1, 100, 7, 10, 0, 0, 0, false, 1, 1},
      {"ring sector, 50 sections", 1, 100, 50, 10, 0, 0, 0, false, 1, 1},
      {"ring sector 70 %", 1, 70, 1, 10, 0, 0, 0, false, 2, 1},
      {"ring sector 70 %, 7 sections", 1, 70, 7, 10, 0, 0, 0, false, 1, 1},
      {"ring sector 70 %, 50 sections", 1, 70, 50, 10, 0, 0, 0, false, 1, 1},
      {"ring sector, shaft to the centre", 1, 80, 1, 0, 0, 0, 0, false, 2, 1},
      {"ring sector, no shaft", 1, 80, 1, 30, 0, 0, 0, false, 2, 1},
      {"iron up to RFE", 1, 70, 1, 10, 37.5, 0, 0, false, 2, 1},
      {"iron up to the surface", 1, 70, 3, 10, 39.8, 0, 0, false, 1, 1},
      {"bridges round a pocket", 1, 80, 1, 10, 0, 2, 2, false, 2, 1},
      {"parallel sides", 2, 70, 1, 10, 0, 0, 0, false, 2, 0},
      {"parallel sides, 5 sections", 2, 70, 5, 10, 0, 0, 0, false, 1, 0},
      {"block", 3, 70, 1, 10, 0, 0, 0, false, 2, 2},
      {"block, 7 sections", 3, 70, 7, 10, 0, 0, 0, false, 1, 2},
      {"block, 50 sections", 3, 70, 50, 10, 0, 0, 0, false, 1, 2},
      {"narrow block", 3, 40, 1, 10, 0, 0, 0, false, 2, 2},
      {"flat bottom", 4, 70, 1, 10, 0, 0, 0, false, 2, 0},
      {"flat bottom, 4 sections", 4, 70, 4, 10, 0, 0, 0, false, 1, 0},
      {"constant thickness", 5, 70, 1, 10, 0, 0, 0, false, 2, 0},
      {"constant thickness, 6 sections", 5, 70, 6, 10, 0, 0, 0, false, 1, 0},
      {"stator ring sector", 1, 100, 1, 0, 0, 0, 0, true, 2, 1},
      {"stator ring sector 70 %, 7 sections", 1, 70, 7, 0, 0, 0, 0, true, 1, 1},
      {"stator parallel sides", 2, 70, 1, 0, 0, 0, 0, true, 2, 0},
      {"stator block", 3, 70, 1, 0, 0, 0, 0, true, 2, 0},
      {"inverse-cosine surface, full pole", 1, 100, 5, 10, 0, 0, 0, false, 1, 3, -1},
      {"inverse-cosine surface 70 %", 1, 70, 1, 10, 0, 0, 0, false, 2, 3, -1},
      {"inverse-cosine surface, parallel sides", 2, 70, 1, 10, 0, 0, 0, false, 2, 0, -1},
      {"inverse-cosine surface, flat bottom", 4, 70, 1, 10, 0, 0, 0, false, 2, 0, -1},
      {"inverse-cosine surface on the stator", 1, 100, 1, 0, 0, 0, 0, true, 2, 3, -1},
      {"reduced surface radius", 1, 70, 1, 10, 0, 0, 0, false, 2, 0, 30},
      // Two poles leave no room for a widening air gap: the surface stays the circle RA.
      {"two poles: inverse-cosine surface stays round", 1, 100, 1, 10, 0, 0, 0, false, 1, 1, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    Sector s;
    s.ipar[0] = c.poles;
    if (c.stator) s.par[1] = 55;
    s.par[3] = c.width;
    s.par[6] = c.shaft;
    s.par[7] = c.sections;
    s.par[8] = c.rfe;
    s.par[11] = static_cast<float>(c.type);
    s.par[13] = c.bh;
    s.par[14] = c.bw;
    s.par[12] = c.ha;
    s.ipar[1] = c.generated;
    const double n = s.ipar[1], th = s.theta();
    s.run();
    ASSERT_EQ(s.ierr, 0) << (messages.empty() ? "" : messages.back());
    const double ra = s.mm(1), hm = s.mm(3), g = s.mm(5);
    const double r_out = c.stator ? ra - g : ra + g;
    const bool shaft = !c.stator && s.mm(7) < 0.98 * s.mm(2);
    const double r_in = shaft ? s.mm(7) : s.mm(2);
    const double ring = n * th * std::fabs(r_out * r_out - r_in * r_in);
    const test::MeshCheck mesh = test::expect_closed_mesh();
    EXPECT_NEAR(mesh.area, ring, 1e-3 * ring);
    const double alpha = c.width / 100.0 * th;
    const double rm = c.stator ? ra + hm : ra - hm;
    const double magnets = test::subregion_area("PMag");
    if (c.magnet_form == 1) {
      const double expected = n * alpha * std::fabs(ra * ra - rm * rm);
      EXPECT_NEAR(magnets, expected, 1e-3 * expected);
    } else if (c.magnet_form == 3) {
      // Between the surface r = RA -+ (Lg / cos(phi pi / (2 theta)) - Lg), Lg = 1.5 band
      // heights, and the yoke circle, over the magnet's angle.
      const double lg = 1.5 * g, sign = c.stator ? -1.0 : 1.0;
      double expected = 0.0;
      const int steps = 20000;
      for (int i = 0; i < steps; ++i) {
        const double phi = (i + 0.5) * alpha / steps;
        const double r = ra - sign * (lg / std::cos(phi * kPi / (2.0 * th)) - lg);
        if (sign * (r - rm) > 0.0) expected += n * sign * (r * r - rm * rm) * alpha / steps;
      }
      EXPECT_NEAR(magnets, expected, 2e-3 * expected);
      EXPECT_LT(magnets, n * alpha * std::fabs(ra * ra - rm * rm));
    } else if (c.magnet_form == 2) {
      const double expected = n * 2.0 * ra * std::sin(alpha) * hm;
      EXPECT_NEAR(magnets, expected, 1e-3 * expected);
    } else {
      EXPECT_GT(magnets, 0.0);
    }
    // The yoke's limit arc is laid with few nodes: the yoke and the shaft meet on its chords.
    const double ri = s.mm(2);
    const int limit_nodes = test::nodes_on_circle(ri);
    ASSERT_GT(limit_nodes, 2);
    const double ri2 = n * th * ri * ri;
    const double chords = ri2 - 0.5 * (limit_nodes - 1) * ri * ri *
                                     std::sin(2.0 * n * th / (limit_nodes - 1)) ;
    const double iron = test::subregion_area("Iron");
    const double yoke = n * th * std::fabs(rm * rm - ri * ri) + (c.stator ? 0.0 : chords);
    if (c.rfe > 0.0f) {
      EXPECT_GT(iron, yoke * 1.01);
    } else if (c.bh == 0.0f && c.magnet_form == 1) {
      EXPECT_NEAR(iron, yoke, 1e-3 * yoke);
    }
    if (shaft) {
      const double expected = ri2 - chords - n * th * r_in * r_in;
      EXPECT_NEAR(test::subregion_area("Shaf"), expected, 3e-3 * expected);
    }
  }
}

// The checks refuse with their message and a status, before anything is built and with the
// pick distance as it was.
TEST_F(MagnetSector, RefusalsBuildNothingAndReportTheirStatus) {
  struct Case {
    const char* what;
    int poles, generated;
    float width, length;
    const char* message;
  } cases[] = {
      {"odd number of poles", 7, 2, 100, 100, "Total number of poles should be even number"},
      {"magnet longer than 1.5 iron lengths", 8, 2, 100, 151, " Length of Magnet too large "},
      {"no magnet width", 8, 2, 0, 100, " Magnet width is zero "},
      {"one pole", 1, 1, 100, 100, " Number of poles should be 2 or more "},
      {"nothing to generate", 8, 0, 100, 100, " Number of poles not defined "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    const float pick = grf::view().max_dist;
    Sector s;
    s.ipar[0] = c.poles;
    s.ipar[1] = c.generated;
    s.par[3] = c.width;
    s.par[9] = c.length;
    s.run();
    EXPECT_EQ(s.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(db().ndchn_table.hwm > 0 ? test::check_whole_mesh().elements : 0, 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, (std::array<std::int32_t, 2>{0, 0}));
  }
}

// Five of eight poles: poles 1, 3, 5 form group 1 (colour 1), poles 2 and 4 group 2 (colour 2).
// Seen from its own pole axis each pole's magnetisation is the first pole's, reversed for the
// poles of group 2 where the template negates their remanence (parallel, radial, -3) or where
// the Halbach pattern turns by itself (+3, remanence kept); -3 negates it on top of the turn.
TEST_F(MagnetSector, PoleGroupsAndTheSignOfTheirMagnetisation) {
  struct Case {
    float kind;
    int second_group_sign;  // the second group's magnetisation against the first's
  } cases[] = {{1, -1}, {-1, -1}, {2, -1}, {3, -1}, {-3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    restart();
    Sector s;
    s.ipar[1] = 5;
    s.par[10] = c.kind;
    s.par[6] = 30;  // no shaft
    s.run();
    ASSERT_EQ(s.ierr, 0);
    const double pitch = 2.0 * s.theta();
    std::array<std::array<double, 2>, 5> local{};  // summed along and across the pole axis
    std::array<int, 5> count{};
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.sekey[u] <= 0) continue;
      const EleInfo e = ele_info(k);
      if (e.name != "PMag") continue;
      const double phi = std::atan2(e.y, e.x) + (e.y < 0.0 ? 2.0 * kPi : 0.0);
      const long j = std::lround((phi - s.theta()) / pitch);
      ASSERT_GE(j, 0);
      ASSERT_LT(j, 5);
      EXPECT_EQ(e.colour, j % 2 == 0 ? 1 : 2) << j;
      const auto ju = static_cast<std::size_t>(j);
      const double axis = s.theta() + static_cast<double>(j) * pitch;
      local[ju][0] += t.mag_1[u] * std::cos(axis) + t.mag_2[u] * std::sin(axis);
      local[ju][1] += -t.mag_1[u] * std::sin(axis) + t.mag_2[u] * std::cos(axis);
      ++count[ju];
    }
    const double first = std::hypot(local[0][0], local[0][1]);
    ASSERT_GT(first, 0.5 * count[0]);
    for (std::size_t j = 1; j < 5; ++j) {
      SCOPED_TRACE(j);
      ASSERT_EQ(count[j], count[0]);
      const double cosine = (local[j][0] * local[0][0] + local[j][1] * local[0][1]) /
                            (first * std::hypot(local[j][0], local[j][1]));
      EXPECT_NEAR(cosine, j % 2 == 0 ? 1.0 : c.second_group_sign, 1e-3);
    }
    const SrRefTable& refs = ndchn_state().tpl.sr_ref_table;
    ASSERT_GT(refs.entry(5).sr_key, 0);
    ASSERT_GT(refs.entry(6).sr_key, 0);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(5).sr_key)], 1);
    EXPECT_EQ(db().sr_table.col[static_cast<std::size_t>(refs.entry(6).sr_key)], 2);
    EXPECT_EQ(refs.entry(3).code, 4);
    // The model's remanence is left as it was.
    EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.2f);
  }
}

// A chord wider than 2 (RA - h) sin(theta) becomes the whole pole: par(4) reads 100 and the
// magnets fill the ring sector.
// The conducting shaft takes the curve the script gave it (m.mcvkey_mshaft), the shaft
// material's relative permeability and its conductivity unless m.cond_shaft gives one.
TEST_F(MagnetSector, ShaftTakesItsCurveAndTheShaftMaterial) {
  struct Case {
    const char* what;
    int curve_key;
    float cond_shaft;  // par(16)
    float conductivity;
  } cases[] = {
      {"linear, the material's conductivity", 0, 0.0f, 2.5e6f},
      {"a curve and a conductivity of its own", 3, 5.0e6f, 5.0e6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    MagnetDefaults& material = *state().model.magnet;
    material.conrelperm = 250.0f;
    material.conduct = 2.5e6f;
    state().model.tpl_params->mcvkey_mshaft = c.curve_key;
    control().nonlin_flag = 0;
    Sector s;
    s.par[15] = c.cond_shaft;
    s.run();
    ASSERT_EQ(s.ierr, 0);
    // The shaft from 10 to 25 mm, on the first pole axis.
    const double r = 0.5 * (s.mm(7) + s.mm(2)), phi = s.theta();
    const test::MeshRegion shaft = test::mesh_region_at(static_cast<float>(r * std::cos(phi)),
                                                        static_cast<float>(r * std::sin(phi)));
    ASSERT_GT(shaft.se, 0);
    const auto se = static_cast<std::size_t>(shaft.se);
    EXPECT_EQ(db().se_table.col[se], 6);
    EXPECT_EQ(db().se_table.mcv_typ[se], c.curve_key);
    EXPECT_FLOAT_EQ(db().se_table.conduc[se], c.conductivity);
    EXPECT_NEAR(shaft.reluc, 1.0f / 250.0f, 1e-7f);
    EXPECT_EQ(control().nonlin_flag, c.curve_key > 0 ? 1 : 0);
  }
}

TEST_F(MagnetSector, TooWideChordBecomesTheFullPole) {
  Sector s;
  const double ra = s.mm(1), rm = ra - s.mm(3), th = s.theta();
  s.par[3] = static_cast<float>(-(2.0 * rm * std::sin(th) * 1000.0 + 1.0));
  s.run();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.par[3], 100.0f);
  const double expected = 2.0 * th * (ra * ra - rm * rm);
  EXPECT_NEAR(test::subregion_area("PMag"), expected, 1e-3 * expected);
}

// A negative surface radius asks for the inverse-cosine surface over one magnet section: the
// pole is one section whatever the section count and whether the cross-section then keeps its
// own top (a block, the constant thickness); a surface radius of 0 keeps the sections.
TEST_F(MagnetSector, ANegativeSurfaceRadiusLaysOneSection) {
  struct Case {
    const char* what;
    int type;
    float ha;
    int sections;  // the sections the pole is laid in
  } cases[] = {
      {"ring sector, inverse-cosine surface", 1, -1, 1},
      {"block, inverse-cosine surface asked", 3, -1, 1},
      {"constant thickness, inverse-cosine surface asked", 5, -1, 1},
      {"block, surface radius 0", 3, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    Sector s;
    s.par[3] = 70;
    s.par[7] = 7;
    s.par[11] = static_cast<float>(c.type);
    s.par[12] = c.ha;
    s.ipar[1] = 1;
    s.run();
    ASSERT_EQ(s.ierr, 0) << (messages.empty() ? "" : messages.back());
    const double chord = 2.0 * s.mm(1) * std::sin(0.7 * s.theta());
    EXPECT_NEAR(state().model.magnet->seg_width, chord / c.sections, 1e-6);
  }
}

// A stator part records its bore; a rotor built after it is shrunk to the bore radius minus
// 1.5 band heights (par(1) reads it), keeps the stator's step and builds no second band.
TEST_F(MagnetSector, RotorAfterAStatorFitsIntoItsBore) {
  Sector stator;
  stator.par[0] = 42;
  stator.par[1] = 55;
  stator.par[6] = 0;
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  const TplGeomState& tpl = ndchn_state().tpl;
  const float step = tpl.airgap_angle_step;
  EXPECT_EQ(tpl.airgap_band_flags[0], 1);
  EXPECT_FLOAT_EQ(state().model.tpl_params->inside_diam, 0.084f);
  const int stator_elements = get_numel();
  const int band_nodes = test::nodes_on_circle(0.041);
  Sector rotor;
  rotor.par[0] = 45;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  EXPECT_FLOAT_EQ(rotor.par[0], 40.5f);
  EXPECT_EQ(tpl.airgap_angle_step, step);
  // The rotor ends at its magnet surface: no band of its own.
  EXPECT_GT(test::nodes_on_circle(0.0405), 0);
  EXPECT_EQ(test::nodes_on_circle(0.041), band_nodes);
  EXPECT_GT(get_numel(), stator_elements);
}

// A stator of point lists (STATOR_SR keeps no air-gap step), meshed before the rotor: a band
// laid from the rotor up to its bore would put nodes of another step into the bore's chains,
// cut them and drop the stator's mesh. The rotor ends at its magnet surface; the stator keeps
// its bore and its mesh, and the gap is left to the join of the two parts. A rotor of one pole
// of two (half the machine) and one of two poles of four.
TEST_F(MagnetSector, NoBandThroughTheBoreOfAStatorWithoutTheModelsStep) {
  struct Case {
    int poles, generated, stator_pitches, stator_generated;
  };
  for (const Case& c : {Case{2, 1, 6, 3}, Case{4, 2, 6, 3}}) {
    SCOPED_TRACE(c.poles);
    restart();
    //          RI     R2   R3    BeS    TpS    Fr    Gap   growth
    TplPar stator{30.5f, 48.0f, 60.0f, 30.0f, 30.0f, 0.0f, 0.5f, 1.0f};
    TplGpar sgpar{};
    TplIpar sipar{c.stator_pitches, c.stator_generated};
    int ierr = 0;
    nodechain_stator_sr(stator, sgpar, sipar, ierr);
    ASSERT_EQ(ierr, 0);
    int order = 1;
    ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
    const int stator_elements = get_numel();
    const int bore_nodes = test::nodes_on_circle(0.0305);
    ASSERT_GT(stator_elements, 0);
    Sector rotor;
    rotor.par[0] = 30;
    rotor.par[1] = 12;
    rotor.par[4] = 0.5f;
    rotor.par[6] = 0;
    rotor.ipar = {c.poles, c.generated};
    rotor.run();
    ASSERT_EQ(rotor.ierr, 0);
    EXPECT_EQ(test::nodes_on_circle(0.0305), bore_nodes);
    int in_gap = 0, beyond_bore = 0;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k)) continue;
      const double r = std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u]));
      if (r > 0.03005 && r < 0.03045) ++in_gap;
    }
    for (int k = 1; k <= db().ele_table.hwm; ++k) {
      if (db().ele_table.in_use(k) && std::hypot(ele_info(k).x, ele_info(k).y) > 0.0305) {
        ++beyond_bore;
      }
    }
    EXPECT_EQ(in_gap, 0);
    EXPECT_EQ(beyond_bore, stator_elements);
    EXPECT_GT(get_numel(), stator_elements);
    std::string msg;
    int status = -1;
    join_airgap_models(msg, status, 80);
    EXPECT_EQ(status, 0) << msg;
  }
}

// On an empty model the step divides the half pole exactly; the summary line shows it with four
// decimals and the element counts in six characters.
TEST_F(MagnetSector, SummaryLineShowsTheStepWithFourDecimals) {
  Sector s;
  s.par[4] = 0.3f;  // a band of 0.3 mm at 40 mm takes the quarter-degree step
  s.run();
  ASSERT_EQ(s.ierr, 0);
  const double step = ndchn_state().tpl.airgap_angle_step;
  const double steps = s.theta() / step;
  EXPECT_NEAR(steps, std::round(steps), 1e-4);
  EXPECT_FLOAT_EQ(static_cast<float>(step * 180.0 / kPi), 0.25f);
  char counts[64];
  std::snprintf(counts, sizeof counts, "%6d  Elements Total:%6d ", get_numel(), get_numel());
  EXPECT_EQ(log->summary,
            std::string(" Airgap mesh width: 0.2500 [Degr] Elements Model: ") + counts);
  EXPECT_EQ(log->summary.size(), 80u);
}

// Fifty sections on all eight poles of a first part need more elements than the model holds,
// however coarse the rebuilds (the part starts at a coarse node distance already): the copy
// fails, the template says so with a status, and the model and the template words are as they
// were.
TEST_F(MagnetSector, FailedCopyPutsTheModelBack) {
  const TplGeomState before = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  Sector rotor;
  rotor.par[2] = 2;
  rotor.par[5] = 3.5f;
  rotor.par[7] = 50;
  rotor.ipar = {8, 8};
  rotor.run();
  EXPECT_EQ(rotor.ierr, 1);
  EXPECT_TRUE(said("Error in Rotate, delete all Nd-chains"));
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(test::check_whole_mesh().elements, 0);
  EXPECT_EQ(test::nodes_on_circle(0.040), 0);
  EXPECT_TRUE(ndchn_state().tpl == before);
  EXPECT_EQ(grf::view().max_dist, pick);
}

// Contour mode draws the chains only: nothing is meshed.
TEST_F(MagnetSector, ContourModeMeshesNothing) {
  control().ndchn_with_nodes = 0;
  Sector s;
  s.run();
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
}

}  // namespace magnet_sector_test
}  // namespace quelm::model
