// The model key list of a turbogenerator model ("<model>.TU7" in the current directory): what
// the model build and the runs leave in the record and the key file does not hold (boundary
// distances, grid divisor, densities, the operating point, run settings, strand angles, curve
// keys, the conductor marker lists and the reference points of the region kinds), so that a
// model already in the database can be taken up again without a rebuild.
#pragma once

#include <string>
#include <string_view>

#include "model/turbo/sm_model_common.h"

namespace quelm::model {

// Writes the key list of the record to `path`. Line 5 holds the key-file path: a path of up
// to 30 characters in 30 columns, a longer one whole (cut, the model could not be taken up).
void sm_write_model_key_list(std::string_view path, const SmModelCommon& from);

// Reads the key list `path` into a copy of `into`, which takes it over when the whole list was
// read: status 0. Status 2 with the message (75 characters) when the file is missing (" File
// XXX.TU7 does not exist !"), cannot be read, ends early or holds a count beyond the record's
// tables (6 strands, 16 strand numbers, 501 as a marker count, list numbers 1..11); `into`
// stays as it was then.
void sm_read_model_key_list(std::string_view path, SmModelCommon& into, int& status,
                            std::string& message);

// `sm_save_modell`: the key list of the record to "./<model>.TU7".
void sm_save_modell();
// `sm_get_modell`: the key list "./<model>.TU7" into the record; status 0 or 2 and the message.
void sm_get_modell(int& status, std::string& message);

}  // namespace quelm::model
