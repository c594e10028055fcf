// The limits a part must fit before any of it is laid: the model's extent (the drawing window
// ends at 100,000 mm), the nodes the model holds, and the nodes of one straight chain. The
// template readers check their lengths and counts here, the node-chain commands the counts
// their node distance asks for, and the chain store every point it is handed, so that a value
// far beyond what a machine can be is refused with its name instead of growing the model's
// tables and indexes without bound.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Largest coordinate of a model, in metres: the bound of the drawing window.
inline constexpr double kModelExtent = 100.0;

// Status of a value refused by these checks.
inline constexpr int kStatusBeyondLimits = 14002;

// Whether the point is finite and within the model's extent.
bool within_model_extent(double x, double y);

// A length of a part, `metres` as a number in metres and `shown` as the user gave it in
// `unit` ("mm"): 0 when it is finite and its magnitude within the model's extent; else
// kStatusBeyondLimits and "m.airgap = 1e+30 mm lies beyond the model's extent (100000 mm)".
int check_part_length(std::string_view name, double metres, double shown, std::string_view unit,
                      std::string& message);

// A count of what a part lays (slots, poles, layers, magnets): 0 when its magnitude does not
// exceed the nodes the model holds (each item needs one at least); else kStatusBeyondLimits and
// "m.num_sl_gen = 1e+09 is more than the model holds (80000 nodes)".
int check_part_count(std::string_view name, double count, std::string& message);

// The nodes of one straight chain: 0 up to the largest chain (499); else kStatusBeyondLimits
// and "m.num_nodes = 1000 is more than one node chain holds (499 nodes)".
int check_chain_nodes(std::string_view name, double count, std::string& message);

// The largest magnitude of a relative node distance (m.nodedist of the templates: a factor on
// the template's own node distance, 1 as it is, a few units for a coarse mesh; a template
// whose mesh grows too large raises it by a few tenths). Far below it every chain of a part
// has its fewest nodes already.
inline constexpr double kMaxRelativeNodeDistance = 100.0;

// A relative node distance: 0 when it is finite and its magnitude at most
// kMaxRelativeNodeDistance (0 and the sign keep the meaning each template gives them); else
// kStatusBeyondLimits and "m.nodedist = 1e+30 is no relative node distance (its magnitude is
// at most 100, 1 the template's own)".
int check_relative_node_distance(std::string_view name, double value, std::string& message);

// The nodes a chain of `length` needs at the node distance `distance` (both in one unit), as a
// real: the intervals plus one; infinite for a distance that is not above 0.
double nodes_at_distance(double length, double distance);

// A node distance for a chain of `length`: 0 when the nodes it needs (nodes_at_distance) do not
// exceed the nodes the model holds; else kStatusBeyondLimits and "the node distance 1e-09 would
// need more nodes than the model holds (80000) on a chain of length 10".
int check_node_distance(double length, double distance, std::string& message);

}  // namespace quelm::model
