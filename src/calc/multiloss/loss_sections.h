// The two result sections of the multiple loss calculation, from the operating-point tables the
// loss engine filled: the losses of every point split into stator and rotor regions, magnets
// and coil (with the efficiency of each point), then speed, torque, power, current, angle,
// efficiency and losses.
#pragma once

#include <string_view>

namespace quelm::calc {

// `print_multi_loss_data`: the loss section on the open formatted unit. `ra` is the phase
// resistance of the operating-point file (0: none; the machine data's is printed and the coil
// losses are taken as they are, else they are raised to the conductor temperature);
// `op_file` its name (80 columns shown); `turns` the turns per slot. Leaves the efficiency
// and the loss sum of every point in the operating-point tables. The layout of the rows
// follows the first point: a second region of -1 on a side prints no column for it.
void print_multi_loss_data(int unit, float ra, std::string_view op_file, float turns);

// `print_multi_eta_data`: the efficiency section, from what `print_multi_loss_data` left.
void print_multi_eta_data(int unit, float ra, std::string_view op_file, float turns);

}  // namespace quelm::calc
