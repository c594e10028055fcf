// Moving the curve store between memory and a magnetisation-curve file.
//
// A curve file holds one material: the layout word, a header text, the title, the counts and
// kind, the four material values (and the number of curves of a family), per curve its points,
// reluctivity table and interval coefficients (and its parameter and table step in a family),
// then the iron-loss model and the measured loss table. The same records exist as binary
// records (".MC") and as formatted text (".MCA"); `mc_file_form` of the store chooses.
#pragma once

#include <string_view>

namespace quelm::model {

// Modes of `manage_mc_data`.
inline constexpr int kMcReset = 0;
inline constexpr int kMcRead = 1;
inline constexpr int kMcWrite = 2;

// Mode 1 reads the file open on `unit` into the curve store, mode 2 writes the store to it,
// any other mode resets the store to an empty material. `form` 1 selects the binary records,
// any other value the formatted ones. The caller opens and closes the file.
//
// Returns 0, or 1 when the file is refused: a damaged or truncated record before the loss
// data, a number that cannot be read, or counts beyond the store (more than 10 curves, more
// than 50 points). A refused file leaves the store as it was and puts its reason on the
// message line: "Error in File-data " (bad record or number), "Error in File-data, no EOF (end
// of File) " (the file ends too early) or "Error in File-data, counts beyond the limits ". A
// missing or damaged loss part is no error: its fields keep their defaults. A write that
// fails returns 1 with the file layer's message.
int manage_mc_data(int mode, int unit, int form);

// The form a curve file's name asks for: kMcFormText for the extension "MCA" (in any letter
// case), kMcFormBinary for every other name.
int mc_form_of_name(std::string_view name);

// Opens the existing curve file `path` for reading in the form its name asks for; that form
// becomes the store's `mc_file_form`, which the reading that follows uses. The unit, or -1
// when the file cannot be opened.
int open_mc_file(std::string_view path);

// Validates an iron-loss table: the store's for a negative key, the copy of a curve key
// 1..20 otherwise. Both counts are first cut to 20 in place. 1 when both counts are positive,
// the inductions and frequencies rise strictly, and every positive loss exceeds the loss
// below it and the loss at the lower frequency; 0 otherwise.
int check_loss_table(int key, int& nind, int& nfreq);

}  // namespace quelm::model
