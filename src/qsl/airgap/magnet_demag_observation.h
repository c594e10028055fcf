// The observation of the permanent magnets over a sequence of solved positions: `demag_init`
// opens the observation file "<model>_N.dem" beside the model file, every `demag_step` lists
// the magnet elements whose field strength along their magnetisation lies below the limit Hdm
// (an element once listed stays listed), and `demag_close` reports the magnet area, the
// demagnetised area and their share, writes a PostScript picture "<model>_dem_N.PS" of the
// model with the demagnetised elements filled, and closes the file. The texts are German.
// Messages go to `qsl_fatal`.
#pragma once

namespace quelm::qsl {

// The observation is on while Hdm is -1e-4 kA/m or below.
inline constexpr float kDemagOnLimit = -1e-4f;

// 1 when the observation starts (file opened, header written), 0 when Hdm > -1e-4 (nothing
// else happens). Hdm in kA/m.
int demag_init(int method, float hdm);
inline int F_demag_init(int method, float hdm) { return demag_init(method, hdm); }
// Lists the demagnetised magnet elements of the present solution and draws them; 1.
int demag_step();
// Ends the observation; the demagnetised share of the magnet area in per cent; 1.
int demag_close(float& share);
// `demag_step` while the observation is on (0 when off).
int demag_observe();
inline void F_demag_observe() { demag_observe(); }
// `demag_close` while the observation is on (0 when off).
int demag_finish(float& share);
void F_demag_finish();

// Field strength (kA/m) along the magnetisation of a magnet element: the relative reluctivity
// times (B·e_M − |M|)/μ0, with M the remanence (mag_1, mag_2) times the temperature factor k.
double demag_field_strength(float bx, float by, float reluc_1, float mag_1, float mag_2, float k);

}  // namespace quelm::qsl
