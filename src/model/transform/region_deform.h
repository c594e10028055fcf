// Deformation of a finished model without meshing it again: the nodes of one part of the
// machine move and the elements follow them. The selection takes what lies inside or outside
// a closed path (usually through the air gap); the selected nodes are then shifted by a vector
// (static eccentricity) or deformed into an ellipse (ovality), the teeth of a slotted part
// moving rigidly with their feet. Testing the result for crossing chains and undoing a failed
// deformation is the callers' work.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Tooth feet picked at most (the capacity of the tooth-foot list).
inline constexpr int kMaxTeethFeet = 200;
// The question asked when no tooth foot is known yet.
inline constexpr const char* kAskTeethFeet = "Define feet point center of all teeth ";

// `translate_nodes`: adds (dx, dy) to every listed node, then puts the chains' mid-side nodes
// back between their end nodes.
void translate_nodes(float dx, float dy, std::span<const std::int32_t> nodes);

// `deform_region_nodes`: the elements wholly inside the polygon of the first np - 1 points of
// xs, ys (the last point repeats the first) and their nodes, each once, in element order. An
// element needs all its corner (and mid-side) nodes strictly inside; one node on the outline
// keeps it out. A model without elements gives the end nodes of the node chains that lie inside
// and no element.
void deform_region_nodes(int np, std::span<const float> xs, std::span<const float> ys,
                         std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes);

// `deform_region_nodes_2`: the same for what lies outside: an element is taken when none of its
// nodes is strictly inside (nodes on the outline go with the outside).
void deform_region_nodes_2(int np, std::span<const float> xs, std::span<const float> ys,
                           std::vector<std::int32_t>& elements, std::vector<std::int32_t>& nodes);

// `add_teeth_feet`: appends to the model's tooth-foot list the listed nodes it does not hold
// yet, in the order in which the deformation reads the feet (by angle counter-clockwise from
// the +x axis, 0 to 2 pi), while the list has room. The slot templates give it the feet of the
// teeth they build.
void add_teeth_feet(std::span<const std::int32_t> nodes);

// `def_teeth_feet`: elliptic deformation of the listed nodes with amplitude amp (m) in a polar
// model: every node first moves radially by amp / 2 (inwards for mode >= 1, outwards else);
// the side of the foot circle away from the teeth then takes the shape of an ellipse whose
// semi-axes differ by amp, while the nodes of each tooth follow the move of their foot
// rigidly. Mode 1 is the selection outside the air-gap path (the stator with its teeth
// pointing in), mode 2 the selection inside; mode 0 only shifts a region with iron. `radius`
// is the reference radius when the elements hold no iron. The tooth feet come from the model's
// tooth-foot list (which the slot templates fill for their stators); when it is empty the user
// is asked to pick them (nothing happens when none is picked). Tooth nodes are left negated in
// `nodes`.
void def_teeth_feet(float amp, float radius, std::span<const std::int32_t> elements,
                    std::span<std::int32_t> nodes, int mode);

}  // namespace quelm::model
