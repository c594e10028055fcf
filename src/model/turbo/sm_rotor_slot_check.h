// The check of the rotor slot data before any rotor geometry is drawn, and the conductor
// divisor GGT (the conductors that form one rotor sub-winding).
#pragma once

#include <span>
#include <string>

#include "model/turbo/sm_model_common.h"

namespace quelm::model {

// `sm_check_rotor_slots`: kind 1 whole model, 2 rotor, 0 or -k. Status 0 or the last error
// found (1..10) with its message (60 characters) and the slot kind at fault (0..6). Sets
// `rotor_part_present`, `rotor_last_part`, `max_slot_conductors` and, without error, the first
// conducting (kind, part); both 1 otherwise.
void sm_check_rotor_slots(int kind, int& status, int& slot_kind, std::string& message);

// `sm_conductor_divisor`: GGT from the conductor counts of the present parts (1 when the
// largest count is below 15).
void sm_conductor_divisor();

// `sm_gcd_list`: the greatest common divisor of the values (1 for none or nothing common).
int sm_gcd_list(std::span<const int> values);

// `sm_is_multiple`: a/b as reals minus the integer quotient a/b is at most 1e-7.
bool sm_is_multiple(int a, int b);

}  // namespace quelm::model
