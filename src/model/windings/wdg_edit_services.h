// Services of the model editing that the winding routines call when a winding ends.
#pragma once

namespace quelm::model {

inline constexpr int kWdgDataReset = 0;  // mode: reset to the defaults and store them
inline constexpr int kWdgDataRead = 1;   // mode: read; any other mode stores the given values

// The two conductor factors of the superelements of a winding, reached through its
// subregions: the fill factor (kept with the mechanical and thermal attributes) and the
// relative length. Mode 0 sets both to 1 and writes them into every superelement; mode 1 reads
// them from the first superelement (nothing is read from a winding without superelements);
// any other mode writes the given values into every superelement. A key that names no winding
// does nothing.
void wdg_se_rlength_data(int mode, int key, float& factor, float& rlength);

// `del_sr_from_wb`: takes subregion `sr` out of winding `wb` (the winding goes with its last
// coil side): its winding key, direction and kind are cleared, its superelements lose kind,
// current density and winding colour.
void del_sr_from_wb(int sr, int wb);

}  // namespace quelm::model
