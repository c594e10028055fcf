// The flux and inductance menu of the evaluation stage (mask MFFLUX; C_MFFLUX and C_MFFLAC of
// a time-harmonic model without and with a frequency): the flux and self inductance of one
// region (or of a node or element against a second one), the mutual inductance of two circuits,
// the index-matrix menu and the winding-matrix analysis of synchronous machines. The regions
// are chosen by type on the mask and pointed at in the model; each result goes into the list
// file of the evaluation stage.
#pragma once

#include <string_view>

namespace quelm::ui {

// The menu codes in item order (1 FLUXLI .. 5 EXIT).
inline constexpr std::string_view kFluxMenuItems = "FLUXLIMUTINDGENMTXSM_MTXEXIT  ";
inline constexpr int kFluxMenuCount = 5;
enum FluxMenuItem { kFluxSelf = 1, kFluxMutual, kFluxIndexMatrix, kFluxSmMatrix, kFluxExit };

// The region-type entries (15 characters, from 1) and their kind codes: Winding 7,
// Subregion 6, Superelement 5, Element 1, Node 0, "VP = 0.0" 11 (no region); the three-entry
// list of region 2: Element 1, Node 0, "VP = 0.0" 11.
inline constexpr int kFluxChoiceWidth = 15;
int flux_kind_of_entry(int entry);
int flux_kind_of_entry2(int entry);
// Back from a kind code to the entry: the six-entry list (any other code 0) and the
// three-entry list (5, 6, 7 and 11 give 3; any other code 0).
int flux_entry_of_kind(int kind);
int flux_entry2_of_kind(int kind);

// `fem_flux_menu`: the menu until EXIT; `list_unit` is the evaluation stage's list file
// (rewound at entry, ended at EXIT).
void fem_flux_menu(int list_unit);

}  // namespace quelm::ui
