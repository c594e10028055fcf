// How many slots a rotating model holds: a walk around the machine axis on the circle through
// the first coil side, counting the passages from iron into a slot.
#pragma once

namespace quelm::model {

// The results of one slot search; the slot count itself goes to `wdg_slot_count`.
struct WdgExtent {
  int in_slot = 0;          // 1 when the first element crossed lies in a slot (not iron, no magnet)
  int open_end = 1;         // 0 when the first and the last element crossed share a node
  float phi_first = 1e20f;  // smallest node angle of the first element, (-pi, pi]
  float phi_last_max = -1e20f;  // largest node angle of the last element, [0, 2 pi)
  float phi_last_min = 1e20f;   // smallest node angle of the last element, [0, 2 pi)
};

// Runs the search for `mode` 1 (rotating) only; other modes, a model without elements or
// windings leave the start values. `wdg_slot_count` is 0 unless slots were counted.
void get_wdg_extent(int mode, WdgExtent& extent);

}  // namespace quelm::model
