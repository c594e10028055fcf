/*
 * Compares lengths, counts and node distances with fixed limits and turns a failed comparison into
 * a status and a message. The checks share one pattern: they clear the caller's message, return 0
 * when the magnitude passes, and otherwise build the text and hand it to refuse. The tests ask
 * whether a value is within its limit, not whether it is beyond it, so a NaN fails them and is
 * refused too.
 */
#include "model/chains/chain_limits.h"

#include <cmath>
#include <limits>

#include "base/text_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {

int refuse(std::string& message, std::string text) {
  message = std::move(text);
  return kStatusBeyondLimits;
}

}  // namespace

bool within_model_extent(double x, double y) {
  return std::fabs(x) <= kModelExtent && std::fabs(y) <= kModelExtent;
}

int check_part_length(std::string_view name, double metres, double shown, std::string_view unit,
                      std::string& message) {
  message.clear();
  if (std::fabs(metres) <= kModelExtent) return 0;
  std::string u;
  if (!unit.empty()) u.append(" ").append(unit);
  // The limit is converted to the user's unit by the ratio of the two values: 1e30 mm is 1e27 m,
  // so 100 * 1e30 / 1e27 names 100000 mm.
  const double extent = metres != 0.0 ? kModelExtent * shown / metres : kModelExtent;
  return refuse(message, std::string(name) + " = " + number_text(shown) + u +
                             " lies beyond the model's extent (" +
                             number_text(std::fabs(extent)) + u + ")");
}

int check_part_count(std::string_view name, double count, std::string& message) {
  message.clear();
  // Only the magnitude is tested: -5 passes, so callers cannot take a 0 as proof of a positive
  // count.
  if (std::fabs(count) <= kMaxNodes) return 0;
  return refuse(message, std::string(name) + " = " + number_text(count) +
                             " is more than the model holds (" + std::to_string(kMaxNodes) +
                             " nodes)");
}

int check_chain_nodes(std::string_view name, double count, std::string& message) {
  message.clear();
  if (std::fabs(count) <= kMaxLineNodes) return 0;
  return refuse(message, std::string(name) + " = " + number_text(count) +
                             " is more than one node chain holds (" +
                             std::to_string(kMaxLineNodes) + " nodes)");
}

int check_relative_node_distance(std::string_view name, double value, std::string& message) {
  message.clear();
  if (std::fabs(value) <= kMaxRelativeNodeDistance) return 0;
  return refuse(message, std::string(name) + " = " + number_text(value) +
                             " is no relative node distance (its magnitude is at most " +
                             number_text(kMaxRelativeNodeDistance) + ", 1 the template's own)");
}

double nodes_at_distance(double length, double distance) {
  // The negated comparison catches NaN along with zero and negative distances; the infinity then
  // fails the limit in check_node_distance.
  if (!(distance > 0.0)) return std::numeric_limits<double>::infinity();
  // Not rounded: length 10 at distance 4 gives 2.5 + 1 = 3.5.
  return std::fabs(length) / distance + 1.0;
}

int check_node_distance(double length, double distance, std::string& message) {
  message.clear();
  if (nodes_at_distance(length, distance) <= kMaxNodes) return 0;
  return refuse(message, "the node distance " + number_text(distance) +
                             " would need more nodes than the model holds (" +
                             std::to_string(kMaxNodes) + ") on a chain of length " +
                             number_text(length));
}

}  // namespace quelm::model
