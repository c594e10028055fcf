/*
 * Checks the rotor slot data in the shared record and derives from it what the later rotor steps
 * rely on: which parts exist, where the first conductors lie and how many conductors share one
 * sub-band. `sm_check_rotor_slots` must run first, because `sm_conductor_divisor` reads the
 * present parts and the largest count it stores. Most checks don't stop at an error, so a later
 * finding replaces the status and message of an earlier one.
 */
#include "model/turbo/sm_rotor_slot_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text_helpers.h"

namespace quelm::model {

namespace sm_rotor_slot_check {
namespace {

constexpr float kZero = 1e-7f;
constexpr int kTrialPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29,
                                31, 37, 41, 43, 47, 53, 59, 61, 67, 71};
constexpr int kReducingPrimes[] = {53, 47, 43, 41, 37, 31, 29, 23, 19, 17, 13, 11, 7, 5, 3, 2};
constexpr int kMaxDivisorValues = 10;

bool zero(float v) { return std::fabs(v) < kZero; }

// Parts are numbered from 0 for the user, the damper being 0, so j = 3 is reported as part 2.
std::string part_message(int j, std::string_view text) {
  std::string m = "Rotor slot part no: " + std::to_string(j - 1) + " :" + std::string(text);
  return blank_pad(first_chars(m, 60), 60);
}

// The prime factors of v (trial division by the 20 primes; a cofactor of 3 or more counts as
// one factor).
std::vector<int> factors(int v) {
  // 90 gives 2, 3, 3, 5; 146 gives 2 and the cofactor 73. The size limit also ends the loop for 0,
  // which every prime divides.
  std::vector<int> f;
  for (int p : kTrialPrimes) {
    while (v % p == 0 && f.size() < 20) {
      f.push_back(p);
      v /= p;
    }
  }
  if (v >= 3) f.push_back(v);
  return f;
}

}  // namespace
}  // namespace sm_rotor_slot_check

bool sm_is_multiple(int a, int b) {
  if (b == 0) return false;
  return static_cast<float>(a) / static_cast<float>(b) - static_cast<float>(a / b) <= 1e-7f;
}

// Keeps the prime factors common to all values, with their multiplicity: 24 (2, 2, 2, 3) and 36
// (2, 2, 3, 3) leave 2, 2, 3, so 12.
int sm_gcd_list(std::span<const int> values) {
  using namespace sm_rotor_slot_check;
  if (values.empty()) return 1;
  std::vector<int> common;
  bool first = true;
  for (int v : values) {
    if (v < 2) return 1;
    std::vector<int> f = factors(v);
    if (first) {
      common = f;
      first = false;
      continue;
    }
    std::vector<int> kept;
    for (int p : common) {
      auto at = std::find(f.begin(), f.end(), p);
      if (at != f.end()) {
        kept.push_back(p);
        // Each factor may be matched once only, or 4 and 2 would share two twos.
        f.erase(at);
      }
    }
    common = kept;
  }
  int product = 1;
  for (int p : common) product *= p;
  return product;
}

