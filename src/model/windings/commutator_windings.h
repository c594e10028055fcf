// The commutator armature winding and its current file: least versions of this release.
#pragma once

#include <span>
#include <string>

namespace quelm::model {

// `gen_cmm_winding`: the commutator armature winding from par(1..13) (kind, two commutator
// pitches, direction, poles, slots, slots in the model, wires, current, winding type, layers,
// pitch factor, d.c./a.c.). Not built in this release: status 1 and the message "gen_cmm_winding
// is not available in this version", nothing changed.
void gen_cmm_winding(std::span<const float> par, int& status, std::string& message);

// `lua_cmm_generation`: the commutator-current file of the model's windings. Status 1 and
// " This model has no windings " without windings; otherwise, in this release, status 1 and
// "lua_cmm_generation is not available in this version".
void lua_cmm_generation(int& status, std::string& message);

// `eximp_windings` in its export mode (-1): the winding table of the model as text. Not built in
// this release: status 1 and "eximp_windings is not available in this version".
void eximp_windings(int mode, int count, std::span<const float> par, int& status,
                    std::string& message);

}  // namespace quelm::model
