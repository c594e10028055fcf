// The transient and subtransient reactances X'd, X'q, X''d, X''q of the turbogenerator,
// unsaturated or saturated: preparatory solutions set up the magnetic state at the given inner
// stator voltage and record the flux linkages of all strands; the calculation proper drives
// the rotor circuits of the transient or subtransient state with those linkages reversed (or
// cleared) and the stator with a flux pattern in the axis under study. The settings block of
// the reactance menu in the protocol.
#pragma once

#include <array>

namespace quelm::calc {

// The settings of the menu: the three choices, the shown no-load current and the group
// (voltage, preparatory iterations, their error in %, reactance iterations, their error in %).
struct SmTrarValues {
  int kind = 1, saturation = 1, axis = 1;
  float no_load_current = 0;
  std::array<float, 5> reals{};
  std::array<int, 5> ints{};
};

// `sm_get_transdaten`: the record's settings as the mask shows them.
SmTrarValues sm_get_transdaten();
// `put_transdaten`: the settings stored (not the no-load current) and the settings block written.
void put_transdaten(const SmTrarValues& v);

// The "Calculate" of the menu: the "both" settings of kind and saturation expanded, kind
// outside, `sm_trans_axes` per combination; the settings read as before afterwards.
void sm_trar_calculate();
// `sm_trans_axes`: the axis "both" expanded into d, then q.
void sm_trans_axes();
// `sm_trans_reaktanz`: one value for the present settings. A field solution that fails ends the
// sequence; the value is not stored.
void sm_trans_reaktanz();

}  // namespace quelm::calc
