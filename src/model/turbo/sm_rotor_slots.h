// The rotor slots of the turbogenerator model, one slot kind at a time: per slot the tooth
// layers towards the slot before it (surface layer, second layer, rotor iron down to the wedge
// bottom and, with a damper, to the damper bottom), the wedge and the slot body (damper and the
// conductor parts split into sub-bands of GGT conductors), for the first kind also the pole
// face between the pole axis and the first slot. After the kind marked last the tooth on the
// mirror line is built and every recorded region is replayed mirrored about that line, which
// completes the pole. Between two slots the rotor iron goes on along the slot bodies as
// structured regions, one per sub-band, from the band-edge points of the slot before to the
// sub-band boundaries of this slot; what lies below them is the rotor body's region, which the
// mesh generator fills.
#pragma once

#include <array>
#include <string>

#include "model/turbo/sm_model_common.h"

namespace quelm::model {

// The outline of the slot built last (metres, machine frame), handed from kind to kind: the
// ten points P1..P10 of the slot outline and the damper-bottom corner of its +y side (the
// first band-edge point); `has_damper` when that corner lies below the wedge bottom.
struct SmSlotOutline {
  std::array<float, 10> x{}, y{};
  float edge_x = 0.0f, edge_y = 0.0f;
  bool has_damper = false;
  // The rows of the sub-bands of that slot, [band-edge point - 1]: the rotor iron along its +y
  // side takes them, so that both meet node for node.
  std::array<int, kSmBandEdges> edge_rows{};
  // The nodes of its +y side between the wedge's first part and its second (those of the
  // wedge's middle rows; 0 before anything is handed over): the next tooth's second layer
  // meets them.
  int wedge_rows = 0;
  bool started = false;  // a region of the pole exists (the next one looks its nodes up)
};

// The contour of a slot of one kind in its own frame (mm): depths r[0..10] of the points
// pt0..pt10 and their half widths w[0..10], with the wedge's middle rows (2 or 3).
struct SmRotorContour {
  std::array<double, 11> r{}, w{};
  int wedge_rows = 3;
};

// `sm_rotor_contour`: the contour of kind k (1..5) by the 0.1 rule of the wedge and the 8 %
// rule of the damper; false when a depth lies below the centre.
bool sm_rotor_contour(int kind, SmRotorContour& c);

// `sm_rotor_sub_band_rows`: rows of a sub-band of depth h (mm) whose closing boundary has the
// half width w (m): trunc(|0.8 h / (2000 w / 3)|) + 1 within 2..10, 2 for w below 1e-7.
int sm_rotor_sub_band_rows(double h, double w);

// `sm_rotor_slot_kind`: builds kind i (1..5). Error 0 with a blank message, or 1 (" Polpaarzahl,
// Durchmesser Rotor oder Anz. Rotornuten 0 !", "Nutwinkelschritt zu vorherig.Nut:Nutart 1, 0
// od. >1"), 2 ("Gesamthoehe zu gross !") or 6 (tables full); `slot_bottom` (mm) receives the
// radius below which the rotor body goes on (the wedge or damper bottom of kind 1).
void sm_rotor_slot_kind(int i, SmSlotOutline& outline, int& error, float& slot_bottom,
                        std::string& message);

}  // namespace quelm::model
