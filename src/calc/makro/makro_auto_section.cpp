// The section search and the slot, pole and phase checks of MAKRO_AUTO.
#include "calc/makro/makro_auto_section.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numbers.h"
#include "model/draw/winding_drawing.h"

namespace quelm::calc {

namespace makro_section_file {
namespace {

std::string value_text(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

// A count of the file that the search cannot work with: refused, naming line and value.
bool refuse(int line, float v, const char* what) {
  model::message_ok_unless_script(" Line " + std::to_string(line) + ": " + what + " = " + value_text(v) +
                    " is not allowed! ");
  return false;
}

int nint(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace
}  // namespace makro_section_file

bool is_whole(float v) { return std::fabs(v - std::round(v)) == 0.0f; }

bool makro_auto_section(const MakroAutoInput& in, MakroSection& s) {
  using namespace makro_section_file;
  s = MakroSection{};
  const float p = in[73], m = in[75], n1 = in[18], n2 = in[19];
  const float ks = in[34], kr = in[43], shaft = in[52], n3 = in[53];
  const int rotor_type = nint(in[28]);
  const float gw_stator = in[92], gw_rotor = in[122];
  float weite = in[72];
  const float centerl = in[76];

  // What the search and the checks cannot work with.
  if (p < 1.0f || !is_whole(p)) return refuse(73, p, "pole pairs p");
  if (m < 1.0f || !is_whole(m)) return refuse(75, m, "phases m");
  if (gw_stator != 1.0f && (n1 < 1.0f || !is_whole(n1))) return refuse(18, n1, "stator slots N1");
  if (gw_rotor != 1.0f && rotor_type != 1 && (n2 < 1.0f || !is_whole(n2)))
    return refuse(19, n2, "rotor slots N2");
  if (ks < 0.0f || !is_whole(ks)) return refuse(34, ks, "stator cooling holes K1");
  if (kr < 0.0f || !is_whole(kr)) return refuse(43, kr, "rotor cooling holes K1");
  if (shaft == 1.0f && (n3 < 0.0f || !is_whole(n3))) return refuse(53, n3, "shaft webs N3");

  const float two_p = p + p;
  s.two_p = two_p;
  s.qs = gw_stator == 1.0f ? two_p : n1;
  s.qr = gw_rotor == 1.0f ? two_p : n2;
  float nw = shaft == 1.0f ? n3 : 0.0f;
  if (nw == 0.0f) nw = rotor_type == 1 ? s.qs : s.qr;

  // 1. The hole counts of the divisor test.
  float h1 = kr;
  if (kr == 0.0f && ks != 0.0f) h1 = ks;
  const float h2 = ks == 0.0f ? h1 : ks;
  const bool holes = h1 > 0.0f && h2 > 0.0f;

  // 2. Poles in the model.
  const int n = nint(two_p);
  float pm = 0.0f;
  if (rotor_type == 0) {
    for (int d = 1; d <= n; ++d) {
      const float fd = static_cast<float>(d);
      bool ok = is_whole(two_p / fd) && is_whole(s.qs / fd) && is_whole(s.qr / fd) &&
                is_whole(nw / fd);
      if (holes) ok = ok && is_whole(h1 / fd) && is_whole(h2 / fd);
      if (ok) pm = two_p / fd;
    }
  } else {
    const float q = rotor_type == 1 ? s.qs : s.qr;
    bool ok = is_whole(two_p) && is_whole(q) && is_whole(nw);
    if (holes) ok = ok && is_whole(h1) && is_whole(h2);
    if (ok) pm = two_p;
  }
  if (pm <= 0.0f) return refuse(73, p, "no periodic section for pole pairs p");

  // 3. Layers and the checks of the winding.
  int ac = 1;
  int layers = 1;
  if (gw_stator != 1.0f && gw_rotor != 1.0f) {
    if (s.qs / two_p == weite) {
      weite = 0.0f;
      layers = 1;
    } else {
      layers = weite != 0.0f ? 2 : 1;
    }
    const int q = nint(s.qs);
    const int g = calc_gcd(q, n);
    const int test_layers = g == n ? layers : 2;
    if (q % n == 0)
      model::message_ok_unless_script(" Number of slots Q and poles 2*p are not prime to each other -> cogging torque!");
    const int mi = nint(m);
    if (mi > 200) {
      char text[64];
      std::snprintf(text, sizeof text, "%-23s%4d%-20s", " Number of Phases m <= ", 200,
                    " allowed! Try again:");
      model::message_ok_unless_script(text);
    }
    const int b = test_layers == 1 ? 2 * mi : mi;
    const int h = test_layers == 1 ? 2 : 1;
    const int g2 = calc_gcd(q / h, static_cast<int>(p));
    if (q % b != 0) {
      model::message_ok_unless_script(" Number of slots and phases are not consistent!");
      return false;
    }
    const int m_prime = mi % 2 == 1 ? mi : 2 * mi;
    if (g2 == 0 || q % (m_prime * g2) != 0) {
      model::message_ok_unless_script(" Number of slots and even Phases are not consistent!");
      return false;
    }
    ac = n / g;
  }
  // 4. Fundamental-wave parts.
  if (gw_stator == 1.0f || gw_rotor == 1.0f) ac = 1;

  // 5. Fit the section to the winding.
  int pmi = nint(pm);
  const int repeats = rotor_type == 0 ? n : 1;
  for (int k = 0; k < repeats; ++k) {
    if (ac % pmi != 0 && pmi % ac != 0)
      ++pmi;
    else
      pmi = std::max(pmi, ac);
  }
  s.pm = pmi;
  s.ac = ac;
  s.layers = layers;
  s.weite = weite;
  const float fpm = static_cast<float>(pmi);

  // 6. Counts in the model.
  s.sm = fpm * s.qs / two_p;
  s.rm = fpm * s.qr / two_p;
  s.ksm = static_cast<int>(fpm * ks / two_p);
  s.krm = static_cast<int>(fpm * kr / two_p);
  // 7. Parity of the holes.
  s.rotor_holes_even = is_whole(kr * fpm / two_p / 2.0f);
  s.stator_holes_even = is_whole(ks * fpm / two_p / 2.0f);
  // 8. Border.
  if (weite == 0.0f) {
    s.border_in_tooth = true;
  } else {
    const bool a = is_whole(n1 / (m * two_p) / 2.0f);
    const bool b = is_whole(weite / 2.0f);
    s.border_in_tooth = a == b;
  }
  // 9. Hole flags.
  if (!(kr > 0.0f)) {
    s.stator_hole_flag = s.rotor_hole_flag = 1;
  } else if (s.border_in_tooth) {
    s.rotor_hole_flag = s.rotor_holes_even ? 1 : 0;
    s.stator_hole_flag = s.stator_holes_even ? 1 : 0;
  } else {
    s.rotor_hole_flag = s.rotor_holes_even ? 0 : 1;
    s.stator_hole_flag = s.stator_holes_even ? 0 : 1;
  }
  // 10. Periodicity of the section borders.
  s.kind = s.qs != s.sm ? (is_whole(fpm / 2.0f) ? 4 : 3) : 0;

  // What the templates are handed.
  s.stator_count = rotor_type == 2 ? n : nint(n1);
  s.stator_generate = rotor_type == 2 ? pmi : nint(s.sm);
  s.rotor_count = rotor_type == 0 ? nint(s.qr) : n;
  s.rotor_generate = rotor_type == 1 ? pmi : nint(s.rm);
  s.stator_layer_code = weite == 0.0f ? 1 : (centerl > 1.0f ? 3 : 2);
  s.rotor_layer_code = weite == 0.0f ? 0 : (centerl == 1.0f ? 1 : (centerl > 1.0f ? 2 : 0));
  // A fundamental-wave part has 2p "slots" on the circumference (Qs, Qr): it is handed that
  // count with its Sm = Pm (Rm = Pm) pieces, so that it spans the poles of the other part's
  // section. With N1 (N2) it would build Pm/N1 (Pm/N2) of the circumference under a partner of
  // Pm/2p; the slotted rotor's count above is Qr for that reason (N2 need not even be given).
  if (gw_stator == 1.0f) s.stator_count = n;
  return true;
}

}  // namespace quelm::calc
