// The rotor yoke with axial cooling channels and a star shaft "JOCH_WELLE": the laminated yoke
// ring between the shaft radius and its outer radius with hexagonal, one round or two round
// channels per channel pitch, and the shaft below it, whose arms may reach up into the yoke
// with air ducts between them. One half pitch is laid from the key-point and connection tables
// (joch_welle_layout), meshed, mirrored about the channel axis and copied round the machine.
// Its outer circle is left for a rotor part built above it.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kJochWelleName = "JOCH_WELLE";
inline constexpr int kJwMessageLength = 60;

// Failures after the chains were laid; the model is put back as it was.
inline constexpr const char* kJwMeshFailed = "Mesh of the yoke or the shaft failed!";
inline constexpr const char* kJwCopyFailed = "Error in Rotate, delete all Nd-chains";

// `nodechain_joch_welle`: par(1..15) RAJ2, RIJ2, RAVO2, RAVU2, BVO2, BVI2, BVU2, HVO2, HVU2,
// BSWO2, BSWU2, HSW2 (mm), relative node distance, shaft permeability (0: no material), iron
// length fraction; gpar(3) reference angle (degrees); ipar(1) channel pitches on the full
// circle, ipar(2) pitches to generate (cut to ipar(1)), ipar(3) channel type (0 none, 1
// hexagon, 2 one round, 3 two round channels), ipar(4) curve key of the yoke iron. ierr 1 and
// the message in `msg` (60 characters, blank-padded) and on the message line when the
// arguments are refused or a mesh, mirror or copy step failed; the model is then as it was at
// the call. Otherwise ierr 0 and `msg` blank.
void nodechain_joch_welle(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, std::string& msg);
// The same as a template routine of its record (the message on the message line only).
void nodechain_joch_welle(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
