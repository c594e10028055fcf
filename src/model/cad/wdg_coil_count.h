// The number of coils of every winding on one side of a reference radius, which the
// end-winding values of the windings scale with.
#pragma once

namespace quelm::model {

inline constexpr int kCoilCountNoWindings = 1;  // the model has no windings
inline constexpr int kCoilCountUnequal = 2;     // the windings have different coil counts

// `count_wdg_coils`: the coil sides of each winding on the outer side of `radius` (m) when
// `polar` is 1, else on its inner side, the limit moved as the coil-side choice of the winding
// shift moves it (the mean coil-side radius when the radius lies above the innermost coil side;
// 0.99 times their radius when all lie on one radius and the radius is 0 or above it); two
// coil sides make a coil (an odd one counts as a coil). `count` is the coil count shared by
// every winding with coil sides there, `error` 0; or error 1 (no windings, or none there) or 2
// (the windings differ), `count` 0.
void count_wdg_coils(int polar, float radius, int& count, int& error);

}  // namespace quelm::model
