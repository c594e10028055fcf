/*
 * Stores the air-gap response of an axis as amplitude and phase records and turns it back into
 * rotor impedances. The records carry no frequency or position, so calc_fdf relies on their order:
 * n samples for each frequency, in the sequence of its frequency list. The first frequency serves
 * as reference for the rest, and the main inductances in `rotid()` must be set beforehand.
 */
#include "calc/ident/rotor/rotor_response.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::calc {

namespace rotor_response_detail {

// Where 1 - X is as good as 0: the rotor does not react at that frequency.
constexpr double kNoReaction = 1e-6;

}  // namespace rotor_response_detail

using namespace rotor_response_detail;

std::string rotid_response_file(int axis) {
  return io::file_name_curdir(axis == kRotidAxisQ ? "RIQ" : "RID");
}

// Samples beyond the shorter span are not written; the first failed record ends the call with
// false.
bool write_response_samples(int unit, std::span<const float> amplitude,
                            std::span<const float> phase) {
  io::UnitTable& units = *state().io.units;
  io::RecordWriter w;
  for (std::size_t k = 0; k < amplitude.size() && k < phase.size(); ++k) {
    w.clear();
    w.r4(amplitude[k]).r4(phase[k]);
    if (units.write_record(unit, w.bytes()) != io::kIostatOk) return false;
  }
  return true;
}

// On success both vectors are replaced by the kept pairs, at most one fewer than given: 21
// frequencies leave up to 20. On a missing file or a short read the full count comes back with
// `frequencies` unchanged and `z` all zero, so the return value alone does not show failure.
int calc_fdf(int axis, std::vector<double>& frequencies, int n, int order_index,
             std::vector<std::complex<double>>& z) {
  const int count = static_cast<int>(frequencies.size());
  z.assign(frequencies.size(), {});
  const MachineParam& mp = *state().base.machine;
  const RotidState& r = rotid();
  // The inductances are read at the first current angle and first current of this order.
  const std::size_t at = RotidState::at(1, 1, order_index);
  // A main inductance is positive; the sign that the inductance definitions of the Ld/Lq step
  // may leave on it belongs to the axis convention, not to the rotor, and would turn every
  // branch resistance negative.
  const double lh = std::abs(static_cast<double>(axis == kRotidAxisQ ? r.Lhq[at] : r.Lhd[at])) *
                    mp.arm_length;
  // Samples per modelled pole: n = 360 over 2 poles gives 180, so the main field (nu_p = 1)
  // advances by pi over 180 samples.
  const int g = mp.npols_gen > 0 ? n / mp.npols_gen : 0;
  const std::string name = rotid_response_file(axis);
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) {
    write_mess("No simulation file - ERROR");
    return count;
  }
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) return count;
  io::UnitTable& units = *state().io.units;
  const double nu_p = mp.num_pol_pair > 0
                          ? static_cast<double>(r.nu_order[static_cast<std::size_t>(order_index - 1)]) /
                                mp.num_pol_pair
                          : 0.0;
  std::vector<double> kept_f;
  std::vector<std::complex<double>> kept_z;
  std::complex<double> s1{};
  std::vector<std::byte> record;
  for (int k = 0; k < count; ++k) {
    std::complex<double> s{};
    for (int m = 1; m <= n; ++m) {
      if (units.read_record(unit, record) != io::kIostatOk) {
        io::file_close_keep(unit);
        return count;
      }
      io::RecordReader rr(record);
      const double a = rr.r4(), phi = rr.r4();
      const double arg = g > 0 ? nu_p * m * std::numbers::pi / g : 0.0;
      const double w = axis == kRotidAxisQ ? std::sin(arg) : std::cos(arg);
      s += w * std::polar(a, phi);
    }
    // The reference is taken only after its n records are read, which leaves the file at the
    // second frequency.
    if (k == 0) {
      s1 = s;
      continue;
    }
    const double fk = frequencies[static_cast<std::size_t>(k)];
    if (s1 == std::complex<double>{} || fk == 0.0) continue;
    // Dividing by the frequency ratio makes x = 1 for a response growing in proportion to
    // frequency. With 0.1 Hz as reference, s = 50 s1 at 10 Hz gives x = 0.5, and the impedance
    // below becomes j omega lh.
    const std::complex<double> x = (frequencies[0] / fk) * s / s1;
    // The negated comparison also drops a NaN; x close to 1 would make the divisor 1 - x vanish.
    if (!(std::abs(x) <= 1.0) || std::abs(1.0 - x) < kNoReaction) continue;
    const double omega = 2.0 * std::numbers::pi * fk;
    kept_f.push_back(fk);
    kept_z.push_back(std::complex<double>(0.0, omega * lh) * x / (1.0 - x));
  }
  io::file_close_keep(unit);
  frequencies = kept_f;
  z = kept_z;
  return static_cast<int>(kept_f.size());
}

}  // namespace quelm::calc
