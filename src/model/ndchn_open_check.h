// The check that the node chains form closed outlines before superelements are defined.
#pragma once

#include <string>

namespace quelm::model {

// Tidies the node-chain table (records without nodes, duplicate records joining the same two
// nodes) and finds the chains with an open end (a node that only one chain reaches). Result 0
// none; 1 some, with "Red lines are open ended, delete or continue " (or the green variant
// while node chains are drawn in colour 1) in `message` and the chains marked; with `ask` 1 or
// more the user is asked whether to delete them, and the result is -1.
int check_open_ndchn(int ask, std::string& message);

}  // namespace quelm::model
