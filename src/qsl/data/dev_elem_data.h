// The element data commands `get_elem_data` and `set_elem_data`: stored element data, solution
// quantities (flux density, current density, loss densities), geometry (corners, centroid,
// area) and the flux density stored by a multi-position run; and the element operations the
// other data commands share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

// The element item reader; the two steps serve "induc(x)" and "induc()" only.
bool dev_read_elem_data(int acc, int& key, std::string_view name, int move_step, int load_step,
                        DevData& data);
// Writes "mag", "reluc" or "perm" (two values each; permeabilities at least 1e-6, stored as
// their reciprocals); false with the reason. Nothing is written on a failure.
bool dev_write_elem_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message);

// Mean of the coordinates of the element's nodes (metres).
void elem_centroid(int key, float& x, float& y);
// Sum of the element areas (square metres).
float elem_list_area(std::span<const std::int32_t> keys);
// Eddy-current loss and current of the element in the time-harmonic solution or the transient
// state; the loss of a time-harmonic solution halved when the field frequency is positive
// (peak phasors to mean power). False for an element that is no conductor (zeros).
bool elem_loss_current(int key, float& loss, float& cur_re, float& cur_im);
// Whether the field held carries eddy currents in its conductors (a time-harmonic one,
// `time_harmonic_field`, also that of a magnetostatic problem solved at a frequency, and the
// transient state): its current densities, currents and losses of a conductor are then those
// of its elements.
bool dev_eddy_solution();
// Whether the current and current density of superelement `se` come from the field (an eddy
// solution and a conducting superelement) rather than from its impressed current density.
bool dev_current_from_field(int se);
// An item that reads the field of a model that holds none fails with the reason every field
// query gives (`calc::kNoFieldSolution`): true after the failure is set in `data`. Asked with
// the time-stepping buffer in place in a transient problem.
bool dev_refuse_without_field(DevData& data);
// Number of equal pairs among the node keys of two elements.
int elem_common_nodes(int key_1, int key_2);

int qsl_get_elem_data(lua_State* L);
int qsl_set_elem_data(lua_State* L);

}  // namespace quelm::qsl
