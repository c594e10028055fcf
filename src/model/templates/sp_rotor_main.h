// The generator of the salient-pole rotor from the data of `sp_rotor_common`: least version of
// this release.
#pragma once

#include <string_view>

namespace quelm::model {

inline constexpr std::string_view kSpRotorMainMissing =
    "sp_rotor_main is not available in this version";

// `sp_rotor_main`: checks the salient-pole data of `sp_rotor_common`, builds the rotor and runs
// its evaluations. Not built in this release: status 1, the text above on the message line,
// nothing of the model or the record changed.
void sp_rotor_main(int& status);

}  // namespace quelm::model
