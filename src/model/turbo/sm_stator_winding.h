// The stator winding of the turbogenerator model: a two-layer chorded winding with 60-degree
// phase belts of which the model holds one pole pitch. From the key data the slots per pole
// and strand, the chording and the half-slot case; under every conductor marker of the slot
// generators the superelement of that conductor; per strand the signed list of its conductor
// superelements (sign = current direction); the winding factors of the orders 1..21 and the
// axis angle of each strand.
#pragma once

namespace quelm::model {

// Status of `sm_stator_winding`.
inline constexpr int kSmWindingMarkerOutside = 1;  // a marker lies in no element
inline constexpr int kSmWindingMarkerTwice = 2;    // two markers hit one superelement
inline constexpr int kSmWindingRefused = 3;        // the key data lie outside the tables

// `sm_stator_winding`: lays out the winding with every phase belt moved by `shift` slots.
// Status 0, 1 or 2 as above; 3 (with the reason on the message line, nothing laid out) when a
// phase belt would hold more than 20 slots, the pole pitch more than 120 slot positions or a
// marker list more than 500 markers, or when NNS is no multiple of 2 PPZ ANZS.
void sm_stator_winding(int shift, int& status);

}  // namespace quelm::model
