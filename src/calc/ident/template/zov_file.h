// The simulation file of the template identification (the model name with the extension "ZOV"
// in the current directory): the results of one run that the load calculation reads back.
// Unformatted sequential records, each framed by its 32-bit little-endian byte count;
// integers 32-bit, reals 4-byte, little-endian:
//
//   nb, beta first, beta last, ncur, current factor, 2p (real), cogging order, nf, nr, A0, nw
//   nb records:   one current angle (degrees)
//   per current:  its amplitude (A), then nb records of Ld Lq Lhd Lhq M Mh Ie Ieq
//   nr records:   cogging torque, rotor position
//   nf records:   CN (500 values), PHIN (500 values): the whole series in each
//   nw records:   one winding key
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

// Length of the Fourier arrays of the cogging series.
inline constexpr int kZovSeriesLength = 500;
// Most cogging positions the file may hold.
inline constexpr int kZovMaxPositions = 800;

inline constexpr std::string_view kZovMissingText = "No simulation file - Use DE-Vive - fast first";

inline constexpr int kZovRead = 0;
inline constexpr int kZovFailed = 1;

struct ZovData {
  bool operator==(const ZovData&) const = default;
  float current_factor = 1.0f;
  float poles = 0.0f;  // 2p
  int cog_order = 0;
  int n_fourier = 0;  // records of the Fourier series
  float a0 = 0.0f;    // mean cogging torque
  // The first and last current angle, the angle list, the amplitudes and the eight quantities
  // of each point (Bp, Lsd1, Lsq1 and the leakage table are not in the file: 0 on reading).
  LoadTables tables;
  std::vector<float> cog_torque, cog_position;  // one per cogging position
  std::vector<float> cn, phin;                  // kZovSeriesLength each (shorter: zeros)
  std::vector<std::int32_t> wdg_keys;
};

// Writes the file `name` anew (an existing one is replaced). kZovFailed when it cannot be
// created or written (the reason is on the message line), when a count exceeds what the
// readers take, or when the tables and vectors do not hold their counts.
[[nodiscard]] int write_zov_data(const std::string& name, const ZovData& data);

// The message of a damaged simulation file: "Error in simulation file" with the file, the record and what
// is wrong with it ("Error in simulation file pm.ZOV, record 3 (current angle 2): nan is no
// finite number - Use DE-Vive - fast again"); `why` is what the record holds, a closing
// parenthesis and the reason.
std::string zov_damaged_text(const std::string& name, int record, const std::string& why);

// `read_zov_data`: the file `name` into `data`, and its beta range and steps into
// `multi_ctrl`. A missing file gives kZovMissingText, a damaged or short one (a record shorter
// than its values, a count out of range, a real that is not a finite number, a winding key
// outside the winding table) its `zov_damaged_text` on the message line, both kZovFailed; the
// values read before the failure stay. A file without current angles or without currents is
// whole: it is read (its tables empty), and its caller finds no results in it.
[[nodiscard]] int read_zov_data(const std::string& name, ZovData& data);

}  // namespace quelm::calc
