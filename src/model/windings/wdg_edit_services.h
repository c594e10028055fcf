// Services of the model editing that the winding routines call when a winding ends or loses a
// coil side.
//
// A winding key that names no winding is refused with status 1 and "Winding key not exist";
// nothing is changed then.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr int kWdgDataReset = 0;  // mode: reset to the defaults and store them
inline constexpr int kWdgDataRead = 1;   // mode: read; any other mode stores the given values

inline constexpr std::string_view kWdgKeyNotExistMsg = "Winding key not exist";
inline constexpr std::string_view kSrNotInWdgMsg = "Subregion is not a coil side of the winding";

// The two conductor factors of the superelements of a winding, reached through its
// subregions: the fill factor (kept with the mechanical and thermal attributes) and the
// relative length. Mode 0 sets both to 1 and writes them into every superelement; mode 1 reads
// them from the first superelement (nothing is read from a winding without superelements);
// any other mode writes the given values into every superelement. A key that is not positive
// does nothing (status 0); a positive key that names no winding gives status 1.
void wdg_se_rlength_data(int mode, int key, float& factor, float& rlength, int& status,
                         std::string& message);

// `del_sr_from_wb`: takes subregion `sr` out of winding `wb`: it leaves the winding's list
// (the winding goes with its last coil side, and `wb` becomes 0), its winding key, direction
// and kind are cleared, its superelements lose kind, current density and winding colour.
// Status 1 when `wb` names no winding, 2 (kSrNotInWdgMsg) when `sr` is not in its list.
void del_sr_from_wb(int sr, int& wb, int& status, std::string& message);

}  // namespace quelm::model
