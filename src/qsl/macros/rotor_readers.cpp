// The rotor template readers: ROTOR_1 (universal motor), ROTOR_SR (switched reluctance),
// Rotor_FC and Rotor_FC2 (pole pieces with magnets between them), ROTOR_ASYN (double cage),
// ROT_HSM (salient poles with damper bars), ROTOR_5 (slotted ring with holes) and Magnets_EMB
// (the outline of a rotor with embedded magnets). All record in the rotor's history slot 2 and
// check nothing themselves: the templates do. Their names, places, variables and routines are
// their records' (template_records.h).
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace rotor_readers {

// --- ROTOR_1 ---------------------------------------------------------------------------------

constexpr TemplateReader kRotor1Reader{.record = "ROTOR_1", .slot = 2, .value_planes = 10};

// --- ROTOR_SR --------------------------------------------------------------------------------

// No curve variable: the iron keys stay as the previous template left them.
constexpr TemplateReader kRotorSrReader{.record = "ROTOR_SR", .slot = 2, .value_planes = 8,
                                        .clear_keys = false, .check = airgap_not_negative};

// --- Rotor_FC, Rotor_FC2 ---------------------------------------------------------------------

constexpr TemplateReader kRotorFcReader{.record = "Rotor_FC", .slot = 2, .value_planes = 15,
                                        .curves = CurveLookup::IronOnly,
                                        .prepare = pole_counts_from_gpar};
constexpr TemplateReader kRotorFc2Reader{.record = "Rotor_FC2", .slot = 2, .value_planes = 15,
                                         .curves = CurveLookup::IronOnly,
                                         .prepare = pole_counts_from_gpar};

// --- ROTOR_ASYN, ROT_HSM ---------------------------------------------------------------------

// The double-cage template takes the iron curve key of the control words, which the frame's
// lookup leaves there.
constexpr TemplateReader kRotorAsynReader{
    .record = "ROTOR_ASYN", .slot = 2, .value_planes = 15, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotHsmReader{
    .record = "ROT_HSM", .slot = 2, .value_planes = 15, .curves = CurveLookup::Iron};

// --- ROTOR_5 ---------------------------------------------------------------------------------

// The reader records no value plane: the back end's record step writes them.
constexpr TemplateReader kRotor5Reader{
    .record = "ROTOR_5", .slot = 2, .value_planes = 0, .curves = CurveLookup::Iron};

// --- Magnets_EMB -----------------------------------------------------------------------------

constexpr TemplateReader kMagnetsEmbReader{
    .record = "Magnets_EMB", .slot = 2, .slot_after_curves = true, .value_planes = 15,
    .curves = CurveLookup::IronOnly};

}  // namespace rotor_readers

void lua_rotor_1_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotor1Reader, call); }
void lua_rotor_sr_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotorSrReader, call); }
void lua_rotor_fc_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotorFcReader, call); }
void lua_rotor_fc2_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kRotorFc2Reader, call);
}
void lua_rotor_asyn_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kRotorAsynReader, call);
}
void lua_rot_hsm_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotHsmReader, call); }
void lua_rotor_5_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotor5Reader, call); }
void lua_magnets_emb_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kMagnetsEmbReader, call);
}

}  // namespace quelm::qsl
