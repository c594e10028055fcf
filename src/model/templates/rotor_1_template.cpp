#include "model/templates/rotor_1_template.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_services.h"
#include "model/draw/coord_axes.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/template_window.h"
#include "msk/message_mask.h"

namespace quelm::model {

namespace {

constexpr std::string_view kBadSlotCounts = " Wrong number of slots !! ";
constexpr std::string_view kBadDimensions = " Wrong rotor dimensions !! ";

// The dimensions in metres.
struct Rotor1Dims {
  float ri1, ri2, rf1, rf2, rh1, rh2, ro, sw, tw, ag;
};

Rotor1Dims rotor_1_dims(const TplPar& par) {
  const auto m = [&](int i) { return par[static_cast<std::size_t>(i - 1)] * 0.001f; };
  return {m(1), m(2), m(3), m(4), m(5), m(6), m(7), m(8), m(9), m(10)};
}

// Half the angle that a chord of length w spans on the circle of radius r.
float half_chord_angle(float w, float r) { return std::asin(w / (2.0f * r)); }

// The foot of the slot is rounded when the slot bottom lies clearly below the flank's end.
bool rounded_foot(const Rotor1Dims& g) { return std::abs((g.rf2 - g.rf1) / g.rf2) > 0.04f; }

float tooth_top_angle(const Rotor1Dims& g, float pitch) {
  return pitch / 2.0f - half_chord_angle(g.sw, g.ro);
}

// Angle of the head part between the opening and the tooth flank.
float head_angle(const Rotor1Dims& g, float top_angle) {
  return top_angle - 0.29f * (g.rh2 - g.rh1) / g.rh1 - half_chord_angle(g.tw, g.rh1);
}

Rotor1Chain chain(bool needs_nodes) {
  Rotor1Chain c;
  c.needs_nodes = needs_nodes;
  return c;
}

// Appends a key point; a point on top of the one before it is dropped (it would make a chain
// without length, e.g. the end of the flank and the flat foot of a rotor without slot heads).
void add(Rotor1Chain& c, float r, float phi) {
  if (!c.r.empty() && std::abs(r - c.r.back()) <= 1e-7f && std::abs(phi - c.phi.back()) <= 1e-7f)
    return;
  c.r.push_back(r);
  c.phi.push_back(phi);
}

// An arc about the origin from phi1 in `steps` steps of `step`.
Rotor1Chain arc(float r, float phi1, int steps, float step, bool needs_nodes) {
  Rotor1Chain c = chain(needs_nodes);
  for (int i = 0; i <= steps; ++i) add(c, r, phi1 + static_cast<float>(i) * step);
  return c;
}

// The radial line of the air-gap band at phi: rotor surface, middle arc, outer arc.
Rotor1Chain band_radial(const Rotor1Dims& g, float phi) {
  Rotor1Chain c = chain(true);
  add(c, g.ro, phi);
  add(c, g.ro + g.ag / 2.0f, phi);
  add(c, g.ro + g.ag, phi);
  return c;
}

void add_band_radials(Rotor1Layout& out, const Rotor1Dims& g, float alpha0, int total,
                      int generated) {
  out.chains.push_back(band_radial(g, alpha0));
  if (generated < total)
    out.chains.push_back(band_radial(g, alpha0 + static_cast<float>(generated) * out.pitch));
}

// The two arcs of the air-gap band and its radial lines; sets the band step.
void add_airgap_band(Rotor1Layout& out, const Rotor1Dims& g, float alpha0, int total,
                     int generated) {
  const int d = out.density;
  int m = 360 / d;
  float delta = kTwoPi / static_cast<float>(m);
  if (g.ag > 0.0f) {
    if (d == 1 && g.ro * delta > 1.5f * g.ag) {
      m *= 2;
      delta = kTwoPi / static_cast<float>(m);
    }
    if (generated < total) {
      const int per_pitch = static_cast<int>(out.pitch / delta);
      m = generated == 1 ? per_pitch + 1 : generated * per_pitch;
      m = std::max(m, 1);  // a pitch narrower than one step still gets one step
      delta = static_cast<float>(generated) * out.pitch / static_cast<float>(m);
    }
    const int steps = m < 2 ? 0 : m;
    out.chains.push_back(arc(g.ro + g.ag / 2.0f, alpha0, steps, delta, true));
    out.chains.push_back(arc(g.ro + g.ag, alpha0, steps, delta, true));
    add_band_radials(out, g, alpha0, total, generated);
    out.band_steps = m;
  }
  out.band_step = delta;
}

// The radial chain on a tooth centre line, from the inner boundary to the rotor surface; only
// radii that rise are kept, so that unusual proportions cannot fold the chain onto itself.
Rotor1Chain tooth_centre_line(const Rotor1Dims& g, float phi, float e, float h, int j) {
  std::vector<float> v = {g.ri2, (g.ri2 + g.rf1) / 2.0f, g.rf1, g.rf2, g.rf2 + e + h / 2.0f};
  for (int i = 1; i < j; ++i) v.push_back(v.back() + h);
  const float head_mid = (g.rh1 + g.rh2) / 2.0f;
  if (g.ro - g.rh1 > g.tw / 6.0f) v.push_back((v.back() + head_mid) / 2.0f);
  if (g.ro - g.rh2 > g.tw / 6.0f) v.push_back(head_mid);
  v.push_back((v.back() + g.ro) / 2.0f);
  v.push_back(g.ro);
  Rotor1Chain c = chain(false);
  for (float r : v) {
    if (!c.r.empty() && r <= c.r.back()) continue;
    add(c, r, phi);
  }
  return c;
}

// The chains of slot pitch s (from 1), whose tooth centre line lies at beta.
void add_slot(Rotor1Layout& out, const Rotor1Dims& g, int s, float beta, float alpha0) {
  const int d = out.density;
  const float fd = static_cast<float>(d);
  const float p = out.pitch;
  const float q = p / out.band_step;

  // Tooth top.
  const float top = tooth_top_angle(g, p);
  int n = std::max(3, real_to_node_count(top * 180.0f / kPi / fd));
  float a = top / static_cast<float>(n);
  float a5 = a;
  if (d == 1) {
    a5 = 3.0f * a;
    if (g.ag > 0.0f && a * g.ro > 1.5f * g.ag) {
      n *= 2;
      a = top / static_cast<float>(n);
    }
  }
  Rotor1Chain half = chain(false);
  for (int i = 0; i <= n; ++i) add(half, g.ro, beta + static_cast<float>(i) * a);

  // Slot head and the division of the flank.
  const bool head = g.rh2 < g.ro;
  const bool rounded = rounded_foot(g);
  float e = 0.0f, h = 0.0f, flank_top = g.ro;
  int j = 2;
  if (head) {
    const float phi_o = beta + p / 2.0f - half_chord_angle(g.sw, g.rh2);
    add(half, g.rh2, phi_o);
    const float th2 = head_angle(g, top);
    const int k = real_to_node_count(0.7f * th2 / (fd * a5) + 1.0f);
    const float fk = static_cast<float>(k);
    const float rb = g.rh1 + (g.rh2 - g.rh1) / 1.41f;
    for (int i = 1; i <= k; ++i) {
      const float fi = static_cast<float>(i);
      add(half, g.rh2 - fi * (g.rh2 - rb) / fk, phi_o - fi * th2 / fk);
    }
    if (std::abs((g.rh2 - g.rh1) / g.rh1) > 0.04f)
      add(half, g.rh1, beta + half_chord_angle(g.tw, g.rh1));
    e = g.rh1 * (th2 / fk) / fd;
    flank_top = g.rh1 - e;
    add(half, flank_top, beta + std::atan2(g.tw / 2.0f, flank_top));
    const float rs = rounded ? g.rh1 - e : g.rh1 - 2.0f * e;
    j = std::max(2, static_cast<int>((rs - g.rf2) / ((2.0f * th2 / fk) * g.rh1 * fd)) + 1);
    h = (rs - g.rf2) / static_cast<float>(j);
  } else {
    e = g.rh1 * a5 / (2.0f * fd);
    j = std::max(2, static_cast<int>((g.rh1 - g.rf2) / (a5 * g.rh1 * fd)) + 1);
    h = (g.rh1 - g.rf2) / static_cast<float>(j);
  }

  // Flank: parallel to the tooth centre line at half the tooth width.
  for (int i = 1; i <= j; ++i) {
    const float r = flank_top - static_cast<float>(i) * h;
    add(half, r, beta + std::atan2(g.tw / 2.0f, r));
  }

  // Foot and slot bottom.
  const float c = g.rf2 - g.rf1;
  if (rounded) {
    const float rc = g.rf2 - c / 1.41f;
    add(half, rc, beta + half_chord_angle(g.tw, g.rf2) + 0.29f * c / g.rf2);
    const float psi = std::atan2(g.tw / 2.0f, rc);
    if (psi < p / 2.0f && d == 1)
      add(half, g.rf1 / std::cos(p / 3.0f - 0.66f * psi), beta + 0.66f * psi + p / 6.0f);
  } else {
    const float psi = std::atan2(g.tw / 2.0f, g.rf1);
    add(half, g.rf1, beta + psi);
    if (std::abs(p / 2.0f - psi) > 2.0f * a5 && d == 1)
      add(half, g.rf1, beta + p / 4.0f + g.tw / (4.0f * g.rf2));
  }
  add(half, g.rf1, beta + p / 2.0f);
  half.mirrored = true;
  half.mirror_a = p;
  half.mirror_b = beta;
  out.chains.push_back(std::move(half));

  // Slot opening: across it at the bottom of the opening and at the rotor surface.
  if (g.sw > 0.0f) {
    const int steps = std::max(1, static_cast<int>(q) - 2 * n);
    const float mid = beta + p / 2.0f;
    std::vector<float> radii;
    if (head) radii.push_back(g.rh2);
    radii.push_back(g.ro);
    for (float r : radii) {
      const float w = half_chord_angle(g.sw, r);
      out.chains.push_back(arc(r, mid - w, steps, 2.0f * w / static_cast<float>(steps), true));
    }
  }

  // Slot centre line, from the slot bottom to the bottom of the opening (the rotor surface
  // without a head: it never reaches into the air gap).
  {
    Rotor1Chain line = chain(true);
    const float r_top = std::min(g.rh2, g.ro);
    const int steps = j + 3;
    for (int i = 0; i <= steps; ++i)
      add(line, g.rf1 + static_cast<float>(i) * (r_top - g.rf1) / static_cast<float>(steps),
          beta + p / 2.0f);
    out.chains.push_back(std::move(line));
  }

  // Tooth centre lines: after the slot, and before the first slot.
  out.chains.push_back(tooth_centre_line(g, beta + p, e, h, j));
  if (s == 1) out.chains.push_back(tooth_centre_line(g, alpha0, e, h, j));

  // Inner boundary of the pitch.
  Rotor1Chain inner = chain(false);
  add(inner, g.ri2, beta);
  add(inner, g.ri1, beta + p / 2.0f);
  add(inner, g.ri2, beta + p);
  out.chains.push_back(std::move(inner));
}

}  // namespace

int rotor_1_density(float density_switch) {
  const int v = nint(density_switch);
  if (v < 0) {
    if (control().ndchn_with_nodes == 0) return 2;
    // The proposal is the low density, which is also what an unattended run would choose.
    int answer = 2;
    msk::mess_mask("Density of node-chains ?", 2, " high      Low      ", answer);
    return answer == 1 ? 1 : 2;
  }
  return v == 1 ? 1 : 2;
}

std::string rotor_1_check(const TplPar& par, const TplIpar& ipar) {
  const int total = ipar[0], generated = ipar[1];
  if (total < 1 || generated < 1 || generated > total) return std::string(kBadSlotCounts);
  const Rotor1Dims g = rotor_1_dims(par);
  const float pitch = kTwoPi / static_cast<float>(total);
  // The dimension at fault by its symbol, script name and value, after the refusal's own text.
  const auto bad = [](std::string_view what, float metres, std::string_view bound) {
    return std::string(kBadDimensions) + std::string(what) + " = " +
           number_text(std::round(1e5f * metres) / 100.0) + " mm " + std::string(bound) + " ";
  };
  // Every radius the contour divides by, and every chord it turns into an angle.
  if (g.ro <= 0.0f) return bad("RO (m.rotor_rad)", g.ro, "not above 0");
  if (g.rh1 <= 0.0f) return bad("RH1 (m.tip_rh1)", g.rh1, "not above 0");
  if (g.rh2 <= 0.0f) return bad("RH2 (m.tip_rh2)", g.rh2, "not above 0");
  if (g.rf1 <= 0.0f) return bad("RF1 (m.slot_rf1)", g.rf1, "not above 0");
  if (g.rf2 <= 0.0f) return bad("RF2 (m.slot_rf2)", g.rf2, "not above 0");
  if (g.ri1 < 0.0f) return bad("RI1 (m.inside_rad)", g.ri1, "below 0");
  if (g.ri2 < 0.0f) return bad("RI2 (m.inside_rad2)", g.ri2, "below 0");
  if (g.sw < 0.0f) return bad("SW (m.slot_width)", g.sw, "below 0");
  if (g.tw <= 0.0f) return bad("TW (m.tooth_width)", g.tw, "not above 0");
  if (g.sw > 2.0f * g.ro) return bad("SW (m.slot_width)", g.sw, "above 2 RO");
  if (g.tw > 2.0f * g.rh1) return bad("TW (m.tooth_width)", g.tw, "above 2 RH1");
  if (g.tw > 2.0f * g.rf2) return bad("TW (m.tooth_width)", g.tw, "above 2 RF2");
  if (g.rf2 >= g.rh1) return bad("RF2 (m.slot_rf2)", g.rf2, "not below RH1");
  if (g.rh1 > g.ro) return bad("RH1 (m.tip_rh1)", g.rh1, "above RO");
  if (tooth_top_angle(g, pitch) <= 0.0f)
    return bad("SW (m.slot_width)", g.sw, "wider than the pitch at RO");
  if (g.rh2 < g.ro) {
    if (g.sw > 2.0f * g.rh2) return bad("SW (m.slot_width)", g.sw, "above 2 RH2");
    if (head_angle(g, tooth_top_angle(g, pitch)) <= 0.0f)
      return bad("TW (m.tooth_width)", g.tw, "leaves no slot head below SW");
  }
  return {};
}

Rotor1Layout rotor_1_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                            int density) {
  const Rotor1Dims g = rotor_1_dims(par);
  const int total = ipar[0], generated = ipar[1];
  const float alpha0 = gpar[2] * kPi / 180.0f;
  Rotor1Layout out;
  out.density = density;
  out.pitch = kTwoPi / static_cast<float>(total);
  add_airgap_band(out, g, alpha0, total, generated);
  for (int s = 1; s <= generated; ++s)
    add_slot(out, g, s, alpha0 + static_cast<float>(s - 1) * out.pitch, alpha0);
  if (g.ag > 0.0f) add_band_radials(out, g, alpha0, total, generated);
  return out;
}

void nodechain_rotor_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  if (const std::string fault = rotor_1_check(par, ipar); !fault.empty()) {
    write_mess(fault);
    ierr = 1;
    return;
  }
  const int density = rotor_1_density(par[10]);
  const Rotor1Dims g = rotor_1_dims(par);
  set_window_sector(ipar[0], ipar[1], gpar[2] * kPi / 180.0f, g.ri1, g.ro);
  switch_coord_system(kCoordPolar);

  Rotor1Layout layout = rotor_1_layout(par, gpar, ipar, density);
  const bool with_nodes = control().ndchn_with_nodes != 0;
  for (Rotor1Chain& c : layout.chains) {
    if (c.needs_nodes && !with_nodes) continue;
    const int n = static_cast<int>(c.r.size());
    if (c.mirrored) {
      def_nc_points_mirror(n, c.r, c.phi, c.mirror_a, c.mirror_b);
      continue;
    }
    // Each contour has its own status: a snapped end (2, 3) is no failure, and a later
    // contour must not clear the failure of an earlier one.
    int status = 0;
    def_nc_points(n, c.r, c.phi, 2, status);
    if (status == 1) ierr = 1;
  }
}

}  // namespace quelm::model
