// The rotor slot readers: ROTOR_3, ROTOR_2 and ROTOR_4 (the wrapper templates), ROTOR_8,
// ROTOR_KS2 and ROTOR_KS3 (the rotor slots of the general slot generator). All work on history
// slot 2 and check nothing themselves; every one looks up the iron's curve file. Their names,
// places, variables and routines are their records' (template_records.h).
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace rotor_slot_readers {

// The ROTOR_8 template takes its air gap from par(15), its field's place; par(14) holds it too.
void rotor_8_airgap(const ReadValues& v, ReaderCall& c) { c.par[13] = v.of("m.airgap"); }

constexpr TemplateReader kRotor3Reader{.record = "ROTOR_3", .slot = 2, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotor2Reader{.record = "ROTOR_2", .slot = 2, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotor4Reader{.record = "ROTOR_4", .slot = 2, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotor8Reader{
    .record = "ROTOR_8", .slot = 2, .curves = CurveLookup::Iron, .prepare = rotor_8_airgap};
// ROTOR_KS2 and ROTOR_KS3 look up the curve file they read, like the other rotors: iron named
// by the script is not built linear without a word.
constexpr TemplateReader kRotorKs2Reader{
    .record = "ROTOR_KS2", .slot = 2, .value_planes = 13, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotorKs3Reader{
    .record = "ROTOR_KS3", .slot = 2, .value_planes = 12, .curves = CurveLookup::Iron};

}  // namespace rotor_slot_readers

void lua_rotor_3_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor3Reader, call); }
void lua_rotor_2_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor2Reader, call); }
void lua_rotor_4_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor4Reader, call); }
void lua_rotor_8_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor8Reader, call); }
void lua_rotor_ks2_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotorKs2Reader, call); }
void lua_rotor_ks3_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotorKs3Reader, call); }

}  // namespace quelm::qsl
