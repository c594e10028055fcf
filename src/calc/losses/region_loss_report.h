// What the loss evaluation of the post-processing menu writes to its result file for the
// regions it evaluates: the head with the loss and conductor data, then per region the losses,
// the iron losses per harmonic order and the currents and current densities.
#pragma once

#include <string>
#include <vector>

namespace quelm::calc {

struct RegionLossReport {
  float p_fe = 0.0f, p_cu = 0.0f, p_ma = 0.0f;  // scaled to the machine
  float eddy_factor = 1.0f;
  std::string label;  // "Winding", "Subregion", "Superelement", "Element" or "Range"
  // Hysteresis and eddy-current losses of harmonic orders 1, 2, ... (not scaled).
  std::vector<float> hysteresis, eddy;
  float frequency = 0.0f;  // loss frequency, Hz
  float sim_factor = 1.0f;
  struct Winding {
    int key = 0;
    float current = 0.0f;  // its stored current, A
    float value = 0.0f;    // its current density of the conductor routines, A/mm^2
  };
  std::vector<Winding> windings;
  float conductor_area = 0.0f;  // m^2
  float current_sum = 0.0f;     // A
  // Why the iron losses were not evaluated (the stored simulation holds no flux densities of the
  // run's positions); empty when they were.
  std::string iron_not_evaluated;
  // The same of the magnet losses (the stored simulation holds no magnet flux densities of the
  // run's positions).
  std::string magnet_not_evaluated;
};

// The texts of message rows 23 and 24 after a region.
struct RegionLossMessages {
  std::string row23, row24;
};

// The head, after the file is rewound: the loss data in use (`fe_loss_override`, set 1 of the
// loss and conductor data). `stored_positions` is `num_move_stored`.
void write_loss_eval_head(int unit, int stored_positions);
// One region's records; returns the message texts. Iron losses not evaluated are said after
// the iron-loss record and on row 24, magnet losses not evaluated after the magnet-loss record
// and on row 24 unless the iron losses take it.
RegionLossMessages write_loss_eval_region(int unit, const RegionLossReport& r);

}  // namespace quelm::calc
