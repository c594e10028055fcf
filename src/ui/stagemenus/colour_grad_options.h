// The choice of a colour plot of the magnetic problems: the quantity from the menu of the
// problem type (MF_CGRAD static, MF_CGRAC time-harmonic and transient), the region and the
// value range in the colour-gradation pane of MFEVAL.
#pragma once

namespace quelm::ui {

// The RETURN items of the quantity menus.
inline constexpr int kGradReturnStatic = 16;
inline constexpr int kGradReturnAc = 10;

// The quantity menus of MF_CGRAD (`cgrad_menu`, 16 items) and MF_CGRAC (`cgrac_menu`, 10 items),
// their mask already on the screen: the cursor starts on `choice`, which receives the item
// picked (the last is RETURN).
void cgrad_menu(int& choice);
void cgrac_menu(int& choice);

// `colour_grad_options`: the quantity (in as the preset, out), the region (1..5), the range
// flag (0 default, 1 set) with low and high, and for the demagnetisation of a static model the
// lower limit of |H/Hc| (as its absolute value). `cancel` 1 when the quantity menu was left by
// RETURN. Low and high are 0 with the default range; a set range is asked until low < high.
void colour_grad_options(int& quantity, int& region, int& range, float& low, float& high,
                         float& demag_limit, int& cancel);

// `show_low_high`: LOW and HIGH of the pane.
void show_low_high(float low, float high);

}  // namespace quelm::ui
