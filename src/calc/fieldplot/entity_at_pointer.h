// The model entity under a locator position for the region selections of the evaluations: a
// subregion, a superelement or a winding.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

inline constexpr int kPickEndKey = 46;  // "." ends the picking
inline constexpr int kPickSubregion = 13;
inline constexpr int kPickSuperelement = 14;
inline constexpr int kPickWinding = 16;

// `find_wdg_at`: the keys of the entity at (x, y) (metres). mode 0 or 13 looks for a
// subregion (se_keys its superelements), falling back to the superelement search where there
// is none; 14 a superelement (se_keys[0]); 16 a winding (wb_key). On success mode becomes the
// kind found. The outputs are cleared first and stay 0 on a failure; key 46 returns at once,
// as does any other mode. status is that of the model search (0 found, 1 nothing there).
// Messages: " No mesh at pointer location" and "Data error: Goto Mesh: Delete Mesh, Define
// Mesh new" in the message box, "Winding not found at pointer position" on the message line.
void find_wdg_at(float x, float y, int key, int& mode, int& wb_key, int& sr_key,
                 std::vector<std::int32_t>& se_keys, int& n_found, int& status);

}  // namespace quelm::calc
