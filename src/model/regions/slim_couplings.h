// Couplings of the nodes of slim elements, made before a field solution: the apex node of a flat
// triangle is tied to the near end of its long side (by the slim-element steps), and the ties of
// the last solution are removed first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelm::model {

// Removes every coupling made for slim elements: the nodes with a negative partner lose partner,
// code, both given values and their condition value.
void node_bc_arrays();

// Removes the old couplings and makes them anew over every superelement (pass 1, the condition
// hand-over, repeated on the first superelement while it changes; pass 2, the couplings, once
// over each). `superelements` gets the keys of all superelements. Returns 1 when a node changed.
int couple_slim_elements(std::vector<std::int32_t>& superelements);

// The same over the listed superelements only (keys by absolute value, taken in key order);
// the couplings of the last solution are removed everywhere first.
int couple_slim_elements_listed(std::span<const std::int32_t> se_keys);

// The notice of the field solutions after a pass that tied nodes: the tied nodes are marked in
// red (marker *) in the model drawing.
inline constexpr std::string_view kSlimSimplifiedText =
    " Slim elements have been simplified at RED * !!";

}  // namespace quelm::model
