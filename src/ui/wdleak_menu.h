// Two steps of the template parameter masks: the choice of the end-winding leakage model
// (mask WDLEAK), and soft iron with its magnetisation curve given to the superelements the user
// picks.
#pragma once

#include <string>
#include <vector>

namespace quelm::ui {

// The item that starts no leakage calculation; also the answer when nobody can answer.
inline constexpr int kWdleakNone = 4;

// `wdleak_menu`: the chosen item, 1 to 4.
void wdleak_menu(int& item);

// `pick_fe_material`: the curve attached (its file name in `curve`), then superelements picked
// until <.> (key 46), each pick that found some giving them the iron and its point to xs, ys.
// Status 1 once the picking ran (ended by <.>), else the curve check's (its message shown
// above 13000).
void pick_fe_material(std::vector<float>& xs, std::vector<float>& ys, std::string& curve,
                      int& status, int& key, int& count);

}  // namespace quelm::ui
