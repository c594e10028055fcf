// What the fast calculation drivers share beside the path set-up: the windings found as the
// run's winding tables, the boundary-condition test of the model, the preview of the winding
// currents over one period, the winding-current block of their result files and the model put
// back at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {
struct ModelDb;
}

namespace quelm::calc {

// The windings found by the winding evaluation as the run's winding tables: the key in both
// key columns, a wire winding in both kind columns, no second key and `second_kind` as the
// kind of the second entity. Enters the first `count` (within the table) and gives that number.
int enter_found_windings(std::span<const std::int32_t> keys, int count, int second_kind);

// The boundary-condition test of the fast runs: refreshes the nonlinear flag (and the
// curves-loaded word when curves are attached) and the model extents, then tests the node
// boundary conditions. Gives the fault, " Boundary conditions not defined !!" or " Zero potentail
// not defined !!", trimmed, and in `text2` blank-padded to 60 characters; "" when the conditions
// hold. `text1` is 60 blanks.
std::string fast_bcond_fault(std::string& text1, std::string& text2);

// `plot_wdg_currents`: draws the currents of the first 20 windings of the run, at the
// amplitudes the run gave them, at 25 points over one period of the movement (degrees, mm, or
// ms in a run over time) in the windings' colours.
void plot_wdg_currents();

// The block of the result file with the currents of the first three windings of the run: a
// line of "[" and 56 asterisks, the title (" winding currents " or "Fixed winding currents "),
// "Current phase a      [A]:" .. "c" with a tab and the current in G11.4, an empty line.
void write_winding_currents(int unit, std::string_view title, float ia, float ib, float ic);

// The model database as a run found it, put back at the run's end. With `keep_field` the
// potentials and reluctivities of the last solution stay (when the mesh still has their sizes),
// so the field of the run can be shown and evaluated afterwards. The mesh index is made anew.
void restore_model_keeping_field(const model::ModelDb& saved, bool keep_field);

}  // namespace quelm::calc
