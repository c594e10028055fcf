// Reading the attached curves for a calculation, and the small readers of one attached curve.
//
// Superelements name a curve record by its key; the record holds the path of the curve file
// (80 characters) and the curve's base name (40). Before a nonlinear solution every curve file
// in use is read into the per-key store with its splines. Every curve file is read in the form
// its name asks for (".MCA" text, else binary records).
#pragma once

#include <string>

namespace quelm::model {

// Statuses.
inline constexpr int kMcNoRecords = 1;         // read_mc_file: there are no curve records
inline constexpr int kMcMissing = 2;           // read_mc_file: a curve in use is missing or damaged
inline constexpr int kMcFileNotFound = 13002;  // curve file not found or not convertible
inline constexpr int kMcNoKey = 13004;         // no curve key
inline constexpr int kMcSatNotFound = 13005;   // curve file not found for the saturation
inline constexpr int kMcFileRefused = 13006;   // the curve file's data refused by its reader

// Reads the curve file of every curve key in use into the per-key store and builds its
// splines; the curves count as loaded (status 0) only when every one of them was read.
// Status 1: no curve records. Status 2: a superelement names a curve without a record, a
// missing file (message "Missing file in dir: " and the base name) or a damaged one (the
// file-data message and the base name); the regions are marked, " Magnetic curve not
// attached!!" (and "Attach magnetic curves first !!") is shown. A damaged file leaves its
// curve record and that key's data as they were. `message` is cut to `message_length`.
void read_mc_file(int& status, std::string& message, int message_length);

// The identification's loading of every attached curve: a file only under the name its record
// holds, always in the binary form (left so), with the splines the calculation's loading builds
// (the identification's solutions look the iron up in them). Status 0 when every curve was read
// (the curves count as loaded); 1 without curve records or with a curve file not found (its
// superelements marked, the colour legend "Color: <colour> <curve> .." in `message`, at most
// 99 entries, duplicates dropped); 2 when a superelement names a curve key without a record or
// a record without a file name ("Missing file in dir: ", its superelement marked). A damaged
// file gives "Error in File-data " or "Error in File-data, no EOF (end of File) " and its
// record is deleted; the status stays. " Magnetic curve not attached!!" and "Attach magnetic
// curves first !!" at every status but 0. `message` is `message_length` characters.
void read_mc_file_t(int& status, std::string& message, int message_length);

// Where the file of a curve key is: `found` 0 (path = the file, under the record's name or as
// base name + ".MC" in the input directory of curve files, ".MCA" for a record naming a text
// file), 1 the key is 0 or has no record, 2 the file exists nowhere (path = the record's name).
// Every curve file is read in the form its name asks for (".MCA" text, else binary).
void copy_mc_name(int key, std::string& name, std::string& path, int& found);
// Reads the key's curve file into the curve store and returns its kind, remanence and a linear
// relative permeability (1 for a magnet with a remanence, else 1/nu at 1 T). A file of the
// older layout is converted first. Status 0, 13002, or 13006 when the reader refused the
// file's data (its reason in the curve store's `refusal`).
void lin_par_mc(int key, float& ur, int& kind, float& br, int& status);
// Induction and relative permeability at the last point of curve 1 of the key's curve file.
// Status 0, 13004 (key 0) or 13005 (file not found; bsat 0).
void b_saturation(int key, float& bsat, float& mursat, int& status);
// Deletes the curve records whose files have disappeared. `status` is the search result of
// the last record (0 found, 1 not found); unchanged without records.
void check_mc_files(int& status);

}  // namespace quelm::model
