// The computational side of the script command `connect_models`: stator and rotor built by a
// script (by templates or by hand) are joined across the air gap, and the joined model's outer
// boundary and boundary conditions are checked. With meshing switched off the command ends the
// DXF capture of the geometry instead.
#pragma once

#include <string>

namespace quelm::qsl {

// Messages of join_stator_rotor.
inline constexpr const char* kTextDxfExportCompleted = "DXF Export completed";
inline constexpr const char* kTextDxfExportFailed = "DXF Export failed";
inline constexpr const char* kTextModelNotDefined = " Model not defined  ";
inline constexpr const char* kTextRedChainsNoMesh =
    "Red ndchns have no mesh on one side boundary-conditions set Vp=0 ";
inline constexpr const char* kTextNoBoundaryConditions = " Boundary conditions not defined !!";
inline constexpr const char* kTextNoZeroPotential = " Zero potential not defined !!";

// Statuses of join_stator_rotor beside 0 (joined and checked), -3 (DXF capture finished) and
// the join's own failures.
inline constexpr int kJoinNoModel = 1;
inline constexpr int kJoinOneSidedChains = 2;  // chains meshed on one side only got value zero
inline constexpr int kJoinBcondIncomplete = 3;
// The DXF capture ended but its drawing could not be written whole ("DXF Export failed").
inline constexpr int kJoinDxfFailed = 4;
// Warnings (the model is joined and checked): the rotor turned against the stator, joined by
// slanted chains; one part built by a template and no other part to join it to.
inline constexpr int kJoinRotorTurned = -1;
inline constexpr int kJoinOnePartOnly = -2;
inline constexpr const char* kTextStatorAlone = "only a stator was built, no rotor to join";
inline constexpr const char* kTextRotorAlone = "only a rotor was built, no stator to join";

// `join_stator_rotor`: status in: above 0 means no model; out: 0, -3, 1, 2, 3, 4, the failure
// of the join, or a warning -1 or -2 when the checks found nothing to say. A model not made by
// both a stator and a rotor template has its saved air-gap corners cleared (the join then
// searches the boundary loops) and its magnets scanned first.
// The message is blank-padded to len.
void join_stator_rotor(int& status, std::string& message, int len);

}  // namespace quelm::qsl
