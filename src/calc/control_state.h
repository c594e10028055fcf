// The global control words: the coordinate system and problem type of the model, the solver
// choice, the frequency of an AC solution, batch mode, the pick distance and the element-order
// words.
#pragma once

#include <cstdint>

namespace quelm::calc {

// `coord_system`
inline constexpr std::int32_t kCoordXY = 0;
inline constexpr std::int32_t kCoordRZ = 1;
inline constexpr std::int32_t kCoordPolar = 2;

// `problem_type`
inline constexpr std::int32_t kProblemMagStatic = 0;
inline constexpr std::int32_t kProblemElectroStatic = 1;
inline constexpr std::int32_t kProblemMagDynamic = 2;
inline constexpr std::int32_t kProblemTransient = 3;
inline constexpr std::int32_t kProblemMechanical = 4;
inline constexpr std::int32_t kProblemThermal = 5;

// `DEVICE`, the input device of the pick dialogs.
inline constexpr std::int32_t kDeviceTablet = 0;
inline constexpr std::int32_t kDevicePointer = 1;
inline constexpr std::int32_t kDeviceKeyboard = 2;

struct ControlState {
  bool operator==(const ControlState&) const = default;
  std::int32_t coord_system = 0;
  std::int32_t problem_type = 0;
  std::int32_t direct_solver = 1;  // 1 direct, 0 iterative; set from the command line
  std::int32_t batch_mode = 0;
  float field_freq = 0.0f;  // angular frequency 2 pi f of an AC solution, 0 for static
  std::int32_t device = 0;  // `DEVICE`
  // `max_dist`, the pick distance: the search radius for a node or an element at a point.
  float max_dist = 0.012f;

  std::int32_t nonlin_flag = 0;        // a logical in the parameter file
  bool field_solution_switch = false;  // read by the static and AC solutions and the assembly

  std::int32_t ndchn_with_nodes = 0;
  std::int32_t elem_order_flag = 0;
  std::int32_t mesh_order_setting = 0;
  float ndchn_order_flag = 0.0f;  // 1.0, 2.0 or 3.0
  std::int32_t order_word = 0;    // a third order word beside them
  std::int32_t model_part_idx = 0;

  std::int32_t fe_contr_flag = 0;       // set once the FE control data have been fetched
  std::int32_t rotated_model_flag = 0;  // set by the `rotate_angle` macro
};

}  // namespace quelm::calc
