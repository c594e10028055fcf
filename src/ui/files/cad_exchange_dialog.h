// The CAD exchange dialog (`fem_cadex`, mask MFCADEX, "*** CAD FILE EXPORT / IMPORT ***"): an
// IGES or DXF file brought into the model as geometry lines or node chains, the model written
// out as a CAD file, or a part of the model shifted so that a chosen point becomes the origin.
// Action, format, unit and layer are kept between calls and callers.
#pragma once

#include <string>

namespace quelm::ui {

// Modes of the dialog.
inline constexpr int kCadexGeometry = 1;    // the geometry menu: geometry lines
inline constexpr int kCadexNodeChains = 2;  // the node-chain menu: node chains
inline constexpr int kCadexContour = 3;     // the model contour, export only

// The status of an IGES import: its unit read, its entities not imported.
inline constexpr int kCadexIgesNotImported = 1;

// Runs the dialog once. `status` 0 on success (for an import: the drawing taken), else the
// status of the file selection, the CAD error code, the import's refusal (kStatusModelLimit,
// the status of node chains not made) or kCadexIgesNotImported; an import refused leaves the
// model as it was, also when it was to be replaced, and its caller records no import in the
// script. `refine` (in/out) the answer of the node-chain import's
// refinement question (1 original, 2 refine, 3 very fine); `file_name` the CAD file imported
// (for a script that repeats the import) or exported. The pick distance is the same
// afterwards; the caller's mask ("MFGEOM" in geometry mode, else "MFNDCHN") is loaded again,
// except in contour mode, whose caller shows its own.
void fem_cadex(int mode, int& status, int& refine, std::string& file_name);

// The unit choice (1 inch, 2 mm, 3 m, 4 cm) of an IGES unit flag; 2 (mm) for a flag the
// dialog does not know, with `known` false.
int iges_unit_choice(int iges_unit_flag, bool& known);

}  // namespace quelm::ui
