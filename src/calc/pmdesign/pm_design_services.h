// What the pre-dimensioning asks of the layers above the calculation: the parameter-set files
// written through the save dialog, the model script export of every set it stores, and the
// trace of the magnet template taken. ui/pmdesign/pm_design_hooks fills it for the template
// "pm_motor_d". Every service is to be set.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelm::calc {

struct PmParamSet;

struct PmDesignServices {
  // The set written to its parameter-set file through the save dialog under `heading`; `path`
  // comes in as the proposed name and returns the name used.
  std::function<void(const PmParamSet& set, std::string& path, std::string_view heading)>
      save_set;
  // The script text of one run of the macro at (group, entry) of the macro tables appended to
  // the model script; `file_text` is the file the block names (1023 characters, blank for none).
  std::function<void(int group, int entry, std::string_view model_name,
                     std::string_view file_text)>
      script_block;
  // A text to where the text of a script goes: the log of a script run, else the standard
  // output.
  std::function<void(std::string_view text)> trace;
};

}  // namespace quelm::calc
