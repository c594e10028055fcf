/*
 * Reduces one element's plane stress state to a single scalar chosen by code, and lays out such a
 * value as a fixed-column display line. The two functions share only the quantity codes; neither
 * converts units, so the caller scales to N/mm2 in between.
 */
#include "calc/mech/stress_hypotheses.h"

#include <cmath>
#include <cstdio>

namespace quelm::calc {

bool stress_quantity(int code, double sx, double sy, double txy, double phi, double& value) {
  const double c = std::cos(phi), s = std::sin(phi);
  const double c2 = std::cos(2.0 * phi), s2 = std::sin(2.0 * phi);
  // Difference of the two principal stresses: sx = 50, sy = -30, txy = 30 gives 100, hence Tresca
  // 100 and Rankine 0.5 * (20 + 100) = 60.
  const double radius = std::sqrt((sx - sy) * (sx - sy) + 4.0 * txy * txy);
  switch (code) {
    case kStressSigmaX: value = std::fabs(sx); return true;
    case kStressSigmaY: value = std::fabs(sy); return true;
    case kStressTauXY: value = std::fabs(txy); return true;
    case kStressSigmaR: value = std::fabs(sx * c * c + sy * s * s + txy * s2); return true;
    case kStressSigmaPhi: value = std::fabs(sx * s * s + sy * c * c - txy * s2); return true;
    case kStressTauRPhi: value = std::fabs(txy * c2 + 0.5 * sy * s2 - 0.5 * sx * s2); return true;
    case kStressVonMises:
      // Rounding could push the sum just below zero, where the root would be NaN.
      value = std::sqrt(std::fmax(0.0, sx * sx + sy * sy - sx * sy + 3.0 * txy * txy));
      return true;
    case kStressTresca: value = radius; return true;
    case kStressRankine: value = 0.5 * (sx + sy + radius); return true;
    default: return false;
  }
}

std::string stress_value_text(int code, double value_n_mm2) {
  static const char* const kLabels[] = {
      "Normalspannung in x Richtung:",        "Normalspannung in y Richtung:",
      "Schubspannung in x-y-Ebene:",          "Normalspannung in radialer Richtung:",
      "Normalspannung in tangentialer Richtung:", "Schubspannung in r-phi-Ebene:",
      "Von Mises Stress (Gestaltaenderung):", "Tresca Stress (Schubspannung):",
      "Rankin Stress (Hauptnormalspannung):"};
  std::string text(60, ' ');
  if (stress_code_valid(code)) {
    // The label order must follow the code order; an invalid code leaves the label blank.
    const std::string label = kLabels[code - kStressSigmaX];
    text.replace(0, label.size(), label);
  }
  char value[16];
  std::snprintf(value, sizeof value, "%10.3f", value_n_mm2);
  std::string field(value);
  // 1234567 needs 11 characters, so it prints as ten asterisks.
  if (field.size() > 10) field.assign(10, '*');
  text.replace(39, 10, field);
  text.replace(52, 5, "N/mm2");
  return text;
}

}  // namespace quelm::calc
