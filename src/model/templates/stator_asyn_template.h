// The induction-machine stator template: one slot pitch of a semi-closed slot (slot opening,
// wedge region, free height, upper layer, intermediate layer, lower layer, flat, rounded or
// circular bottom) with an optional air-gap band below the bore, laid as node chains, meshed,
// given soft iron, mirrored about the slot axis and copied round the bore.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quelm::model {

// The name under which the template dispatcher and the script template reader start it.
inline constexpr std::string_view kStatorAsynName = "STATOR_ASYN";

// Texts of the checks.
inline constexpr std::string_view kStatorLayersLow =
    "No of layers<1, not possible with ASYN_STATOR;                   corrected: layers=1";
inline constexpr std::string_view kStatorLayersHigh =
    "No of layers>2, not possible with ASYN_STATOR;                   corrected: layers=2";
inline constexpr std::string_view kStatorTooHigh =
    "HS1+HK1+HO1+HCUO1+HZW1+HCUU1 .GE. (DA1-DI1)/2 =>                   That is wrong!";
inline constexpr std::string_view kStatorNoLowerLayer = "HCUU1 have to be .GT. 0!";
inline constexpr std::string_view kStatorNoTeeth =
    "The number of teeth total or generated teeth is 0.";
inline constexpr std::string_view kStatorTooManyTeeth = "number of teeth total .GT. generated teeth";

// `nodechain_stator_asyn_main`.
//   par      parameters 1..16 (par[i - 1] is parameter i), lengths in mm: DA1, DI1, HS1, BS1,
//            HK1, BN1, BN1S, HKR1, HO1, HCUO1, HZW1, HCUU1, layers, COEFF, AIRGAP, iron length
//            fraction; corrected entries (1, 3, 4, 6, 7, 8, 10, 11, 13) are written back.
//   gpar     gpar[0] slots on the full circle when ipar[0] is 0; gpar[2] reference angle (deg).
//   ipar     ipar[0] slots on the full circle, ipar[1] slot pitches to build.
//   ierr     0 after a build, 1 when the template refused the parameters or a mesh, mirror or
//            copy step failed (a failed mirror or copy ends the build).
//   mode     not read (the dispatcher passes 1).
//   yoke_nodes  out: nodes of the yoke arc of one half slot after a build with nodes.
//   iron     curve key (rounded) and relative permeability of the iron; a key of exactly 0
//            takes the current curve key with permeability 1000.
// The caller saves the undo copy of the model before (the copies restore it on failure).
void nodechain_stator_asyn_main(std::span<float> par, std::span<const float> gpar,
                                std::span<const std::int32_t> ipar, int& ierr, int mode,
                                int& yoke_nodes, std::span<const float> iron);

}  // namespace quelm::model
