#include "model/templates/airgap_band_layers.h"

#include <cmath>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace band_layers_detail {

constexpr int kSeedColour = 2;
constexpr int kSeedSymbol = 3;

// Arc about the origin at radius r from phi1 to phi2 (counter-clockwise), turned by c.
void band_arc(float r, float phi1, float phi2, int n, float c) {
  float ra = r, pa = phi1, rb = r, pb = phi2;
  ndchn_arc_center(ra, pa, rb, pb, n, c);
}

// Radial chain at the angle phi from radius ra to rb, turned by c; its node count follows
// from the node distance.
void band_radial(float ra, float rb, float phi, float dist, float c) {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  pol_to_cart(ra, phi, x1, y1);
  pol_to_cart(rb, phi, x2, y2);
  float d = dist;
  int count = 0;
  ndchn_line_n(x1, y1, x2, y2, d, count, c);
}

// Meshes the layer around the polar point (r, phi); false when its mesh did not come about for
// another reason than a full table (a table run full is named by the frame: the pass is rebuilt
// coarser or refused by the table). A layer that failed so is counted and named: a failed band
// is the failure of the part's pass, which the frame puts back.
bool band_mesh(float r, float phi) {
  float x = 0.0f, y = 0.0f;
  pol_to_cart(r, phi, x, y);
  int se = 0;
  const MeshLimitWatch limit;
  if (mesh_se_at_point_t(x, y, se).code == 0 || limit.hit()) return true;
  ++state().model.templates->bands_not_meshed;
  write_mess(" Mesh of the air-gap band failed at r = " +
             number_text(std::round(10.0 * 1e3 * std::fabs(static_cast<double>(r))) / 10.0) +
             " mm ");
  return false;
}

}  // namespace band_layers_detail

void airgap_band_layers(float& r1, float& r2, float& phi1, float& phi2, float& w, int& n,
                        int& mode, float& rm, float& a, float& b, float& c, float& e, int& k1,
                        int& k2) {
  using namespace band_layers_detail;
  if (n < 2) return;
  const bool two = mode == 0;
  const float u = two ? 0.5f : 0.333333f;
  const float f = two ? 0.75f : 0.49999946f;
  const float aw = a * std::fabs(w);
  if (r1 != r2) {
    rm = (r1 + r2) / 2.0f;
    if (!two) rm += aw / 6.0f;
  } else {
    rm = r1 - f * aw;
  }
  // A band of no height would lay its arcs on the part's own arc (chains on top of chains that
  // no mesh or air-gap join can take): like a negative width, only rm is returned. A slot part
  // built with no band height of its own (its m.airgap 0, no rotor radius recorded) comes here.
  if (w <= 0.0f) return;
  if (phi2 < 0.0f && phi1 >= 0.0f) phi2 += 2.0f * kPi;

  const float half = w * a * u / 2.0f;
  const float dist = 4.0f * r1 * b;
  // Outer layer: from the part's arc at r1 to Ra.
  const float ra = rm + half;
  band_arc(ra, phi1, phi2, n, c);
  band_radial(r1, ra, phi1, dist, c);
  band_radial(r1, ra, phi2, dist, c);
  // Second layer: from Ra to Rb.
  const float rb = rm - half;
  band_arc(rb, phi1, phi2, n, c);
  band_radial(rb, ra, phi1, dist, c);
  band_radial(rb, ra, phi2, dist, c);

  k1 = nint(e);
  k2 = nint(e);

  const float pm = (phi1 + phi2) / 2.0f + c;
  const float outer_seed = rm + w * a * u;
  float sx = 0.0f, sy = 0.0f;
  pol_to_cart(outer_seed, pm, sx, sy);
  draw_symbol(sx, sy, kSeedColour, kSeedSymbol);
  if (!band_mesh(outer_seed, pm) || !band_mesh(rm, pm) || two) return;

  // Third layer: from Rb to r1 - a w. It is seeded half-way across, not on its far arc: a
  // point on that arc lies on a node or, for a band laid outward (negative a), beyond the
  // chords of the arc and so outside the layer.
  rm = r1 != r2 ? (r1 + r2) / 2.0f : r1 - 0.5f * aw;
  const float rc = r1 - w * a;
  band_arc(rc, phi1, phi2, n, c);
  band_radial(rc, rb, phi1, dist, c);
  band_radial(rc, rb, phi2, dist, c);
  band_mesh((rb + rc) / 2.0f, pm);
}

}  // namespace quelm::model
