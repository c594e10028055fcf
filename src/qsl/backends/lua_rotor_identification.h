// Computational side of the script command `rotor_identification`: the table `rid_ledro`
// read, checked and handed to the rotor identification.
#pragma once

#include <string>

namespace quelm::qsl {

// `lua_rotor_identification`: the eighteen fields of `rid_ledro` in their order with the
// strict readers (an undefined one raises "Parameter \"%s\" undefined" at once, the fields
// before it already stored); n3 goes to the salient-pole rotor data, the current to the
// template record, the speed to the machine data. Then the values are checked before anything
// runs: status 1 and a message naming the field for more than 100 ladder branches or
// conductor points, a frequency end not above the start or a negative start, an air-gap radius
// of 0, a field winding key neither 0 nor a winding, and a model without poles (no salient-pole
// rotor built in this run). Otherwise the identification runs; status 1 with its reason when
// it ended before the frequency runs or stopped them (an order's air-gap ring not laid).
void lua_rotor_identification(int& status, std::string& message);

}  // namespace quelm::qsl
