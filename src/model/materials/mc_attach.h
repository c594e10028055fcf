// Attaching magnetisation-curve files to the model: a curve file becomes a curve key 1..20
// that materials name; attaching the same file again gives the same key. Detaching returns
// every nonlinear region to a fixed linear permeability.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Expected curve kinds.
inline constexpr int kExpectSoftIron = 1;
inline constexpr int kExpectMagnet = 2;
inline constexpr int kExpectOrientedIron = 3;
inline constexpr int kExpectMagnetFamily = 4;

// Statuses.
inline constexpr int kAttachNoFile = 2;         // no file chosen, or it does not exist
inline constexpr int kAttachNoKey = 13001;      // all 20 curve keys in use
inline constexpr int kAttachNotFound = 13002;   // the curve file cannot be read
inline constexpr int kAttachWrongKind = 13003;  // the file holds another curve kind
inline constexpr int kAttachRefused = 13006;    // the file's data refused by its reader

// Attaches a curve file of the expected kind. `status` on entry: 0 lets the user pick the file,
// negative takes `file_name`, positive picks nothing. On return: key, the curve's linear
// relative permeability and remanence, and status 0, 2 ("MCV-File not found "), 13001 (" Attached
// number of nonlinear reached maximum!! Reset all."), 13002 (" Nonlinear not found in the
// directory!!"), 13003 (" Is not the B(H)-curve of soft iron !!" and the other kinds) or 13006
// (the reader's reason and the file name: a damaged file is never taken for a missing one). The
// message is cut to `message_length`; nothing is written there when the length is 0.
// A successful attachment marks the model nonlinear.
void attach_mc_check(int kind, int& key, float& mu_r, float& remanence, std::string& file_name,
                     int& status, std::string& message, int message_length);
// The key of the curve file `path` (its first 80 characters): the key of a record with that
// very name, or a new record (base name, path, second text). Then the file is read for its
// linear values and kind; a file of another kind than expected gives 13003 and a new record
// is removed again (a found one stays). Status 0, 13001, 13002, 13003 or 13006 (the file's
// data refused; a new record is removed again).
void attach_mc_name(int& key, std::string_view base_name, std::string_view path,
                    std::string_view text2, int kind, float& mu_r, float& remanence, int& status);
// Detaches every curve: nonlinear superelements become linear (both reluctivities of their
// elements 0.001) and the curve records are emptied, so that the next key is 1 again.
void detach_all_mc();
// The curve set-up of the two-curve data sheet: detaches all, then lets the user attach one or
// two soft-iron curves into the sheet (keys, files, relative permeabilities).
void attach_mc_rzv();

}  // namespace quelm::model
