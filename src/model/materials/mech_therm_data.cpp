/*
 * Keeps the node lists of 80000 entries unallocated until they are first written, so that reading,
 * clearing and comparing all treat an empty list as one full of zeros.
 */
#include "model/materials/mech_therm_data.h"

#include <algorithm>

namespace quelm::model {

MechNodeLists::List& MechNodeLists::list(int j) {
  List& l = lists.at(static_cast<std::size_t>(j));
  if (l.empty()) l.assign(kListLength, 0);
  return l;
}

std::int32_t MechNodeLists::entry(int j, int k) const {
  const List& l = lists.at(static_cast<std::size_t>(j));
  return l.empty() ? 0 : l.at(static_cast<std::size_t>(k));
}

void MechNodeLists::clear_list(int j) {
  List& l = lists.at(static_cast<std::size_t>(j));
  std::fill(l.begin(), l.end(), 0);
}

namespace {
bool same_list(const MechNodeLists::List& a, const MechNodeLists::List& b) {
  if (a.size() == b.size()) return a == b;
  // Different sizes mean that one list was never allocated, so the two are equal when the
  // allocated one holds only zeros, as it does after clear_list.
  const MechNodeLists::List& full = a.empty() ? b : a;
  return std::all_of(full.begin(), full.end(), [](std::int32_t v) { return v == 0; });
}
}  // namespace

bool MechNodeLists::operator==(const MechNodeLists& o) const {
  for (std::size_t j = 0; j < lists.size(); ++j)
    if (!same_list(lists[j], o.lists[j])) return false;
  return counts == o.counts && total == o.total && values == o.values;
}

}  // namespace quelm::model
