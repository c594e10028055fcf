// Quantities of a calculation that the blocks of the result files report (the machine data and
// machine parameter blocks) and that no other record holds: the winding connection and the
// angles of the run, its movement range, the demagnetisation limit, the text and current files
// used, the set-up flag, the speed and electrical angular frequency of the run and the region
// totals of the loss evaluation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

// `wdg_connection` codes.
inline constexpr int kConnectionOpen = 0;
inline constexpr int kConnectionStar = 1;
inline constexpr int kConnectionDelta = 2;

// `loss_region_totals`: pairs of (stator, rotor) values; the stator is the area outside the air
// gap, the rotor the area inside it.
struct LossRegionTotals {
  bool operator==(const LossRegionTotals&) const = default;
  // kg for the whole length (kg per mm when the model has no length).
  std::array<float, 2> iron_weight{}, conductor_weight{}, magnet_weight{};
  std::array<float, 2> iron_area{}, slot_area{}, magnet_area{};  // m^2
  std::array<float, 2> inertia{};                                  // GD^2 / 4, kg m^2
};

struct RunReport {
  bool operator==(const RunReport&) const = default;
  std::int32_t wdg_connection = kConnectionOpen;  // `wdg_connection`
  float angle_i_vp = 0.0f;    // angle of the current I against Vp, degrees
  float phase_angle = 0.0f;   // degrees
  // The start of the movement and the largest number of nonlinear passes are the run's own
  // (`multi_ctrl`).
  float move_end = 0.0f;      // end of the movement, degrees or mm
  // Above 0 a demagnetisation limit in percent of Hc; 0 or below a field limit in kA/m.
  float demag_limit = 0.0f;
  std::vector<std::string> txt_files;  // `txt_files`: the text files used in the calculation
  // `curr_shape_code`: the current shape of the run, the shape code the current-waveform reader
  // stores (0 "con" .. 10 "inf", 15 "hsp"); 100 and above: no current file.
  std::int32_t curr_shape_code = 100;
  // `calc_flag`: 1 once a field calculation has been set up in this model.
  std::int32_t calc_flag = 0;
  float run_speed = 0.0f;    // `run_speed`, the speed of the run
  float el_ang_freq = 0.0f;  // `el_ang_freq`, electrical angular frequency, rad/s
  // `single_part_flag`: non-zero reports the model as one part in the machine parameter block.
  std::int32_t single_part_flag = 0;
  LossRegionTotals loss_region_totals;
};

RunReport& run_report();

// `curr_shape_code` of a run whose windings follow no current file.
inline constexpr int kNoCurrentFile = 100;

// A field calculation set up in the model by a calculation driver or the field menu: from now
// on the machine data block of the result files is written (`calc_flag`), with the angle of the
// run's current against Vp (degrees), the end of its movement (degrees or mm) and the current
// shape of its windings (`kNoCurrentFile` for a run without a current file).
void report_calculation(float angle_i_vp, float move_end, int shape_code);
// The same for the run as `multi_ctrl` and `multi_wdg_tab` hold it: the current-shape phase,
// the end of the move range and the shape of the windings.
void report_calculation();

}  // namespace quelm::calc
