// The set-up and the common end of every interactive Psid-Psiq identification: the run words
// (relaxation, passes, magnet temperature, the watched element, parallel windings, iterations,
// the motion kind and the speed), the undo copy, the result file with its heading, the cleared
// identification results; at the end the demagnetisation switch back, the calculation time, the
// files closed and the model's skew from the mask. The dialogue (ui/identdialog/psid_psiq_ident)
// calls them around its masks and the run (`psid_psiq_run`) and gives what they need of the
// layers above as `PsidPsiqDialogServices`.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quelm::calc {

inline constexpr const char* kPsidPsiqProtocolStart = "Psid-Psiq-Idendification";
inline constexpr const char* kPsidPsiqProtocolEnd = "End psid-psiq-Idendification";
inline constexpr const char* kPsidPsiqResultHeading = "*****   Psid-Psiq-Identification   ***";

struct PsidPsiqDialogServices {
  // The model into the temporary buffer (the undo copy of the dialogue).
  std::function<void()> save_tmp;
  // One line of the protocol file.
  std::function<void(std::string_view)> protocol;
};

// The set-up; returns the demagnetisation switch as the dialogue found it.
float psid_psiq_dialog_set_up(const PsidPsiqDialogServices& services);

// What the end puts back: the skew of the mask once it was read.
struct PsidPsiqDialogEnd {
  float allow_demagn = 0.0f;  // the switch `psid_psiq_dialog_set_up` returned
  std::int32_t timer = 0;     // the calculation timer of the run (0 before it)
  bool mask_read = false;
  float skew_angle = 0.0f, skew_sections = 0.0f;  // VAL_7, VAL_8 of the mask
};
void psid_psiq_dialog_end(const PsidPsiqDialogEnd& end, std::vector<int>& side_files,
                          const PsidPsiqDialogServices& services);

}  // namespace quelm::calc
