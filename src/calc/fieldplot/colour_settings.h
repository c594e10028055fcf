// The colour set of the model picture and the x/y diagrams: the fifteen colour variables that
// the colour-set mask edits, in the order of its fields.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

inline constexpr int kColourSetCount = 15;
using ColourSet = std::array<std::int32_t, kColourSetCount>;

// The colour variables in field order:
//   1 BCGCOL background      2 PNTCOL points          3 LINCOL lines        4 NODCOL nodes
//   5 NCHCOL node chains     6 MESCOL mesh            7 FLDCOL field lines  8 CNTCOL contour
//   9 TXTCOL text           10 FRMCOL frame          11 BNDCOL boundary conditions
//  12 POLCOL polylines      13 ERRCOL error marks    14 L2DCOL x/y lines  15 A2DCOL x/y axes
// The background is the view's background colour; the others are entries of the colour table
// of the drawing (grf/view_state.h), which the parameter file keeps.
inline constexpr int kColourSetBackground = 1;
inline constexpr int kColourSetContour = 8;
inline constexpr int kColourSetBoundary = 11;
inline constexpr int kColourSetAxes2d = 15;

// The colour variable of field k (1..15).
std::int32_t& colour_set_var(int k);

inline constexpr int kColourSetGet = 1;
inline constexpr int kColourSetApply = 2;
inline constexpr int kColourSetSave = 3;

// `colour_set`: mode 1 reads the parameter file again and returns the fifteen variables; mode 2
// gives each variable the colour map's entry of its colour number, the x/y diagrams the
// background, and when the background changed sets it on the window and redraws the view
// frame; mode 3 does the same (the diagram background is set with the diagram colours), gives
// the superelement outline the contour colour and the locator marks the boundary-condition
// colour, writes the parameter file and sets the diagram colours (background, axes colour).
// Other modes: nothing.
void colour_set(int mode, ColourSet& colours);

}  // namespace quelm::calc
