// The place of a macro in the macro tables by its name (`find_cad_param_name`).
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// `find_cad_param_name`: the first place (group 1..30 outer, entry 1..30 inner) whose
// 15-character macro name equals `name` after blank padding (trailing blanks do not count,
// case does); a blank name is never found. Found: status 0, group and entry set. Not found: status 1, message "Name does
// not exist" blank-padded to message_len (cut when shorter), group and entry unchanged.
void find_cad_param_name(std::string_view name, int& group, int& entry, int& status,
                         std::string& message, int message_len = 20);

}  // namespace quelm::model
