// Support of the force-integration menu: the force and torque lines of the evaluation
// journal, the force mask, the messages of the force integration, the coordinate-system
// switch and the settings the menu keeps between two visits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quelm::calc {

// One force line of the journal on `unit`. Forces come in N/m (r-z models: N) and are written
// per millimetre (r-z: as they are). Static solutions: force 1, force 2, total and, with
// `torque_flag` 1, torque and the torque centre; time-harmonic ones (a frequency) the averages
// with the range [f_min, f_max] of the total force. A header of labels and units comes first
// unless the last journal entry was a force entry.
struct ForceJournalLine {
  std::array<float, 2> force{};
  float total = 0.0f;
  float f_min = 0.0f, f_max = 0.0f;  // range of the total force (time-harmonic)
  float torque = 0.0f;
  float centre_x = 0.0f, centre_y = 0.0f;  // m
};
void journ_force(int unit, const ForceJournalLine& line, int torque_flag);

// The force mask: "C_MFFORC" for a time-harmonic field held with a frequency, else "MFFORC"
// (a static problem's frequency is cleared unless the field held is a time-harmonic one; a
// time-harmonic problem keeps its frequency whatever field is held).
std::string_view force_mask_name();
void show_force_mask();

// The message of an error code of the force integration (301 .. 310); other codes write
// nothing.
void force_integ_message(int code);

// Mode 1 returns the coordinate system; any other mode sets it to `value`, with the axes
// redrawn.
void get_set_co_sys(int mode, int& value);

// The menu's settings: 11 integers, a real, three values set fresh on restore (the element
// capacity, the superelement curve flag and the curves-loaded word) and seven reals.
struct ForceIntegCtrl {
  std::array<std::int32_t, 11> ints{};
  float real_12 = 0.0f;
  std::int32_t element_limit = 0;
  std::int32_t se_curve_flag = 0;
  std::int32_t curves_loaded = 0;
  std::array<float, 7> reals{};
};
void save_force_integ_ctrl(const ForceIntegCtrl& c);
void rest_force_integ_ctrl(ForceIntegCtrl& c);

}  // namespace quelm::calc
