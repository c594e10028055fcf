// The temperature file: the node temperatures of each transient thermal run, one field per
// run, in a text file named after the model with the extension "tst" in the working
// directory. Layout: "(A20,I10)" "NumberOfNodes" and "NumberOfElements" with the model's
// counts; then per field "(A10,E15.7)" "EndTime" and the end time (s), the 60-character column
// header, and one "(I10,'  ',E15.7,'  ',E15.7,'  ',E15.7)" row per node in table order: key,
// x and y (m), temperature (K above 20 °C).
#pragma once

#include <span>
#include <string>

#include "calc/thermal/therm_records.h"

namespace quelm::calc {

// The file's name: the model name (its file part) with the extension "tst".
std::string temperature_file_name();

// `write_temperatur_to_file`: appends the present node temperatures as one field; a file
// whose counts are not the model's is started anew.
void write_temperatur_to_file(float end_time);

// `read_temperatur_from_file`: the start values of the last field of the file (through
// `copy_start_temps`). Returns 0, or 1 (all values 0) with `refusal` saying why and at which
// line of the file: there is no file or no field, its counts are not the model's, a field
// holds fewer or more rows than NumberOfNodes, a row does not read, a number has no decimal
// point (E15.7 would read "-1000" as -0.0001), a row's key is no node of the model or stands
// twice in its field, its coordinates are not its node's, or a temperature is not finite or
// lies outside -293.15 (absolute zero) .. 100000 K above 20 °C.
[[nodiscard]] int read_temperatur_from_file(const ThermRecords& r, std::span<double> t, std::string& refusal);

}  // namespace quelm::calc
