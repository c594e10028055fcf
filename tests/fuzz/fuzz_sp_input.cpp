// The two input files of the salient-pole rotor: the keyword file ".ein" and the design
// program's transfer file ".FEM" beside it. The first byte of the input chooses which of the
// two is the rest of the input; the other is a sound file.
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "fuzz_input.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_files.h"

namespace {

constexpr std::string_view kSoundEin =
    "   UN = 6300. ! Nennspannung\n   P = 4. ! Polpaare\n   DA1 = 2200. ! x\n   PN = 5000. ! x\n";
constexpr std::string_view kSoundFem = "   IE0 = 5. ! x\n   XN = 12.5 ! x\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  const bool ein = (data[0] & 1) != 0;
  const std::string_view sound = ein ? kSoundFem : kSoundEin;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound.data());
  const std::string path = fuzz::input_file(ein ? data + 1 : bytes, ein ? size - 1 : sound.size(),
                                            "rotor.ein");
  fuzz::input_file(ein ? bytes : data + 1, ein ? sound.size() : size - 1, "rotor.FEM");
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  sp.sp_ein_file = path;
  model::sp_clear_target_set(sp);
  std::string message;
  model::sp_read_input_files(sp, message);
  return 0;
}
