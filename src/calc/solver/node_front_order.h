// Node order of the time-harmonic equation numbering: a front that starts at an extreme node
// advances from element to element, held back by a threshold on the coordinate along the
// model's longest extent (the angle in a polar model) that moves forward in a fixed number of
// steps, so that nodes close together along it get close positions in the order.
#pragma once

#include <vector>

namespace quelm::calc {

// count receives the number of ordered nodes, order their keys (the start node first), p the
// projected coordinate of every node by node key. Nodes the front cannot reach (a region joined
// to the rest by no element, a node of no element) stay unordered, so count stays below NUMND.
// The coordinate system is left as it was.
void order_nodes_front(int& count, std::vector<int>& order, std::vector<float>& p);

}  // namespace quelm::calc
