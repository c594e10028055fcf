// The key file of a turbogenerator (extension "DAT"): its rated data and dimensions, one value
// a line after a 50-character label, 62 fixed lines and five blocks of 32 lines, one per rotor
// slot kind (222 lines). The labels document the file for a hand edit; the reader goes by
// position. The file holds the line values of voltage and current, the record strand values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/turbo/sm_model_common.h"

namespace quelm::model {

inline constexpr int kSmKeyFileLines = 222;
inline constexpr int kSmKeyFileEnoughLines = 215;  // a read of at least this many lines is good

// What one read of a key file found.
struct SmKeyFileRead {
  bool ok = false;
  int line = 1;          // the line that failed (the first missing one at an early end)
  std::string message;   // " Error reading "<name>", at line: NNN" (80 characters at most)
  // The real values the field cut or scaled, each beside the text it came from: "Zeile 18
  // (DAS): "57E0" ohne Dezimalpunkt mit 7 Nachkommastellen gelesen als 5.7e-06".
  std::vector<std::string> notes;
};

// Reads the key file `path` into `into` by position: every value reached is stored there.
// A real field is read as F13.7, but a number without a point or an exponent is refused at its
// line (it would come back scaled by 1e-7); a value with an exponent and no point is taken
// scaled, one longer than the 13 columns cut, each with a note. Line 54 is RNZID as six
// characters. Good when at least 215 lines were read; the derived values are not computed
// here.
SmKeyFileRead sm_read_key_file(std::string_view path, SmModelCommon& into);

// `inputf`: after "Do you want to stop?" (No goes on; batch answers No) reads the file of
// `dat_file_name` into a copy of the record; a good read (ok 1) is derived (rated point,
// strand values) and becomes the record, its notes of cut or scaled values written into the
// protocol, a failed one (ok 0) leaves the record as it was and reports on the message line
// and the standard output. `copy_out`, when given, receives the
// copy as read (what a failed read reached over the record's values, voltage and current as
// strand values); `message_out` the
// failure text; `notes_out` the notes of a good read (for a caller without the protocol: a
// script shows them in its log).
void inputf(int& ok, SmModelCommon* copy_out = nullptr, std::string* message_out = nullptr,
            std::vector<std::string>* notes_out = nullptr);

// Writes the key file `path` from `from` (with `rotor_slot_number` the nearest integer of
// RNZID): to a file beside it that replaces the old one when complete. A value that its field
// cannot hold (RNZID outside 0.005 to 999.99, an integer beyond six columns, a real that is
// not finite) refuses the write: status 1, the message names the field, the old file stays.
// Status 2 when the file cannot be written.
int sm_write_key_file(std::string_view path, SmModelCommon& from, std::string& message);

// `outputf`: `sm_write_key_file` of the record to `dat_file_name`; a refusal is shown on the
// message line. Returns its status.
int outputf();

// `sm_parse_fixed_real`: the six characters of RNZID (" 36.00", "   .50"); error 1 when no
// digit 1..9 occurs, else the value (a sign and other characters count as the digit 0).
void sm_parse_fixed_real(std::string_view text, float& value, int& error);

}  // namespace quelm::model
