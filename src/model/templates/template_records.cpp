// The records of the geometry templates: their names, places in the macro tables and routines.
#include "model/templates/template_records.h"

#include <array>

#include "model/cad/rotor_kl_asyn_template.h"
#include "model/templates/hole_templates.h"
#include "model/templates/joch_welle_template.h"
#include "model/templates/linmot4_template.h"
#include "model/templates/magnets/m_sector_lin_template.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "model/templates/magnets/magnet_ebm1_template.h"
#include "model/templates/magnets/magnet_in_iron_template.h"
#include "model/templates/magnets/magnet_iron2_template.h"
#include "model/templates/magnets/magnet_iron3_template.h"
#include "model/templates/magnets/magnet_iron4_template.h"
#include "model/templates/magnets/magnet_iron5_template.h"
#include "model/templates/magnets/magnet_iron_v_template.h"
#include "model/templates/magnets/magnet_n_template.h"
#include "model/templates/magnets/magnet_reluct_template.h"
#include "model/templates/magnets/magnet_sector_template.h"
#include "model/templates/magnets/magnet_shell_template.h"
#include "model/templates/magnets/magnet_vac_template.h"
#include "model/templates/magnets/magnets_emb_template.h"
#include "model/templates/magnets/surface_magnet_template.h"
#include "model/templates/rotor_1_template.h"
#include "model/templates/rotor_5_template.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "model/templates/rotor_hsm_template.h"
#include "model/templates/rotor_slot_templates.h"
#include "model/templates/rotor_sr_asyn_template.h"
#include "model/templates/rotor_sr_template.h"
#include "model/templates/slot_generators.h"
#include "model/templates/stator_6_magn_template.h"
#include "model/templates/stator_flux_swi_template.h"
#include "model/templates/template_fields_holes.h"
#include "model/templates/template_fields_magnets.h"
#include "model/templates/template_fields_rotors.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/stator_kw_template.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/stator_s5_template.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/unsym_slot_template.h"
#include "model/templates/wrapper_templates.h"

