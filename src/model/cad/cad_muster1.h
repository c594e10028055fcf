// The sample rotor with surface magnets "cad_muster1": an iron yoke ring, a ring of magnets on
// its outside and two thin air-gap layers outside the magnets, one pole pitch laid, meshed and
// copied about the axis for the poles the model holds, with its side boundaries and its
// magnets pole by pole of alternating polarity.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kCadMuster1Name = "cad_muster1";
inline constexpr int kMuster1MessageLength = 60;
// A failed mesh of the yoke, the magnets or the air-gap layers, or a failed copy; the model is
// put back as it was.
inline constexpr const char* kMuster1MeshFailed = "Mesh of the rotor pitch failed!";
inline constexpr const char* kMuster1CopyFailed = "Error in Rotate, delete all Nd-chains";

// `nodechain_cad_muster1`: par(1..7) RA (magnet radius at the air gap), RI (yoke radius), HM
// (magnet height), g (air-gap mesh height), all mm, the magnetisation (1 parallel, 2 polar, 3
// Halbach), the relative node distance and the air-gap mesh switch (1 yes); gpar(3) the
// reference angle (degrees); ipar(1) the poles 2p, ipar(2) the poles the model holds. The
// yoke takes the curve key of `rotor_yoke_mc_key` (the parameter record's yoke key); the
// magnets the model's remanence and relative permeability. ierr 1 with the message (60
// characters) on the message line when a mesh or the copy failed, or the node or node-chain
// table had no room for the chains (the message the refusal with the count the build reached,
// "Model limit reached: nodes (80000 at most, 80000 reached)", padded to 60 characters, not
// cut); the model is then as it was at the call. The checks of the parameters are the reader's.
void nodechain_cad_muster1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                           std::string& message);

// The node count of a length with a step: max(2, NINT(length / step + 1)) when the length is
// above 1e-6, else 0.
int muster1_count(double length, double step);

}  // namespace quelm::model
