// Computational side of the turbogenerator script commands `turbo_dat`, `turbo_model` and
// `turbo_start`.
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

// `turbo_model`: the model of one pole pitch built from the key data with the curve files of
// `ROTOR_MC` and `STATOR_MC` (".MC" appended unless a name ends in it); after a good build the
// parameter file and the model file are written. A failed build gives status 1 with the
// build's message and saves nothing.
void lua_turbo_model(int& status, std::string& message);

// `turbo_start`: the start-up of the turbogenerator menus (protocol, take-up of the model in
// the database). A model a script opened ends there (the protocol's begin and end); otherwise
// the main menu is not there yet: status 1 with "turbo_start is not available in this version".
void lua_turbo_start(int& status, std::string& message);

// The curve file name `turbo_model` uses: the given name with ".MC" unless it ends in it.
std::string turbo_curve_file_name(std::string_view given);

// The name `turbo_dat` reads: the given name with ".DAT" unless it ends in it.
std::string turbo_dat_file_name(std::string_view given);

}  // namespace quelm::qsl
