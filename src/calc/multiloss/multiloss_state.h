// The records of the loss evaluations of the multi-position loss runs: the per-side results of
// one operating point (`side_loss_tab` of the stator and of the rotor) with the length factor
// of the machine, and the operating-point tables of the multiple loss calculation with their
// results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

inline constexpr int kSideSlots = 100;    // result slots (operating points or grid indices)
inline constexpr int kSideOrders = 100;   // spectral lines per region
inline constexpr int kSideRegions = 10;   // iron regions per side
inline constexpr int kCuLossListSize = 1000;
inline constexpr int kMaxOpPoints = 100;

// `side_loss_tab` of one side. Slots, order indices and regions count from 1. The spectra hold
// the slot fastest, then the order index, then the region; they are sized at the first
// evaluation (`ensure`) so that an unused record stays small.
struct SideLossTab {
  bool operator==(const SideLossTab&) const = default;
  std::int32_t reg_count = 0;
  std::array<std::string, kSideRegions> reg_name{};  // material name + 4 blanks (8 characters)
  std::array<std::int32_t, kSideRegions> reg_mcv{};
  std::array<float, kSideRegions> reg_area{};  // m^2, times the sector count
  float fe_weight = 0.0f;    // kg
  float fe_area = 0.0f;      // m^2
  float inertia = 0.0f;      // kg m^2
  float magn_weight = 0.0f;  // kg
  float magn_area = 0.0f;    // m^2
  float magn_area_four = 0.0f;  // the copy beside the Fourier results of the result files
  std::array<float, kSideSlots> magn_loss{};  // W, skin factor applied
  std::array<float, kSideSlots> cu_loss{};    // W
  std::array<float, kSideSlots> ec_loss{};    // W, always 0
  float cu_weight = 0.0f;   // kg
  float slot_area = 0.0f;   // m^2
  float phase_res = 0.0f;   // Ohm
  std::int32_t cu_loss_count = 0;
  std::vector<float> cu_loss_list;  // conductor area per listed conductor region

  // Storage for every slot, order and region (cleared), when not yet held.
  void ensure();
  float& reg_loss(int slot, int region);
  float reg_loss(int slot, int region) const;
  std::int32_t& loss_ord(int slot, int order, int region);
  float& loss_hyst(int slot, int order, int region);
  float& loss_eddy(int slot, int order, int region);
  std::int32_t loss_ord(int slot, int order, int region) const;
  float loss_hyst(int slot, int order, int region) const;
  float loss_eddy(int slot, int order, int region) const;
  // The spectra of a slot set to 0.
  void clear_slot_spectra(int slot);

 private:
  static std::size_t cell(int slot, int order, int region);
  std::vector<float> reg_loss_;
  std::vector<std::int32_t> loss_ord_;
  std::vector<float> loss_hyst_, loss_eddy_;
};

// The operating points of the multiple loss calculation (at most 100, from 1 at [0]) and what
// the engine leaves per point.
struct OpTables {
  bool operator==(const OpTables&) const = default;
  std::int32_t op_count = 0;
  std::array<float, kMaxOpPoints> op_speed{};    // 1/min
  std::array<float, kMaxOpPoints> op_current{};  // A, amplitude
  std::array<float, kMaxOpPoints> op_beta{};     // degrees
  std::array<float, kMaxOpPoints> op_torque{};   // Nm (linear machines N), signed
  std::array<float, kMaxOpPoints> op_cu_loss{};  // W
  // Iron losses of the first and second region of each side, W; a second region of -1: the
  // side was not evaluated in exactly two regions.
  std::array<float, kMaxOpPoints> op_fe_loss_s1{}, op_fe_loss_s2{};
  std::array<float, kMaxOpPoints> op_fe_loss_r1{}, op_fe_loss_r2{};
  std::array<float, kMaxOpPoints> op_magnet_loss{};  // W
  std::array<float, kMaxOpPoints> op_eta{};          // efficiency (NaN: none), loss section
  std::array<float, kMaxOpPoints> op_loss_sum{};     // losses of the point, set there too
  float cond_temp = 0.0f;          // conductor temperature of the calculation, deg C
  float stator_resistance = 0.0f;  // phase resistance of the machine data, Ohm
};

struct MultiLossRecords {
  bool operator==(const MultiLossRecords&) const = default;
  SideLossTab stator, rotor;
  // `length_factor`: per-millimetre values of the modelled sector to the whole machine; the
  // sector count scales the areas.
  float length_factor = 1.0f;
  float sector_count = 1.0f;
  // `cm_armature_flag`: set by the commutator-motor simulation; the phase resistance is then
  // P / I^2 instead of P / (m I^2).
  std::int32_t cm_armature_flag = 0;
  OpTables op;
};

MultiLossRecords& multiloss_state();

}  // namespace quelm::calc
