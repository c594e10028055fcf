// The check that the node chains form closed outlines before superelements are defined.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr std::string_view kRedOpenEnds = "Red lines are open ended, delete or continue ";
inline constexpr std::string_view kGreenOpenEnds = "Green lines are open ended, delete or continue";

// Tidies the node-chain table (records without nodes go; of two records joining the same two
// nodes the earlier one is deleted) and finds the chains with an open end (a node that only one
// chain reaches, counted before the duplicates go). Result 0 none; 1 some, with the red text
// (or the green one while node chains are drawn in colour 1) in `message` and the chains
// marked in that colour; with `ask` 1 or more the user is asked whether to delete them (No
// proposed: the result stays 1; Yes deletes them with the mesh around them: -1). Sets
// `ndchn_check_flag` on entry and clears it after asking; writes the parameter file.
int check_open_ndchn(int ask, std::string& message);

inline constexpr std::string_view kChainsNotClosed =
    " Node-chains are not closed. Check node-chains!!";

// `check_nc_closed`: whether a menu that needs closed regions may go on. Chains known to be
// closed (`ndchn_check_flag` still set by a check without open ends and no chain stored since)
// pass at once; otherwise the interactive check runs, and open chains give `stop` 1 and the
// message above.
void check_nc_closed(int& stop);

}  // namespace quelm::model
