// The rotor of an induction machine with a multi-step cage bar in each slot, "ROTOR_KL_ASYN":
// half a slot pitch (from the tooth centre line to the slot axis, with two air-gap layers
// outside the rotor) laid from the point and link tables of rotor_kl_slot_tables, meshed with
// its iron, wedge and bar materials, mirrored about the slot axis and copied round the rotor;
// the rotor's air-gap and inner corners are left for the join with the stator.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

// Refusals of the arguments and of the slot (the message holds 80 characters).
inline constexpr std::string_view kRotorKlAsynName = "ROTOR_KL_ASYN";
inline constexpr const char* kKlNoTeeth = "No theeth defined!";
inline constexpr const char* kKlAngleAbove360 = "Reference angle greater than 360 Deg.";
inline constexpr const char* kKlNodeDistZero = "Rel. node distance m.nodedist = 0!";
inline constexpr const char* kKlNodeDistLarge = "Rel. node distance m.nodedist too large!";
inline constexpr const char* kKlGeometry = "Geometry not possible! Check lenghts!";
// Failures after the chains were laid; the model is put back as it was.
inline constexpr const char* kKlMirrorFailed = "Mirror of the slot pitch failed!";
inline constexpr const char* kKlCopyFailed = "Error in Rotate, delete all Nd-chains";

// `nodechain_rotor_kl_asyn`: par(1..20) OD, ID, BS2, HS2, B12, H22, B22, B32, H32, B42, H42,
// BSTR52, H52, B52, H62, B62, BSTR62, H72 (mm, by magnitude), relative node distance, air-gap
// mesh height (mm); par(21..26) the conductivities of the wedge and the five bar sections
// (S/m), par(27) the wedge's relative permeability, par(28) the iron length fraction (0 counts
// as 1); ipar(1) slots Q, ipar(2) slots to generate (by magnitude, 1 to |Q|), ipar(3) the
// curve key of the rotor iron; gpar(3) the reference angle (degrees). ierr 1 with the message
// (blank-padded or cut to `message_length`) on the message line when the arguments or the
// slot are refused or a mesh, mirror or copy failed, or the node or node-chain table has no
// room for the chains (the message the refusal with the count the build reached, "Model limit
// reached: nodes (80000 at most, 80000 reached)": the model put back may hold none of it). A
// refused slot leaves its unmeshed chains in the model; after a failed
// mesh, mirror or copy or a refused chain the model is as it was at the call.
void nodechain_rotor_kl_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                             std::string& message, int message_length);
// The same as a template routine of its record (the message on the message line only).
void nodechain_rotor_kl_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
