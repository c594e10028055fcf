// An air-gap field imposed on the model: the vector potential of the nodes of the air-gap ring
// set to a Fourier series of the electrical angle and the nodes fixed, so that the next field
// solution keeps them (the frozen rotor saturation of the identification).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelm::calc {

// Reported on the caller's unit when the air-gap ring of a sector model does not close through
// the periodic partner of its first node (followed by one line per node).
inline constexpr std::string_view kRingNotClosedText =
    "Fehler: Der erste Knoten im Luftspalt ist nicht mit dem letzten ber die Periodizitt "
    "verbunden.";
// The same report in the rotor identification's words.
inline constexpr std::string_view kRotidRingNotClosedText =
    "Fehler: Der erste Knoten im Luftspalt ist nicht mit dem letzten aeber die Periodizitaet "
    "verbunden.";

// Constraint code of a fixed node.
inline constexpr int kFrozenNodeCode = 2;

// `freeze_airgap_field_vp`: the ring `keys` (ascending angle, `angles` its electrical angles
// from 0; the last node the periodic partner of the first in a sector model) and the series
// v(theta) = sum over k = 1..n_h of amplitudes[k-1] cos(k theta - phases[k-1]) (Wb/m; no terms
// for n_h <= 0; at most as many as both arrays hold). Every node gets v at its angle and the
// code 2, except the last one when it is the periodic partner of the first (it gets its value
// as that partner); the periodic partner of a node gets the code 2 and +v when the pair is
// positive periodic (code 4 on either node), -v otherwise. The codes the nodes had before go
// into `saved` at their keys (grown to the node table when shorter; a node fixed twice keeps
// its first code). A sector ring (2p != `npols_gen`) whose first node's partner is not its
// last node is reported on `unit` (`report_text`, then the keys, partners and angles) and
// fixed all the same. A ring of one node is left as it is. The angles may as well be
// mechanical (from any origin): k then counts periods round the whole circumference.
void freeze_airgap_field_vp(std::span<const std::int32_t> keys, int n_h,
                            std::span<const float> amplitudes, std::span<const float> phases,
                            std::span<const float> angles, std::vector<std::int32_t>& saved,
                            int unit, std::string_view report_text = kRingNotClosedText);

}  // namespace quelm::calc
