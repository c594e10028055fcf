// Winding groups of the time stepping: an open group, a star connection or a cage, and the
// windings that belong to them (a winding belongs to at most one group).
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace quelm::ts {

// Group types.
inline constexpr int kGroupOpen = 0;
inline constexpr int kGroupStar = 1;
inline constexpr int kGroupCage = 2;

// A new group (the lowest free key) with the first four characters of the name, the type and
// the value. Status 1 "Group creation failed" (key 0) when all groups are in use.
Status lua_def_new_grp(std::string_view name, int type, int value, int& key, std::string& message);
// The winding joins the group (leaving any other). Status 1 "Winding key invalid", 2 "Group key
// invalid"; the winding is tested first.
Status lua_add_wdg_to_grp(int group, int winding, std::string& message);

}  // namespace quelm::ts
