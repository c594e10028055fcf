/*
 * Passes the skewed cogging harmonics from the shared calculation into the caller's fixed arrays
 * and, when a unit is given, lists them there.
 */
#include "calc/ident/rotor/rotid_skew.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "calc/ident/template/skew_factors.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace rotid_skew_detail {

void list_values(int unit, const char* title, std::span<const float> v, int count) {
  io::write_list(unit, title);
  std::string line;
  // A negative count gives no loop turn, so a blank value line still follows the title.
  const int last = std::min(count, static_cast<int>(v.size()));
  for (int k = 0; k < last; ++k)
    line += io::fmt_string("(E16.9,A)", v[static_cast<std::size_t>(k)], " ");
  io::write_fmt(unit, "(A)", line);
}

}  // namespace rotid_skew_detail

void calc_skew_vals_t(int n, std::span<const float> cn, std::span<const float> phin,
                      std::span<float> cn_skew, std::span<float> phin_skew, int unit) {
  // The shorter output array limits the harmonics asked for: n = 12 with room for 10 computes 10.
  const int room = static_cast<int>(std::min(cn_skew.size(), phin_skew.size()));
  std::vector<float> cns, phins;
  calc_skew_vals(std::min(n, room), cn, phin, cns, phins, 0);
  std::copy(cns.begin(), cns.end(), cn_skew.begin());
  std::copy(phins.begin(), phins.end(), phin_skew.begin());
  // The caller's arrays are already filled here; without a unit only the listing is dropped.
  if (unit <= 0) return;
  rotid_skew_detail::list_values(unit, "CN_SKEW:", cn_skew, n + 1);
  rotid_skew_detail::list_values(unit, "PHIN_SKEW:", phin_skew, n + 1);
}

}  // namespace quelm::calc
