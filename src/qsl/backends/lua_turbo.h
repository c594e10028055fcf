// Computational side of the turbogenerator script command `turbo_dat`.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// The key file named by the script variable `DAT_FILE` (".DAT" appended unless the name ends
// in it, in any case) is read into the turbogenerator record. After a good read the record's
// key file stays the file read and the check listing of the data read is written to
// "TEST_OUT.DAT"; status 0. A failed read leaves the record as it was, lists what the read
// reached in "TEST_OUT.DAT" too, and gives status 1 with the reader's message; status 2 when
// the listing cannot be written. An undefined `DAT_FILE` raises "Parameter \"DAT_FILE\"
// undefined".
void lua_turbo_dat(int& status, std::string& message);

// The name `turbo_dat` reads: the given name with ".DAT" unless it ends in it.
std::string turbo_dat_file_name(std::string_view given);

}  // namespace quelm::qsl
