// The Global section of an IGES file: delimiters, model space scale and unit flag. No IGES
// entity is read: an IGES import brings the length unit and no geometry.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// CAD error codes of the Global-section reader.
inline constexpr int kIgesBadParameter = 8005;   // a count, the scale or the unit unreadable,
                                                  // or no Global section
inline constexpr int kIgesBadDelimiters = 8011;  // the section starts in neither accepted form
inline constexpr int kIgesGlobalTooLong = 8012;  // more than 512 characters
inline constexpr int kIgesBadScale = 8013;       // model space scale below 1e-20
inline constexpr int kIgesBadUnitFlag = 8014;    // unit flag outside 1 to 11

// Leaves the unit at the start of a line-structured file: the file itself, or, for a stream
// of 80-byte records without line ends, the copy "cad.tmp" in the current directory made of
// its records one a line (then `unit` is the unit of the copy; the file itself is closed and
// kept). An empty file stays as it is. False, the file closed and kept (`unit` 0) and `reason`
// saying why, for a stream that is no regular file (a device, a pipe) or one longer than
// io::kLargestTextFile bytes: its copy would have no end, or fill the disk.
bool check_iges_format(int& unit, const std::string& file_name, std::string& reason);

// Reads the Global section on the unit: parameter and record delimiters (parameters 1 and 2),
// the model space scale (13) and the unit flag (14, 2 when the file has none). Status 0 rewinds
// the file; a CAD error code closes it (`unit` 0), `record` holding the failing parameter or
// record and `reason` what is wrong with the file `file_name` (the file the user named, also
// when the unit reads its copy) and its line ("Error in File-data, the unit flag (parameter 14)
// 12 lies outside 1 to 11 (line 2 of part.igs)"). A file without a Global section (an empty
// file, a file of other text) or one that ends inside it is no IGES file: status 8005, its
// reason as the record.
void read_iges_global_par(int& unit, int& iges_unit_flag, float& scale, char& parameter_delimiter,
                          char& record_delimiter, std::string& record, int& status,
                          std::string& reason, std::string_view file_name);

// The refusal of an IGES import once its Global section has been read: its entities are not
// imported, and the text names the unit the file gave ("IGES entities are not imported: only
// the unit was read (m)"; "unknown, taken as mm" for a flag other than 1, 2, 6 and 10).
std::string iges_import_refusal(int iges_unit_flag);

}  // namespace quelm::model
