// The node counts of the magnet-sector pole that the layout settles before it lays a chain.
#include "model/templates/magnets/magnet_sector_layout.h"

#include <gtest/gtest.h>

#include <numbers>

namespace quelm::model {
namespace magnet_sector_layout_test {

// One section of a ring-sector magnet on a four-pole rotor (RA 30 mm, magnet 5 mm high over
// +-0.6 rad of the pole's +-pi/4) with a 1 mm band, air-gap steps of 0.02 rad (q = 39 on the
// half pole, 0.6 mm along the gap) and the relative node distance 1: the arc over the magnet
// takes the air-gap steps that the gap beside it (t0 = 10 nodes) leaves, q - t0 + 2 = 31.
MagnetSectorDims one_section(double surface_radius) {
  MagnetSectorDims m;
  m.ra = 0.030;
  m.ri = 0.015;
  m.h = 0.005;
  m.ha = surface_radius;
  m.alpha = 0.6;
  m.theta = std::numbers::pi / 4.0;
  m.poles = 4;
  m.type = MagnetSectorType::ring;
  m.g = 0.001;
  m.step = 0.02;
  m.sg = 0.02 * m.ra;
  m.d = 1.0;
  m.dr = 0.002;
  return m;
}

// A surface radius below RA lowers the magnet's corner under the band: the band's first layer
// on the pole boundary, from the corner's radius (27.44 mm with a surface radius of 20 mm) to
// the band's middle (30.5 mm), holds 6 nodes at the gap's node distance, more than 3, and the
// arc over the magnet takes one node more. On the plain ring sector that layer is half a band
// high (2 nodes) and the arc keeps its count.
TEST(MagnetSectorLayout, ALongFirstBandLayerBesideTheMagnetAddsANodeToItsSurfaceArc) {
  struct Case {
    double surface_radius;
    int n_arc;
  } const cases[] = {{0.030, 31}, {0.020, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface_radius);
    const MagnetSectorLayout L = magnet_sector_layout(one_section(c.surface_radius));
    ASSERT_TRUE(L.gap);
    EXPECT_EQ(L.q, 39);
    EXPECT_EQ(L.t, 11);  // t0 + 1
    EXPECT_EQ(L.n_arc, c.n_arc);
  }
}

}  // namespace magnet_sector_layout_test
}  // namespace quelm::model
