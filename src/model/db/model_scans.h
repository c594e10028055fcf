// Model scans for the calculations and the reset of the view state for a new model.
#pragma once

namespace quelm {
struct ControlState;
}

namespace quelm::model {

// Control words that the scans and resets use (numbered from 0).
inline constexpr int kWordMinPerm = 0;       // smallest relative permeability of the iron
inline constexpr int kWordMaxPerm = 1;       // largest relative permeability of the iron
inline constexpr int kWordMagnetPerm = 2;    // relative permeability of the magnets
inline constexpr int kWordMagnetCurves = 5;  // 2 when a magnet has a magnetisation curve
inline constexpr int kWordMagnets = 6;       // 0 none, 1 magnets, 2 directions spread widely
inline constexpr int kWordCurrents = 8;      // 1 when a superelement carries a current density
inline constexpr int kWordMinMag = 9;        // smallest magnetisation magnitude
inline constexpr int kWordDefaultMag = 10;
inline constexpr int kWordMaxMag = 11;  // largest magnetisation magnitude
inline constexpr int kWordMeshCompleteSaved = 20;
inline constexpr int kWordMeshComplete = 21;  // set when a superelement is meshed
inline constexpr int kWordCurvesLoaded = 26;
inline constexpr int kWordMagnitudes = 38;  // 38..41: distinct squared magnitudes
inline constexpr int kWordMinMagnetReluc = 55;

// Scans every element for the permeability range of the iron, the magnets (strength and
// orientation) and currents, into the control words above and the magnitude count.
void calc_model_extents();
// The words of the scan above at their values before it: every calculation that scans the
// model computes them afresh from the model.
void reset_model_extent_words(ControlState& c);
// nonlin_flag = 1 when some superelement has a magnetisation-curve type, else 0.
void scan_se_word3();
// Resets the drawing and model-dependent state for a new or newly loaded model.
void init_view_state();
int get_prob_type();
// Copies the real part of every node's potential into column 1, 2 or 3 of nod_vp_columns.
void save_nod_vp_column(int column);

// Number of leading node-list entries that form the outline of an element type (0 = none).
int ele_outline_nodes(int type);

}  // namespace quelm::model
