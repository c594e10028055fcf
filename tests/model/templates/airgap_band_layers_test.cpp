#include "model/templates/airgap_band_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_arc.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/geometry/window_extent.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace band_layers_test {

constexpr float kTwoPi = 2.0f * 3.1415927f;

// One call of the band with its arguments in the order of the routine.
struct BandCall {
  float r1 = 0.06f, r2 = 0.06f, phi1 = 0.5f, phi2 = 0.5f + 0.17453292f, w = 0.5f;
  int n = 11, mode = 0;
  float rm = -7.0f, a = 0.002f, b = 0.005f, c = 0.3f, e = 1.0f;
  int k2 = -7;
  void run(int& k1) { airgap_band_layers(r1, r2, phi1, phi2, w, n, mode, rm, a, b, c, e, k1, k2); }
};

// Area of the annulus sector between two radii over the angle range.
double ring_sector(double ra, double rb, double dphi) {
  return 0.5 * dphi * std::fabs(ra * ra - rb * rb);
}

class AirgapBandLayers : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    start();
  }
  void start() {
    control().ndchn_with_nodes = 1;
    control().coord_system = kCoordCartesian;
    control().mesh_order_setting = 1;
    set_window_extent(-0.07f, -0.07f, 0.07f, 0.07f, 0);
  }
  // The part's own arc at r1 over the band's range, as the slot generator leaves it.
  static void part_arc(const BandCall& call, float phi2) {
    float ra = call.r1, pa = call.phi1, rb = call.r1, pb = phi2;
    ndchn_arc_center(ra, pa, rb, pb, call.n, call.c);
  }
};