namespace quelm::model {

namespace template_records_detail {

using P = TemplatePlace;

// clang-format off
// Stator templates.
constexpr P kStator1[] = {{"STATOR_1", 1, 1, "MFCAD", "CS1"}};
constexpr P kStator2[] = {{"STATOR_2", 1, 2, "MFCAD", "CS2"}};
// The first entry is the template's own name, which name() returns; the others are further names
// of the same routine. The places need not share a group: this slot is entry 3 of the stators,
// entry 12 of group 2 as a rotor, and entry 8 of group 8, there with the code SS3 instead of CS3.
constexpr P kStator3[] = {{"STATOR_3", 1, 3, "MFCAD", "CS3"}, {"STA/ROT_3", 2, 12, "MFCAD", "CS3"},
                          {"Stator_HAOFN", 8, 8, "MFCAD", "SS3"}};
// Same pattern as the slot above: STA/ROT_4 fills entry 13 of group 2, so the rotor templates
// further down leave out entries 12 and 13. The two places differ in group and entry but share
// mask and code, so the code alone does not tell a stator run from a rotor run.
constexpr P kStator4[] = {{"STATOR_4", 1, 4, "MFCAD", "CS4"}, {"STA/ROT_4", 2, 13, "MFCAD", "CS4"},
                          {"Stator_OFREN", 8, 6, "MFCAD", "SS1"}};
// The name in front belongs to group 8, so name() gives Stator_OFRUN even for a caller who came in
// with Stator_S41. Swapping the two entries would change the own name of the record.
constexpr P kStatorOfrun[] = {{"Stator_OFRUN", 8, 7, "MFCAD", "SS2"},
                              {"Stator_S41", 1, 5, "MFCAD", "SS2"}};
// The number in a name is not its entry: entry 5 of group 1 is taken by Stator_S41 above, so
// STATOR_5 is entry 6.
constexpr P kStator5[] = {{"STATOR_5", 1, 6, "MFCAD", "CS5"}};
// STAT/ROT_7's dialog starts from a rotor's values of its own.
constexpr P kStator7[] = {{"STATOR_7", 1, 7, "MFCAD", "CR7"},
                          {"STAT/ROT_7", 2, 6, "MFCAD", "CR7", DialogSet::Own}};
constexpr P kStatorKs1[] = {{"STATOR_KS1", 1, 8, "MFCAD", "CSK"}};
constexpr P kStatorKs2[] = {{"STATOR_KS2", 1, 9, "MFCAD", "SK2"}};
constexpr P kStatorKs3[] = {{"STATOR_KS3", 1, 10, "MFCAD", "SK3"}};
// The short code CSK is also that of STATOR_KS1; the two templates differ in mask and entry. A
// search by code would therefore be ambiguous, while name and group with entry are unique in these
// tables.
constexpr P kStatorKw[] = {{"STATOR_KW", 1, 11, "MFCAD_K", "CSK"}};
constexpr P kStatorLinear[] = {{"STATOR3_Linear", 1, 12, "MFCAD", "LIN"}};
constexpr P kStatorSr[] = {{"STATOR_SR", 1, 13, "MFCAD", "CS6"}};
constexpr P kStatorAsyn[] = {{"STATOR_ASYN", 1, 14, "MFCAD", "SAS"}};
constexpr P kStatorFlswi[] = {{"STATOR_flswi", 1, 15, "MFCAD", "SFS"}};
constexpr P kStatorBg[] = {{"STATOR_BG", 1, 16, "MFCAD", "CBG"}};
// The blank belongs to the name. Names are compared character by character, so Linmot4 or Linmot_4
// would find no record.
constexpr P kLinmot4[] = {{"Linmot 4", 1, 17, "MFCAD_LI", "LIM"}};
// Rotor templates.
constexpr P kRotor1[] = {{"ROTOR_1", 2, 1, "MFCAD", "CR1"}};
constexpr P kRotor2[] = {{"ROTOR_2", 2, 2, "MFCAD_R2", "CR2"}};
constexpr P kRotor3[] = {{"ROTOR_3", 2, 3, "MFCAD", "CR3"}};
constexpr P kRotor4[] = {{"ROTOR_4", 2, 4, "MFCAD", "CR4"}};
constexpr P kRotor5[] = {{"ROTOR_5", 2, 5, "MFCAD", "CR5"}};
// Entry 6 of group 2 is already held by STAT/ROT_7 in kStator7, which is why ROTOR_8 follows
// ROTOR_5 with entry 7.
constexpr P kRotor8[] = {{"ROTOR_8", 2, 7, "MFCAD", "CR8"}};
constexpr P kRotorKs2[] = {{"ROTOR_KS2", 2, 8, "MFCAD", "RK2"}};
constexpr P kRotorKs3[] = {{"ROTOR_KS3", 2, 9, "MFCAD", "RK3"}};
constexpr P kRotHsm[] = {{"ROT_HSM", 2, 10, "MFCAD", "CS7"}};
constexpr P kRotorSr[] = {{"ROTOR_SR", 2, 11, "MFCAD", "CR6"}};
constexpr P kRotorAsyn[] = {{"ROTOR_ASYN", 2, 14, "MFCAD", "RXX"}};
// No short code, but dialog_set keeps its default Template, so this dialog still has a block of
// its own template to start from, unlike the two entries that follow.
constexpr P kRotorSrAsyn[] = {{"ROTOR_SR_ASYN", 2, 15, "MFCAD", ""}};
// The induction rotor's yoke with shaft and its cage: no field has a starting value.
constexpr P kJochWelle[] = {{"JOCH_WELLE", 2, 16, "MFCAD", "", DialogSet::None}};
constexpr P kRotorKlAsyn[] = {{"ROTOR_KL_ASYN", 2, 17, "MFCAD", "", DialogSet::None}};
// Magnet templates and magnet rotors.
constexpr P kMagnetSector[] = {{"Magnet-Sector", 3, 1, "MFCAD_MS", "SEC"}};
constexpr P kMagnetInIron[] = {{"Magnet in Iron", 3, 2, "MFCAD_M", "EM1"}};
constexpr P kMagnetIron2[] = {{"Magnet Iron 2", 3, 3, "MFCAD_M", "EM2"}};
// Group 3 although the part is a stator: the group says where the macro tables keep the name, and
// the record below takes its fields from stator_fields. Magnets_EMB, Rotor_FC and Rotor_FC2
// likewise sit in group 3 with fields from rotor_fields.
constexpr P kStator6Magn[] = {{"STATOR_6_MAGN", 3, 4, "MFCAD", "CSM"}};
constexpr P kMagnet[] = {{"MAGNET", 3, 5, "MFCAD_M", "CMA"}};
constexpr P kMagnetShell[] = {{"MAGNET_SHELL", 3, 6, "MFCAD_P", "MA1"}};
constexpr P kMagnetsEmb[] = {{"Magnets_EMB", 3, 7, "MFCAD", "REM"}};
constexpr P kMagnetVac[] = {{"Magnet-VAC", 3, 8, "MFCAD_P", "MVA"}};
constexpr P kMSectorLin[] = {{"M-Sector-Lin", 3, 9, "MFCAD_P", "MIN"}};
constexpr P kMagnetIron3[] = {{"Magnet Iron 3", 3, 10, "MFCAD_M", "EM3"}};
constexpr P kMagnetIron4[] = {{"Magnet Iron 4", 3, 11, "MFCAD_MR", "EM4"}};
constexpr P kRotorFc[] = {{"Rotor_FC", 3, 12, "MFCAD_P", "RFC"}};
// The record of this name is given no field list, so looking up a script name through field()
// searches an empty span.
constexpr P kMagnetEbm1[] = {{"Magnet_ebm1", 3, 13, "MFCAD_E1", "MSM"}};
constexpr P kMagnetIronV[] = {{"Magnet Iron V", 3, 14, "MFCAD_P", "EMV"}};
constexpr P kMagnetBg[] = {{"Magnet_BG", 3, 15, "MFCAD_P", "EBG"}};
constexpr P kMagnetReluct[] = {{"Magnet+Reluct", 3, 16, "MFCAD_P", "EM5"}};
// EM5 is the code of Magnet+Reluct as well; entry, mask and routine keep the two apart.
constexpr P kMagnetIron5[] = {{"Magnet Iron 5", 3, 17, "MFCAD_MR", "EM5"}};
constexpr P kMagnetN[] = {{"MAGNET_N", 3, 18, "MFCAD", "CMX"}};
// Codes are not all three characters long: RFC2 here and SR11 and SR21 below have four, so code
// that cuts them to three would merge RFC2 with RFC.
constexpr P kRotorFc2[] = {{"Rotor_FC2", 3, 19, "MFCAD_P", "RFC2"}};
// Holes.
constexpr P kHoleTeeth[] = {{"HOLE_TEETH", 4, 1, "MFCAD_HO", "CHT"}};
constexpr P kHoleGeneral[] = {{"HOLE_GENERAL", 4, 2, "MFCAD_HO", "CHG"}};
constexpr P kHoleMulti[] = {{"HOLE_MULTI", 4, 3, "MFCAD_HO", "CHM"}};
// The rotors of the RZV data sheet, one routine in four variants.
constexpr P kRotorPm[] = {{"ROTOR_1PM", 8, 2, "MFCAD_P", "SR1"}, {"ROTOR_3PM", 8, 3, "MFCAD_P", "SR2"},
                          {"ROTOR_11PM", 8, 4, "MFCAD_P", "SR11"},
                          {"ROTOR_31PM", 8, 5, "MFCAD_P", "SR21"}};

// Each record views one of the place arrays above; these have static storage, so the spans stay
// valid for the whole run. The order follows groups 1 to 4, then 8, and a record with several
// names stands at its group 1 place: kStatorOfrun is fifth because of Stator_S41. The holes pass
// an empty {} for the script extras just to reach divides_model. In kRotorKlAsyn the ipar place 3
// counts from 1, which is index 2 of a zero-based span.
const TemplateRecord kRecords[] = {
    {kStator1, nodechain_stator_1, stator_fields::kStator1},
    {kStator2, nodechain_stator_2, stator_fields::kStator2},
    {kStator3, nodechain_s3, stator_fields::kStator3, {.iron_length = true}},
    {kStator4, nodechain_s4, stator_fields::kStator4, {.iron_length = true, .wedge_curve = true}},
    {kStatorOfrun, nodechain_stator_s41, stator_fields::kStatorOfrun},
    {kStator5, nodechain_s5, stator_fields::kStator5},
    {kStator7, nodechain_r7, stator_fields::kStator7},
    {kStatorKs1, nodechain_stator_ks1, stator_fields::kStatorKs1},
    {kStatorKs2, nodechain_stator_ks2, stator_fields::kStatorKs2},
    {kStatorKs3, nodechain_stator_ks3, stator_fields::kStatorKs3},
    {kStatorKw, nodechain_stator_kw, stator_fields::kStatorKw},
    {kStatorLinear, nodechain_slinear, stator_fields::kStator3Linear},
    {kStatorSr, nodechain_stator_sr, stator_fields::kStatorSr},
    {kStatorAsyn, nodechain_stator_asyn, stator_fields::kStatorAsyn, {.induction_data = true}},
    {kStatorFlswi, nodechain_flux_swi, stator_fields::kStatorFlswi},
    {kStatorBg, nodechain_stator_bg, stator_fields::kStatorBg},
    {kLinmot4, nodechain_lim, stator_fields::kLinmot4},
    {kRotor1, nodechain_rotor_1, rotor_fields::kRotor1},
    {kRotor2, nodechain_rotor_2, rotor_fields::kRotor2},
    {kRotor3, nodechain_rotor_3, rotor_fields::kRotor3},
    {kRotor4, nodechain_rotor_4, rotor_fields::kRotor4},
    {kRotor5, nodechain_rotor_5, rotor_fields::kRotor5},
    {kRotor8, nodechain_rotor_8, rotor_fields::kRotor8},
    {kRotorKs2, nodechain_rotor_ks2, rotor_fields::kRotorKs2},
    {kRotorKs3, nodechain_rotor_ks3, rotor_fields::kRotorKs3},
    {kRotHsm, nodechain_hsm, rotor_fields::kRotHsm},
    {kRotorSr, nodechain_rsr, rotor_fields::kRotorSr},
    {kRotorAsyn, nodechain_rotor_asyn, rotor_fields::kRotorAsyn},
    {kRotorSrAsyn, nodechain_rotor_sr_asyn, rotor_fields::kRotorSrAsyn},
    {kJochWelle, nodechain_joch_welle, rotor_fields::kJochWelle},
    {kRotorKlAsyn, nodechain_rotor_kl_asyn, rotor_fields::kRotorKlAsyn, {.curve_key_ipar = 3}},
    {kMagnetSector, nodechain_magnet_sector, magnet_fields::kMagnetSector},
    {kMagnetInIron, nodechain_magnet_eb1, magnet_fields::kMagnetInIron},
    {kMagnetIron2, nodechain_magnet_eb11, magnet_fields::kMagnetIron2},
    {kStator6Magn, nodechain_stator_6_magn, stator_fields::kStator6Magn},
    {kMagnet, nodechain_ma, magnet_fields::kMagnet},
    {kMagnetShell, nodechain_magnet_shell, magnet_fields::kMagnetShell},
    {kMagnetsEmb, nodechain_magnets_emb, rotor_fields::kMagnetsEmb},
    {kMagnetVac, nodechain_magnet_vac, magnet_fields::kMagnetVac},
    {kMSectorLin, nodechain_m_sect_linear, magnet_fields::kMSectorLin},
    {kMagnetIron3, nodechain_magnet_eb13, magnet_fields::kMagnetIron3},
    {kMagnetIron4, nodechain_magnet_eb14, magnet_fields::kMagnetIron4},
    {kRotorFc, nodechain_rotor_fc, rotor_fields::kRotorFc},
    {kMagnetEbm1, nodechain_single_magnet},
    {kMagnetIronV, nodechain_magnet_v, magnet_fields::kMagnetIronV},
    {kMagnetBg, nodechain_magnet_bg, magnet_fields::kMagnetBg},
    {kMagnetReluct, nodechain_magnet_eb15, magnet_fields::kMagnetReluct},
    {kMagnetIron5, nodechain_magnet_eb16, magnet_fields::kMagnetIron5},
    {kMagnetN, nodechain_ma_n, magnet_fields::kMagnetN},
    {kRotorFc2, nodechain_rotor_fc2, rotor_fields::kRotorFc2},
    {kHoleTeeth, nodechain_hole_teeth, hole_fields::kHoleTeeth, {}, true},
    {kHoleGeneral, nodechain_hole_general, hole_fields::kHoleGeneral, {}, true},
    {kHoleMulti, nodechain_hole_multi, hole_fields::kHoleMulti, {}, true},
    {kRotorPm, nullptr},
};
// clang-format on

}  // namespace template_records_detail

// Compares exactly, including case, and returns a pointer into the static place arrays, so the
// caller may keep it and must not free it. For kStator7, STAT/ROT_7 gives group 2, entry 6 and
// DialogSet::Own, while STATOR_7 gives group 1, entry 7.
const TemplatePlace* TemplateRecord::place(std::string_view template_name) const {
  for (const TemplatePlace& p : places)
    if (p.name == template_name) return &p;
  return nullptr;
}

// Built on place(), so the two cannot disagree about which names belong to the template.
bool TemplateRecord::serves(std::string_view template_name) const {
  return place(template_name) != nullptr;
}

// The span takes its length from the array, so a record added to the table is seen by both
// searches below without a count to update.
std::span<const TemplateRecord> template_records() { return template_records_detail::kRecords; }

// Finds the record by own or further name, but the result does not say which one matched.
// Stator_S41 yields the record named Stator_OFRUN, so whoever needs group and entry has to ask
// place() with the same name again instead of taking the front entry.
const TemplateRecord* find_template_record(std::string_view name) {
  // The first match wins. No name occurs twice in the tables, so the order does not matter here; a
  // duplicate added later would hide the record further down.
  for (const TemplateRecord& r : template_records())
    if (r.serves(name)) return &r;
  return nullptr;
}

const TemplateRecord* template_record(TemplateRoutine routine) {
  // kRotorPm is stored with a null routine. Without this test a null argument would match it and
  // return the record of ROTOR_1PM.
  if (routine == nullptr) return nullptr;
  // This works as a reverse lookup because each record with a routine names a different one; if
  // two shared a routine, the earlier would be returned for both.
  for (const TemplateRecord& r : template_records())
    if (r.routine == routine) return &r;
  return nullptr;
}

}  // namespace quelm::model