void sm_check_rotor_slots(int kind, int& status, int& slot_kind, std::string& message) {
  using namespace sm_rotor_slot_check;
  SmModelCommon& r = sm();
  message = std::string(60, ' ');
  status = 0;
  slot_kind = 0;
  // Cleared before any check, so that an early return leaves nothing from a previous call.
  for (auto& k : r.rotor_part_present) k.fill(0);
  r.rotor_last_part.fill(0);
  int max_c = 0;
  for (const auto& k : r.rotor_slot_conductors)
    for (int c : k) max_c = std::max(max_c, c);
  r.max_slot_conductors = max_c;
  r.first_conductor_kind = r.first_conductor_part = 1;

  if (r.PPZ < 1 || r.PPZ > 1000) {
    status = 1;
    message = blank_pad("number of pol pairs too SMALL_T or too large", 60);
    slot_kind = 1;
  }
  int n = 0;
  if (!r.rotor_slot_entered[0]) {
    status = 2;
    message = blank_pad("no input of slot !", 60);
    n = kind < 0 ? -kind : 0;
  } else {
    if (kind >= 1 && status == 0) {
      // n counts the entered kinds and is not the highest one. With kinds 1 and 3 entered n is 2:
      // if kind 2 is marked last, kind 3 gives status 5; if kind 3 is marked, status 3 is set and
      // then replaced by 4, as kind 2 carries no mark.
      n = 1;
      for (int k = 2; k <= 5; ++k)
        if (r.rotor_slot_entered[static_cast<std::size_t>(k - 1)]) ++n;
      for (int k = 1; k <= 5; ++k) {
        if (k != n && r.rotor_slot_last[static_cast<std::size_t>(k - 1)]) {
          status = 3;
          message = blank_pad("Input: last kind of slot before mirror NO is wrong !", 60);
          slot_kind = k;
        }
      }
      if (r.rotor_slot_last[static_cast<std::size_t>(n - 1)] && status == 0) {
        for (int m = n + 1; m <= 5; ++m) {
          if (r.rotor_slot_entered[static_cast<std::size_t>(m - 1)]) {
            status = 5;
            message = blank_pad("Input kind of slots in sequence", 60);
            slot_kind = m;
          }
        }
      } else if (!r.rotor_slot_last[static_cast<std::size_t>(n - 1)]) {
        status = 4;
        message = blank_pad("Input: last kind of slot before mirror YES is wrong !", 60);
        // 6 stands for no particular kind, one past the five.
        slot_kind = 6;
      }
    } else {
      n = kind < 0 ? -kind : 0;
    }
  }
  n = std::min(n, kSmSlotKinds);
  // Angles of every kind.
  for (int k = 1; k <= 5; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (r.rotor_slot_count_same[i] < 0 || r.rotor_slot_step_same[i] < 0.0f) {
      status = 6;
      message = blank_pad("angle should be positive !", 60);
      slot_kind = k;
    }
  }
  // With kinds left to look at, the parts are still examined after an error, so their presence is
  // filled in.
  if (status != 0 && n == 0) return;
  if (status == 0) {
    // Half a pole pitch in slot pitches, plus half a slot: 48 slots and one pole pair give 12.5.
    // The last slot may lie at 12.5 pitches but not at 13.
    const double limit = r.PPZ != 0 ? r.RNZID / (4.0 * r.PPZ) + 0.5 : 0.0;
    if (n > 0) {
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (!r.rotor_slot_entered[i]) continue;
        sum += r.rotor_slot_step_prev[i] +
               (r.rotor_slot_count_same[i] - 1) * static_cast<double>(r.rotor_slot_step_same[i]);
      }
      if (sum - limit > 0.1) {
        status = 7;
        message = blank_pad("Total number of slots define an angle which is too large !", 60);
        slot_kind = n;
      }
    } else {
      if (limit < -0.1) {
        status = 7;
        message = blank_pad("Total number of slots define an angle which is too large !", 60);
      }
      return;
    }
  }
  // Parts of every entered kind up to n.
  for (int k = 1; k <= n; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (!r.rotor_slot_entered[i]) continue;
    for (int j = 1; j <= kSmSlotParts; ++j) {
      const auto p = static_cast<std::size_t>(j - 1);
      // Both flags mean "is zero". A part needs width and height; with neither it is empty and may
      // hold no conductors.
      const bool w0 = zero(r.rotor_slot_width[i][p]), h0 = zero(r.rotor_slot_height[i][p]);
      if (!w0 && !h0) {
        r.rotor_part_present[i][p] = 1;
        r.rotor_last_part[i] = j;
      } else if (w0 && h0) {
        if (r.rotor_slot_conductors[i][p] != 0) {
          status = 8;
          message = part_message(j, "Empty step: Number of conductors = 0!");
        }
      } else {
        status = 9;
        message = part_message(j, "width and height: all zero or all non-zero !");
      }
    }
    // Starts at 3 because the damper, part 1, may be absent: presence 0, 1, 1 passes, while 1, 0,
    // 1 is a gap at j = 3.
    for (int j = 3; j <= r.rotor_last_part[i]; ++j) {
      if (status != 0) break;
      if (r.rotor_part_present[i][static_cast<std::size_t>(j - 2)] == 0 &&
          r.rotor_part_present[i][static_cast<std::size_t>(j - 1)] == 1) {
        status = 10;
        message = part_message(j, "input steps in sequence !");
      }
    }
    if (slot_kind == 0 && status != 0) slot_kind = k;
  }
  // The first conducting part is sought only in data without errors; if no part has conductors,
  // kind and part both stay 1.
  if (status != 0) return;
  for (int k = 1; k <= n; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    for (int j = 1; j <= r.rotor_last_part[i]; ++j) {
      if (r.rotor_slot_conductors[i][static_cast<std::size_t>(j - 1)] > 0) {
        r.first_conductor_kind = k;
        r.first_conductor_part = j;
        return;
      }
    }
  }
}

void sm_conductor_divisor() {
  SmModelCommon& r = sm();
  if (r.max_slot_conductors < 15) {
    r.GGT = 1;
    return;
  }
  std::vector<int> list;
  for (int k = 0; k < kSmSlotKinds && list.size() < 10; ++k) {
    if (!r.rotor_slot_entered[static_cast<std::size_t>(k)]) continue;
    for (int j = 0; j < kSmSlotParts && list.size() < 10; ++j) {
      const int c = r.rotor_slot_conductors[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
      // Counts of 1 are left out, since a single one would force the divisor to 1.
      if (r.rotor_part_present[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] == 1 && c > 1)
        list.push_back(c);
    }
  }
  int ggt = sm_gcd_list(list);
  if (ggt <= 0) ggt = 1;
  // Strips each prime at most once, largest first, while the divisor exceeds 5. Counts 48 and 72
  // give 24, which falls to 8 and then 4, hence 12 and 18 sub-bands. Only factors are removed, so
  // the result still divides every listed count.
  for (int p : sm_rotor_slot_check::kReducingPrimes)
    if (ggt > 5 && ggt % p == 0) ggt /= p;
  r.GGT = ggt;
}

}  // namespace quelm::model
