// The access codes of the cursor and read routines of the model tables (`set_<x>ptr`,
// `read_<x>`, the list readers): which record a call means.
#pragma once

namespace quelm::model {

inline constexpr int kFirstRecord = 0;  // the first used record (every code but 1 and 2)
inline constexpr int kNextRecord = 1;   // the next used record after the cursor
inline constexpr int kByKey = 2;        // the record of the given key

}  // namespace quelm::model
