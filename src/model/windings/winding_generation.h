// Automatic generation of distributed and tooth-coil stator windings from slot, pole and phase
// numbers, and the one-coil winding from two points.
//
// The generator decides for every coil side of every modelled slot its phase and direction and
// the current of every phase, writes that layout into the coil-side and saved-winding tables
// (winding_tables.h), and lets the coil-side definition place it on the meshed model.
#pragma once

#include <array>
#include <string>

namespace quelm::model {

// The 14 generation arguments (`gen_winding_args`), by their script names.
enum GenArg : int {
  kTotNumSlot,  // Q, slots on the full circumference
  kNumPoles,    // 2p
  kNumPhases,   // m; negative selects the alternative phase-zone order
  kNumLayers,   // L, coil sides per slot (at most 4)
  kNumWires,    // turns per coil side
  kCurrent,     // current amplitude, A
  kCoilSpan,    // y, coil span in slots
  kNumSlots,    // Q', slots in the model
  kMatType,     // 1 rotating, 21 linear along x, 22 linear along y
  kWindType,    // winding kind of the generated windings
  kWinAsym,     // slot-pitch factor of an asymmetric slot pitch, 1 regular
  kWdgLocation,
  kCurrInp,   // current input mode
  kDqOffset,  // angle offset, degrees
  kGenArgCount
};
using GenWindingArgs = std::array<float, kGenArgCount>;

// Tests the arguments and writes the winding layout into the coil-side and saved-winding
// tables, without touching the model. `err` on entry: non-zero for quiet operation (no
// message boxes); on return 0 when a layout was made, 1 when the arguments were refused
// (`msg` then holds the complaint; the tables are unchanged).
void gen_winding_layout(const GenWindingArgs& args, int& err, std::string& msg);

// The generation: the layout, then the coil-side definition on the meshed model, then the
// drawing of the windings. `err` and `msg` as for gen_winding_layout; a failed placement on the
// model returns err 1 as well and clears the template reference points.
void windings_generation(const GenWindingArgs& args, int& err, std::string& msg);

// One-coil winding: the region at (x1, y1) with direction +1 and the one at (x2, y2) with
// direction -1 in a new winding of the given turns and current. `status` 0 done, else the
// failure of the region definition (shown in a message box).
void def_coil_two_points(float x1, float y1, float x2, float y2, float turns, float current,
                         int& status);

}  // namespace quelm::model
