// Finders of the script commands and calculation readers: a file of one kind named by a bare
// name or a path becomes the full path of an existing file (the directory in the name, which is
// then remembered for the kind, or else the remembered input directory of the kind). A missing
// file is status 1 with " File not found: " and the name, cut to `message_length`.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Scripts (".qsl") and list files (".txt"): the full path into `path` (blank when not found).
void find_qsl_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length);
void find_txt_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length);
// Current-waveform files (".poc"): a found file becomes the model's current-waveform file (its
// file name and its full path); a missing one leaves that as it was.
void find_poc_file(std::string_view name, std::string& path, int& status, std::string& message,
                   int message_length);
// The model's current-waveform file as the last successful search left it.
const std::string& poc_file_name();
const std::string& poc_file_path();

// Magnetisation-curve files (".MC" when the name has no extension): the curve name (the name
// without directory and extension, 40 characters) becomes the current curve name; the found
// file is read and attached to the model, its key returned in `curve_key` and its file name in
// `file_name`. The remembered directory of curve files is the same after the call as before.
// Status 0, 1 for a missing file, or the status and message of the attachment (1 for a damaged
// file, 13001 when all curve keys are in use).
void find_mc_file(std::string_view name, std::string& file_name, int& curve_key, int& status,
                  std::string& message, int message_length);

}  // namespace quelm::qsl
