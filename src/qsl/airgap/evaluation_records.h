// The records of the stepwise evaluations of the solved field over a sequence of positions: the
// force along the air path (`calcfr_init` ... `calcfr_close`) and the observation of the
// magnets' demagnetisation (`demag_init` ... `demag_close`). Kept in `qsl_state()`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quelm::qsl {

// The settings of the force along the air path, kept from `calcfr_init` to the later steps
// (lengths in metres, angles in degrees), and the open result file (none at the start).
struct CalcfrParam {
  float x = 0.0f, y = 0.0f;  // start point of the path search
  int fcalmethod = 0;        // 1 element B, 2 B at the segment's nodes, 3 virtual work
  float radius = 0.0f;       // circle of the angular intervals
  float angle_step = 0.0f, start_angle = 0.0f, end_angle = 0.0f;
  int component_mode = 0;    // arrows: 0 none, 1 full, 2 radial, 3 tangential part
  float arrow_scale = 0.0f;  // N/m² drawn as one arrow length
  float arrow_length = 0.0f;
  float reserved = 0.0f;
  io::CheckedFile file;
};

// The demagnetisation observation: the limit field strength (kA/m; on at -1e-4 or below), the
// demagnetised elements over all positions so far, the model base name and the warn-once state.
// The observation file is the slot `QslState::demag_obs_file`.
struct DemagObservation {
  float hdm = 0.0f;
  std::vector<std::int32_t> elements;
  std::string model_name;
  bool warned_anisotropy = false, warned_reluctivity = false;
  float largest_difference = 0.0f;
};

}  // namespace quelm::qsl
