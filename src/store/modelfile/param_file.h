// The parameter file beside the model file: the working settings that are not part of the
// model database (title, drawing window, coordinate system and input device, colours, the
// machine scalars the menus show first, the excitation time constants and a set of switches).
// Binary records ("A7") or text lines ("A7A"), in the form of the model file.
#pragma once

#include <cstdint>

namespace quelm::store {

// Words that only the parameter file and the defaults keep.
struct ParamFileWords {
  bool operator==(const ParamFileWords&) const = default;
  std::int32_t code_a = 0;  // valid 0..4
  std::int32_t code_b = 0;  // valid 0..11
  bool logical_a = false;
  std::int32_t calc_word = 0;  // valid 0..10000
  bool kept_switch = false;
};

// Writes the parameter file on the parameter unit of `file_units`, in the form of
// `model_file_form`; nothing when no parameter file is open. The new file replaces the old one
// only when it is complete on disk. False when it could not be written: the old file is as it
// was, and "Parameter file not saved: " with the reason is shown and kept in
// `ModelFileState::message`.
bool save_par();
// Reads the parameter file in the form of `model_input_form` and corrects out-of-range values.
// The frequency becomes the loss frequency read (`take_loss_frequency`) unless a time-harmonic
// field is held, whose frequency is that of its solution.
void rest_par();
// The frequency of the field (`field_freq`, angular) is the loss frequency of the parameter
// file read: that of the field a model read from its file holds.
void take_loss_frequency();

}  // namespace quelm::store