// Each layer is one meshed superelement of the annulus sector between its radii; rm is the
// middle of the band and the band is meshed in the element order asked for.
TEST_F(AirgapBandLayers, LayersAreMeshedAnnulusSectors) {
  struct Case {
    const char* name;
    int mode;
    float r1, r2, a, e;
    std::vector<double> radii;  // layer boundaries from the part inward (or outward)
    float rm;
    int order;                  // expected mesh order
  };
  const Case cases[] = {
      {"two layers at the part", 0, 0.06f, 0.06f, 0.002f, 1.0f, {0.06, 0.0595, 0.059}, 0.05925f, 1},
      {"three layers at the part", 1, 0.06f, 0.06f, 0.003f, 1.0f,
       {0.06, 0.0595, 0.059, 0.0585}, 0.05925f, 1},
      {"two layers about the middle of a gap", 0, 0.06f, 0.058f, 0.002f, 1.0f,
       {0.06, 0.05925, 0.05875}, 0.059f, 1},
      {"two layers outward of a rotor", 0, 0.05f, 0.05f, -0.002f, 1.0f,
       {0.05, 0.0505, 0.051}, 0.05075f, 1},
      {"three layers outward of a rotor", 1, 0.05f, 0.05f, -0.003f, 1.0f,
       {0.05, 0.0505, 0.051, 0.0515}, 0.05075f, 1},
      {"second order, halves round away", 0, 0.06f, 0.06f, 0.002f, 1.5f,
       {0.06, 0.0595, 0.059}, 0.05925f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start();
    BandCall call;
    call.mode = c.mode;
    call.r1 = c.r1;
    call.r2 = c.r2;
    call.a = c.a;
    call.e = c.e;
    part_arc(call, call.phi2);
    call.run(control().mesh_order_setting);
    EXPECT_NEAR(call.rm, c.rm, 1e-7f);
    EXPECT_EQ(control().mesh_order_setting, c.order);
    EXPECT_EQ(call.k2, c.order);

    const double dphi = call.phi2 - call.phi1;
    const double pm = (call.phi1 + call.phi2) / 2.0 + call.c;
    const double chord = dphi * dphi / 100.0 / 6.0;  // relative chord error, 10 segments
    const std::size_t layers = c.radii.size() - 1;
    EXPECT_EQ(get_numse(), static_cast<int>(layers));
    double total = 0.0;
    std::vector<int> seen;
    for (std::size_t i = 0; i < layers; ++i) {
      const double ra = c.radii[i], rb = c.radii[i + 1], rmid = (ra + rb) / 2.0;
      const test::MeshRegion at = test::mesh_region_at(static_cast<float>(rmid * std::cos(pm)),
                                                       static_cast<float>(rmid * std::sin(pm)));
      ASSERT_GT(at.se, 0) << "layer " << i;
      for (int s : seen) EXPECT_NE(s, at.se) << "layer " << i;
      seen.push_back(at.se);
      int type = 0;
      const double want = ring_sector(ra, rb, dphi);
      EXPECT_NEAR(test::se_area(at.se, nullptr, &type), want, (chord + 2e-3) * want)
          << "layer " << i;
      EXPECT_EQ(type > 2 ? 2 : 1, c.order) << "layer " << i;
      total += want;
    }
    test::expect_sound_mesh(total, chord + 2e-3);
  }
}

// A range that passes angle 0 (end angle negative) runs on past 2 pi - 0.2, not back.
TEST_F(AirgapBandLayers, ANegativeEndAngleIsRaisedByAFullTurn) {
  BandCall call;
  call.phi1 = 0.2f;
  call.phi2 = -0.2f;
  call.c = 0.0f;
  call.n = 61;
  part_arc(call, call.phi2 + kTwoPi);
  call.run(control().mesh_order_setting);
  EXPECT_FLOAT_EQ(call.phi2, kTwoPi - 0.2f);
  EXPECT_EQ(get_numse(), 2);
  const double dphi = 2.0 * 3.14159265358979 - 0.4;
  const double step = dphi / 60.0;
  test::expect_sound_mesh(ring_sector(0.06, 0.059, dphi), step * step / 6.0 + 2e-3);
  // Angle 0 lies outside the band, angle pi inside.
  EXPECT_EQ(test::mesh_region_at(0.05925f, 0.0f).se, 0);
  EXPECT_NE(test::mesh_region_at(-0.05925f, 0.0f).se, 0);
}

// Fewer than two arc nodes: nothing at all. A negative width or none: the middle radius of each
// mode and nothing built.
TEST_F(AirgapBandLayers, FewNodesOrANegativeOrNoWidthBuildNothing) {
  struct Case {
    const char* name;
    int n, mode;
    float r2, w;
    float rm;  // -7: untouched
  };
  const Case cases[] = {
      {"one node", 1, 0, 0.06f, 0.5f, -7.0f},
      {"one node, negative width", 1, 1, 0.06f, -0.5f, -7.0f},
      {"two layers at the part", 11, 0, 0.06f, -0.5f, 0.06f - 0.75f * 0.001f},
      {"three layers at the part", 11, 1, 0.06f, -0.5f, 0.06f - 0.49999946f * 0.001f},
      {"two layers, second radius", 11, 0, 0.059f, -0.5f, 0.0595f},
      {"three layers, second radius", 11, 1, 0.059f, -0.5f, 0.0595f + 0.001f / 6.0f},
      // No height: the layers would lie on the part's arc.
      {"two layers of no height", 11, 0, 0.06f, 0.0f, 0.06f},
      {"three layers of no height", 11, 1, 0.06f, 0.0f, 0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    start();
    BandCall call;
    call.n = c.n;
    call.mode = c.mode;
    call.r2 = c.r2;
    call.w = c.w;
    call.phi1 = 0.2f;
    call.phi2 = -0.2f;
    int k1 = -7;
    call.run(k1);
    EXPECT_NEAR(call.rm, c.rm, 1e-7f);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numse(), 0);
    EXPECT_EQ(k1, -7);
    EXPECT_EQ(call.k2, -7);
    EXPECT_EQ(call.phi2, -0.2f);
  }
}

// Without the part's arc at r1 the outer layer does not close: the band ends there, named by
// the layer's seed radius (r1 - 0.25 a w, 59.75 mm, just below it in single precision) and
// counted as a band not meshed; the layer behind it is not laid.
TEST_F(AirgapBandLayers, ALayerThatDoesNotMeshEndsTheBandAndSaysSo) {
  BandCall call;
  const std::int32_t before = state().model.templates->bands_not_meshed;
  call.run(control().mesh_order_setting);
  EXPECT_EQ(state().model.templates->bands_not_meshed, before + 1);
  EXPECT_TRUE(said(" Mesh of the air-gap band failed at r = 59.7 mm "))
      << (messages.empty() ? std::string() : messages.back());
  EXPECT_EQ(get_numse(), 0);
  EXPECT_EQ(get_numel(), 0);
}

}  // namespace band_layers_test
}  // namespace quelm::model
