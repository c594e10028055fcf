// The operating-point file (extension NTBI) of the fast loss calculation: speed, torque and
// current of up to 100 operating points.
#pragma once

#include <string>
#include <vector>

namespace quelm::calc {

inline constexpr int kMaxOperatingPoints = 100;

struct OperatingPoints {
  int count = 0;
  std::vector<float> speeds, torques, currents;  // 1/min, N m, A; the lines read
  std::vector<float> betas;                      // current angle, degrees (0 when not given)
  float extra1 = 0.0f, extra2 = 0.0f;            // fourth and fifth value of the last line
};

// `open_ntbi_file`: lines up to the one beginning with "Speed" are skipped; the fourth value of
// the next line is the number of points (at most 100; 0 or less: none); then a line per point
// with speed, torque, current and optionally two more values. A `file_name` shorter than 6
// characters opens the file selection. Returns 0, or 1 with the message on the message line: a
// count or a value of a point (its first five) that is no number or not finite is refused with
// its line, "Error in File-data, "abc" is not a number (line 5 of motor.NTBI)".
[[nodiscard]] int open_ntbi_file(std::string& file_name, OperatingPoints& points);

}  // namespace quelm::calc
