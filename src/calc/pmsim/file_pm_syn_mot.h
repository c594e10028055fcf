// The section of the PM motor characteristics over speed in the result file: the parameters of
// the run, the speed range, the Ld-Lq identification grid scaled to the winding and four tables
// over speed (currents, torque or force and power; current angle, power factor and voltages;
// voltage components and current; inductances and magnet flux). A rotating machine's tables
// are resampled at fixed speed steps, a linear machine's list every point.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::calc {

// The speed step of the resampled tables from the last point's speed: 200 from 2000 1/min,
// 100 from 1000, 50 from 500, 25 from 250, 10 from 100, 5 from 50, else 2.5.
float pm_char_file_speed_step(float last_speed);

// The per-point columns (n points, point 1 first). Currents, torque and voltages below 0.001
// in magnitude are set to 0 in place.
struct PmCharFileColumns {
  std::span<const float> psi;          // magnet flux [Vs/mm]
  std::span<float> id, iq;             // A
  std::span<const float> speed;        // 1/min or m/s
  std::span<float> torque;             // N m or N
  std::span<const float> ld, lq;       // H/mm
  std::span<const float> angle;        // degrees
  std::span<float> ud, uq;             // V
};

// `file_pm_syn_mot`: the section on `unit` (the result file; the title lines only when it is
// not 0). `par` the 16 parameter values in label order, `range` minimum speed, maximum speed,
// number of steps; `label_set` 1 the whole-machine labels (15 parameter lines). Returns the
// electrical angular frequency of the last point.
float file_pm_syn_mot(int unit, const std::array<float, 16>& par,
                      const std::array<float, 3>& range, const PmCharFileColumns& cols,
                      int linear, std::string_view title, int label_set, float torque_factor,
                      float pole_pairs, float l_ex, float phases, int n);

}  // namespace quelm::calc
