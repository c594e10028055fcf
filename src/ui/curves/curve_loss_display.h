// The curves attached to the model with the specific loss of each (item DISPMC of the material
// menu), or all of them detached at once.
#pragma once

namespace quelm::ui {

// `display_mc_losses`: mask MFMAG asks for "Display" or "Reset ALL". Display shows up to eight
// attached curves on MFSELMCV (key, name, ch + cw in W/kg), only slots with a positive key;
// without a curve " No curves attached!!". Reset ALL detaches every curve (`detach_all_mc`).
void display_mc_losses();

}  // namespace quelm::ui
