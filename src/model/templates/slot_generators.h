// The two general slot generators of the stator templates: `nodechain_s3` (one slot contour
// with its lining, tooth faces and air-gap band) and `nodechain_s4` (up to two winding layers
// and a wedge). Parameter lists in millimetres, see each routine.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

// par: 1 yoke diameter, 2 inside diameter, 3 slot height, 4 slot h1, 5 slot h2, 6 slot width,
// 7 slot r1, 8 slot r2, 9 wedge width 1, 10 wedge width 2, 11 node distance, 12 centre line,
// 13 tooth width, 14 slot top shape, 15 air gap (16, 17 zero). A yoke diameter below the inside
// diameter builds a rotor, a negative one the slot only.
void nodechain_s3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The refusal of a part laid over a part of its own side that the model holds already (its
// ring and sector hold nodes of the model): nothing is built.
inline constexpr std::string_view kStatorOverStator = " The model has a stator where the new one lies ";
inline constexpr std::string_view kRotorOverRotor = " The model has a rotor where the new one lies ";

// The slot geometry of a "STATOR_3" set without building it: the set and its counts go into the
// template records, and the coil-side points of the slot's winding zones into the coil
// reference points, turned by the start angle, as `nodechain_s3` leaves them for the same set
// and air-gap step. counts: 1 slots on the circle, 2 slots to generate. `result` stays 0; a
// set without slot height says " H_HIGHT = 0 ".
void s3_slot_geometry(const TplPar& par, const TplGpar& gpar, const TplIpar& counts, int& result);

// Whether the half slot pitch of a "STATOR_3" set is a part the generator can mesh, as far as
// its outline tells: the tooth tip and the slot end inside the yoke circle and the half pitch,
// the seeds of the tooth and yoke areas inside those areas. `model_step` is the air-gap step
// the model holds (0: none). A set the generator refuses by its own checks is not sound either.
bool s3_half_pitch_sound(const TplPar& par, const TplIpar& ipar, double model_step);

// The slot opening (mm) the generator takes for a set whose opening is wider than the tooth
// tips leave (it narrows it to that); NaN when it takes the opening as given.
double s3_opening_taken(const TplPar& par, const TplIpar& ipar);

// par: 1 yoke diameter, 2 slot height, 3 slot h1, 4 slot h2, 5 slot h3, 6 slot h4, 7 inside
// diameter, 8 slot r1, 9 slot width, 10 wedge width 1, 11 wedge width 2, 12 wedge width 3,
// 13 layers, 14 node distance, 15 air gap.
void nodechain_s4(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
