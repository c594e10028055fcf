// The protocol file beside the model: one line per call, the caller's text in 80 columns, two
// blanks and the time of day as "hh:mm.ss". The file stays closed between lines, so that its
// content is complete on disk while a long calculation runs; the unit variable is negative
// while the file is closed and keeps its number reserved in the unit pool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelm::store {

// Appends one line to the protocol file `name`. A name shorter than 3 characters writes nothing.
void write_protocol(std::int32_t& unit, std::string_view name, std::string_view text);

// The protocol line for the text at the given time of day.
std::string protocol_line(std::string_view text, int hour, int minute, int second);

}  // namespace quelm::store
