// A winding built region by region from pointer picks: each picked superelement becomes, or
// joins, a coil side of the winding being defined, connected in series or in parallel with the
// areas picked before.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quelm::model {

// What `pick_wdg_region` keeps from one pick to the next.
struct WdgPickState {
  bool operator==(const WdgPickState&) const = default;
  std::int32_t coil_side = 0;     // the current coil side (subregion)
  std::int32_t all_series = 1;    // answer to "Connect all following winding parts in series ?"
  std::int32_t connection = 2;    // 1 parallel, 2 series
};

inline constexpr int kConnectParallel = 1;
inline constexpr int kConnectSeries = 2;

// The caller's side: the winding (0 starts a new one), the areas picked so far and the coil
// side (subregion) of each.
struct WdgPickArgs {
  int winding = 0;
  int areas = 0;
  std::vector<std::int32_t> area_sr;
  int colour = 2;
  std::string_view name;  // of a new winding
  int sr_turns = 1;       // turns of every new coil side
  float wb_turns = 1.0f;  // turns of a new winding
};

// `pick_wdg_region`: one locator event at (x, y) with its key code: 46 (the full stop) does
// nothing; 0 takes the last area back (the whole winding with its only area; " No mesh at
// pointer location" without one); any other key picks the superelement there. A miss, an
// element without superelement or a region of another winding is answered by a message box and
// changes nothing (the last also ends the winding: `winding` becomes 0). The second area asks
// whether all following parts go in series; answered No, every area asks "series or parallel".
void pick_wdg_region(float x, float y, int key_code, WdgPickArgs& args);

}  // namespace quelm::model
