// Drawing of windings, coil sides and voltage phasors in the graphics window, and the message
// boxes of the graphics window. Every drawing routine returns at once while graphics are off.
#pragma once

#include <span>
#include <string_view>

#include "model/db/db_access.h"

namespace quelm::model {

// Direction mark of every superelement of a subregion (displayed direction).
void draw_sr_polarization(int sr, int shown_dir, int wb);
// Polarity marks of the listed coil sides with the signs of the real and imaginary current.
void draw_sr_list_polar(std::span<const int> subregions, int sign_re, int sign_im, int colour,
                        int wb);
// Polarisation arrows (mode 1) or direction marks of every winding.
void draw_wdg_polar_all(int mode);
// All windings with their current-direction marks.
void draw_windings(int mode);
// The value table of the winding and skew factors.
void draw_wdg_factor_table(float skew_angle, int& skew_steps, int harmonic, int slots,
                           int coil_sides, float winding_factor, float skew_factor);
// A prompt line in the graphics window.
void show_message_gr(int row, int column, int attribute, std::string_view text);

// Locator input of the graphics window: a point and the key that ended the input (46, the full
// stop, ends a picking sequence). Without a graphics window the key is 46 at once.
inline constexpr int kKeyEndPicking = 46;
void locate_rph(int mode, float& x, float& y, int& key_code);

// A message box with OK; the message line while there is no graphics window.
void message_ok(std::string_view text);
// A message and choice box (kind 4 Ok and Cancel, kind 1 No and Yes); `answer` receives the
// chosen button (1 for the first).
void message_n(std::string_view text, int kind, int& answer);

}  // namespace quelm::model
