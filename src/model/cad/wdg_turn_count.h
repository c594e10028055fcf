// The turn number that the coil sides of the model's windings carry on one side of a dividing
// radius, which the end-winding values of the windings scale with.
#pragma once

namespace quelm::model {

inline constexpr int kTurnCountNoWindings = 1;  // the model has no windings
inline constexpr int kTurnCountUnequal = 2;     // coil sides of the windings differ in turns
inline constexpr int kTurnCountTooMany = 3;     // more coil sides or windings than the table holds

inline constexpr int kTurnCountMaxSides = 100;
inline constexpr int kTurnCountMaxWindings = 11;

// `count_wdg_turns`: the coil sides (subregions with superelements; their centre the mean label
// point) beyond `radius` (m), or inside |radius| for a negative one. When `radius` lies above
// the innermost coil side or is 0 it is replaced and the outer side taken: by the mean
// coil-side radius, or by 0.99 times their radius when all lie within 1 % on one radius. Nothing is selected unless `polar` is nonzero. Each selected
// coil side is marked on the picture. A coil side carries the turns of `coil_side_turns`.
// `turns` is the first whole positive turn number of the first selected winding; every
// positive turn number of the other selected windings must equal it, else `error`
// kTurnCountUnequal (`turns` keeps what was found). kTurnCountNoWindings without windings;
// kTurnCountTooMany (turns 0) beyond 100 selected coil sides or 11 selected windings.
void count_wdg_turns(int polar, float& radius, int& turns, int& error);

}  // namespace quelm::model
