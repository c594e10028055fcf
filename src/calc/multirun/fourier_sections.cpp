#include "calc/multirun/fourier_sections.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

constexpr const char* kSectionTab = "\t";

// Puts `text` into `line` from column `column` (1-based).
void put_at(std::string& line, std::size_t column, std::string_view text) {
  const std::size_t at = column - 1;
  if (at >= line.size()) return;
  std::copy_n(text.begin(), std::min(text.size(), line.size() - at),
              line.begin() + static_cast<std::ptrdiff_t>(at));
}

float entry(std::span<const float> v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0f;
}

// The largest value, from 0; values that are not numbers are skipped.
float largest(std::span<const float> v, int n) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float x = entry(v, i);
    if (!std::isnan(x) && x > m) m = x;
  }
  return m;
}

// The order field by the printed order: I1,2X / I2,1X / I3 / I4.
const char* order_field(int order) {
  if (order <= 9) return "(I1, 2X, A1, ";
  if (order <= 99) return "(I2, 1X, A1, ";
  if (order <= 999) return "(I3,     A1, ";
  return "(I4,     A1, ";
}

}  // namespace

void file_multi_four_max2(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                          std::string_view title, float fac2, float arm_length,
                          std::string_view label, std::span<const float> cosc,
                          std::span<const float> sinc, int ostep) {
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", "Fourier Analysis: Values > 0.1 % Max-Value ");
  io::write_fmt(unit, "(A)", blank_pad(title, 80) + std::string(20, ' '));
  io::write_fmt(unit, "(A31, A1, I4)", "Total No. Harmonics evaluated: ", kSectionTab, n * ostep);
  std::string head(100, ' ');
  put_at(head, 1, "Harm.    ");
  put_at(head, 10, blank_pad(label, 21));
  put_at(head, 32, "%");
  std::string units(100, ' ');
  put_at(units, 1, "Order");
  if (fac2 > 0.0f) {
    put_at(head, 45, "Voltage Peak");
    put_at(head, 62, "%");
    put_at(head, 74, "cos %");
    put_at(head, 90, "sin %");
    if (arm_length < 1.01f) {
      put_at(units, 46, "[V/z]");
    } else {
      put_at(units, 48, "[V]");
    }
  } else {
    put_at(head, 43, "cos %");
    put_at(head, 59, "sin %");
  }
  io::write_fmt(unit, "(A)", head);
  io::write_fmt(unit, "(A)", units);
  n = std::min(n, static_cast<int>(amp1.size()));
  if (n < 1) return;
  for (int k = 0; k < n && static_cast<std::size_t>(k) < amp2.size(); ++k)
    amp2[static_cast<std::size_t>(k)] *= fac2;
  const float m1 = largest(amp1, n);
  const float m2 = largest(amp2, n);
  if (m1 < 1e-20f) return;
  const bool two = fac2 > 0.0f && m2 > 1e-16f;
  for (int i = 0; i < n; ++i) {
    const float a1 = entry(amp1, i);
    const float share = 100.0f * a1 / m1;
    if (!(share > 0.05f)) continue;
    const int o = ostep * i;
    const std::string field = order_field(o);
    if (two) {
      const float a2 = entry(amp2, i);
      if (i == 0) {
        io::write_fmt(unit, "(I1, 2X, A1, G13.2, A1, F8.3, A1, F13.4, A1, F8.3)", o, kSectionTab,
                      a1, kSectionTab, share, kSectionTab, a2, kSectionTab, 100.0f * a2 / m2);
      } else {
        io::write_fmt(unit, field + "G13.2, A1, F8.3, A1, F13.4, A1, F8.3, A1, F8.3, A1, F8.3)", o,
                      kSectionTab, a1, kSectionTab, share, kSectionTab, a2, kSectionTab,
                      100.0f * a2 / m2, kSectionTab, 100.0f * entry(cosc, i - 1) / m2,
                      kSectionTab, 100.0f * entry(sinc, i - 1) / m2);
      }
    } else if (i == 0) {
      io::write_fmt(unit, "(I1, 2X, A1, G13.4, A1, F8.3)", o, kSectionTab, a1, kSectionTab, share);
    } else {
      io::write_fmt(unit, field + "G13.4, A1, F8.3, A1, F8.3, A1, F8.3)", o, kSectionTab, a1,
                    kSectionTab, share, kSectionTab, 100.0f * entry(cosc, i - 1) / m1,
                    kSectionTab, 100.0f * entry(sinc, i - 1) / m1);
    }
  }
}

void file_multi_four(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                     std::string_view title, float speed, float arm_length,
                     std::string_view label) {
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", "Fourier Analysis: > 0.025 % Max_value");
  io::write_fmt(unit, "(A)", blank_pad(title.substr(0, std::min<std::size_t>(title.size(), 57)), 57) +
                                 std::string(23, ' '));
  std::string head(80, ' ');
  put_at(head, 1, "Harm. ");
  put_at(head, 7, blank_pad(label.substr(0, std::min<std::size_t>(label.size(), 16)), 16));
  put_at(head, 26, "%");
  if (speed > 0.0f) {
    put_at(head, 35, "Voltage Peak");
    put_at(head, 54, "%");
  }
  io::write_fmt(unit, "(A)", head);
  if (speed > 0.0f) {
    std::string units(80, ' ');
    put_at(units, 1, "Order");
    if (arm_length < 1.01f) put_at(units, 33, "[V/z]");
    else put_at(units, 35, "[V]");
    io::write_fmt(unit, "(A)", units);
  }
  io::write_fmt(unit, "(A)", "   ");
  if (n <= 0) return;
  // Order 99 takes an I3 field here.
  const auto field = [](int order) -> const char* {
    return order <= 9 ? "(I1, 2X, A1, " : order <= 98 ? "(I2, 1X, A1, " : "(I3,     A1, ";
  };
  const float m1 = largest(amp1, n);
  if (speed > 0.0f) {
    for (int k = 0; k < n && static_cast<std::size_t>(k) < amp2.size(); ++k)
      amp2[static_cast<std::size_t>(k)] *= speed / 60.0f;
    const float m2 = largest(amp2, n);
    if (m1 < 1e-10f || m2 < 1e-10f) return;
    const float threshold = 0.00025f * m2;
    for (int k = 0; k < n; ++k) {
      const float a1 = entry(amp1, k), a2 = entry(amp2, k);
      if (!(a2 > threshold)) continue;
      io::write_fmt(unit, std::string(field(k)) + "F13.4, A1, F8.3, A1, F13.4, A1, F8.3)", k,
                    kSectionTab, a1, kSectionTab, 100.0f * a1 / m1, kSectionTab, a2, kSectionTab,
                    100.0f * a2 / m2);
    }
    return;
  }
  if (m1 < 1e-10f) return;
  const float threshold = 0.00025f * m1;
  for (int k = 0; k < n; ++k) {
    const float a1 = entry(amp1, k);
    if (!(a1 > threshold)) continue;
    io::write_fmt(unit, std::string(field(k)) + "F13.4, A1, F8.3)", k, kSectionTab, a1, kSectionTab,
                  100.0f * a1 / m1);
  }
}

}  // namespace quelm::calc
