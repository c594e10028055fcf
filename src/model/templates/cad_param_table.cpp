// The catalogue of the macro tables: name, parameter mask and short code of every macro place
// (the geometry templates' places are those of their records, template_records.h).
#include "model/templates/cad_param_table.h"

#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/templates/template_records.h"

namespace quelm::model {

namespace {

// How the mask of a calculation macro follows the coordinate system.
enum class MaskRule {
  // Default of Macro::rule, so a catalogue row that names no rule has the same mask in every
  // coordinate system.
  Fixed,  // the mask as given
  Lm,     // "MFCAD_LM" polar, "MFCAD_LX" x-y, "MFCAD_LZ" r-z
  // Unlike Lm, this rule has no mask of its own for r-z models; they share the x-y one.
  Mu,     // "MFCAD_MU" polar, "MFCAD_LX" otherwise
  Uni,    // "MFCAD1" polar, "MFUNI_L" x-y and r-z
};

// One row of the catalogue. The rows are filled by position, so the order of the fields must stay
// as it is; `rule` comes last because only a trailing field can be left out of a row.
struct Macro {
  // Group and entry count from 1 and together name the place in the tables. Two rows with the same
  // pair would not be reported: the later one would overwrite the earlier.
  int group;
  int entry;
  // Not unique: "pm_syn_mot" stands at (11, 9), (11, 13) and (16, 1). A search by name that stops
  // at its first hit, as find_cad_param_name does, reaches only the lowest of such places, so code
  // that means a later one has to address it by group and entry.
  const char* name;
  // Goes into a text of eight characters, which "MFCAD_LM" already fills completely.
  const char* mask;  // for polar models
  // Empty for a macro without a short code. Codes repeat as well, "CMS" at (11, 2) and (11, 20)
  // for instance, so a code alone does not identify a place.
  const char* code;
  MaskRule rule = MaskRule::Fixed;
};

// Short names for the last column of the catalogue; a row without one of them falls back to
// MaskRule::Fixed.
constexpr MaskRule A = MaskRule::Lm;
constexpr MaskRule B = MaskRule::Mu;
constexpr MaskRule C = MaskRule::Uni;

// clang-format off
const Macro kCatalogue[] = {
    // Edit macros beside the holes.
    {4, 4, "Make_Ellipse", "MFCAD_HO", "CHS"},
    {4, 5, "Displ_Stat/Rot", "MFCAD_HO", "CHE"}, {4, 6, "Displ_Stat/Rot", "MFCAD_HO", "CHE"},
    {4, 7, "rotate_angle", "MFCADFP", ""},       {4, 8, "reset_angle", "MFCAD", ""},
    {4, 9, "undo_disp", "MFCAD", ""},
    // Data sheets.
    {6, 1, "FE-Losses-1", "MFPM_17", "FE1"},     {6, 2, "FE-Losses-2", "MFPM_17", "FE2"},
    {6, 3, "CU-Losses-1", "MFPM_17", "CU1"},     {6, 4, "CU-Losses-2", "MFPM_17", "CU2"},
    {6, 5, "Magnet-data", "MFPM_17", "MAX"},     {6, 6, "conduct-data", "MFPM_17", "MEC"},
    {6, 7, "FE-contr-data", "MFCADFP", "CDD"},
    // The RZV data sheet, beside the rotor and stator templates of its group.
    {8, 1, "RZV-Daten", "MFPM_HD", "RZV"},
    // Cone-system and shell-and-pole macros.
    {9, 1, "Konussystem 1", "MFCAD", "KS1"},     {9, 2, "Mantel+Pol_R1", "MFCAD", "MP1"},
    {9, 3, "Konussystem 2", "MFCAD", "KS2"},     {9, 4, "Mantel+Pol_R2", "MFCAD", "MP2"},
    {9, 5, "Konussystem 3", "MFCAD", "KS3"},     {9, 6, "Mantel+Pol_R3", "MFCAD", "MP3"},
    // Design macros.
    {10, 1, "MAKRO_ASYN", "MFCAD", "MAS"},       {10, 4, "GWStator", "MFCAD", "GWS"},
    {10, 5, "GWStator_auto", "MFCAD", "GWA"},    {10, 6, "MAKRO_AUTO", "MFCAD", "MAK"},
    {10, 7, "pm_motor_d", "MFCAD_PD", "PMD"},    {10, 8, "SP_ROTOR", "MFCAD", ""},
    {10, 9, "ROTOR_ID", "MFCADFe", ""},
    // Fast calculations.
    {11, 1, "mult_cal_fast", "MFCAD_MU", "CMU", B},  {11, 2, "pm_sym_fast", "MFCAD_LM", "CMS", A},
    {11, 3, "ld_lq_fast", "MFCAD_LM", "CMI", A},     {11, 4, "cogg_calc", "MFCAD_LM", "CMY", A},
    {11, 5, "torq_calc", "MFCAD_LM", "CMX", A},      {11, 6, "time_step", "MFCAD_LM", "CMT", A},
    {11, 7, "psd_psq_fast", "MFCAD_LM", "CMZ", A},   {11, 8, "pm_sym_loss", "MFCAD_LM", "", A},
    {11, 9, "pm_syn_mot", "MFCAD_LM", "CMSM", A},    {11, 10, "draw_multi", "MFCAD", ""},
    {11, 11, "colourgrd", "MFCAD", ""},              {11, 12, "gen_out_file", "MFCADFe", ""},
    {11, 13, "pm_syn_mot", "MFCAD_LM", "CMSM", A},   {11, 14, "cal_i_beta", "MFUNI_R", "CIB"},
    {11, 15, "rel_motor", "MFCAD", ""},              {11, 16, "syn_motor", "MFCAD", ""},
    {11, 17, "RID_LH", "MFCAD", ""},                 {11, 18, "RID_LH_ana", "MFCAD", ""},
    {11, 19, "pm_syn_linmot", "MFCAD", "CMSM"},      {11, 20, "pm_sym_fast_lin", "MFCAD_LM", "CMS", A},
    // Magnetisation and demagnetisation curves, Ld/Lq identification variants.
    {12, 1, "MAGCRV", "MFMAGA", "BHO"},          {12, 2, "ORIENT_CRV", "MFMAGA", "BHA"},
    {12, 3, "DEMCRV", "MFMAGA", "PBH"},          {12, 4, "DEMCRV_BR", "MFMAGA", "PBB"},
    {12, 5, "ld_lq_ide_alt", "MFCAD", "ZOV"},    {12, 6, "ld_lq_ide_ana", "MFCAD", "PMA"},
    // Windings and end-winding leakage.
    {13, 1, "Gen_winding", "MFCADFe", "WID"},    {13, 2, "gen_pocfile", "MFCADFe", ""},
    {13, 3, "GEN_CMM_WDG", "MFCADFe", "WCM"},    {13, 4, "GEN_CMM", "MFCADFe", ""},
    {13, 5, "coil_coordinate", "MFCAD", ""},     {13, 6, "GEN_WID", "MFCAD", ""},
    {13, 7, "GEN_POC", "MFCAD", ""},             {13, 10, "leak_evol_wind", "MFCAD_IN", ""},
    {13, 11, "leak_dist_wind", "MFCAD_IN", ""},  {13, 12, "leak_tooth_wind", "MFCAD_IN", ""},
    // Induction-motor data.
    {14, 1, "asyn_motor", "MFCAD", "IND"},       {14, 2, "asyn_motor2", "MFCAD", "IND1"},
    // Machine simulations.
    {15, 1, "PM-Syn1S", "MFUNI_R", "SYM"},       {15, 2, "PM-Syn2S", "MFCAD1", "SYM", C},
    {15, 3, "PM-Syn3S", "MFCAD1", "SYM", C},     {15, 4, "com-motor_sim", "MFPM_19", "SCM"},
    {15, 5, "pm-motor_sim", "MFUNIS", "PMO"},    {15, 6, "uni-motor_sim", "MFUNIS", "UMS"},
    {15, 7, "CM-MOT", "MFUNI", ""},              {15, 8, "UNIVE1", "MFUNI", ""},
    {15, 9, "UNIVE2", "MFUNIS", "UMO"},          {15, 10, "UNIVE3", "MFUNIS", "UMS"},
    // Calculations with given current, identifications and model joining.
    {16, 1, "pm_syn_mot", "MFCAD_LM", "CMSM", A},    {16, 2, "PM-Syn2FE", "MFCAD", ""},
    {16, 3, "id_iq_iden", "MFPM_ROT", ""},           {16, 4, "PM-Syn4FE", "MFCAD", ""},
    {16, 5, "PM-Syn5FE", "MFCAD", ""},               {16, 6, "3D-Ber", "MFCAD", "3DD"},
    {16, 7, "psd_psq_f_cur", "MFCAD_LM", "CMZ", A},  {16, 8, "connect_models", "MFCAD", ""},
    {16, 9, "con_models_new", "MFCAD", ""},          {16, 10, "shortcircuit", "MFPM_17", "SCC"},
    {16, 11, "id_iq_cur", "MFPM_ROT", ""},           {16, 12, "ld_lq_f_cur", "MFCAD_LM", "CMJ", A},
    {16, 13, "pm_sym_f_cur", "MFCAD_LM", "CMA", A},  {16, 14, "mult_cal_f_cur", "MFCAD_MU", "CMV", B},
    {16, 15, "torq_calc_cur", "MFCAD_LM", "CM1", A}, {16, 16, "cogg_calc_cur", "MFCAD_LM", "CM3", A},
    {16, 17, "psd_psq", "MFPM_ROT", ""},             {16, 18, "pm_sym_noload", "MFCAD_LM", "CSMN", A},
    // Result quantities.
    {18, 1, "induction", "MFCAD", ""},           {18, 2, "R_TORQUE", "MFCAD", ""},
    {18, 3, "R_HARM_TORQUE", "MFCAD", ""},       {18, 4, "R_FORCE_XY", "MFCAD", ""},
    {18, 5, "R_CURRENT", "MFCAD", ""},           {18, 6, "R_LOAD_VOLTAGE", "MFCAD", ""},
    {18, 7, "R_COSPHI", "MFCAD", ""},            {18, 8, "R_BETA_OPT", "MFCAD", ""},
    {18, 9, "R_FLUX_LOAD", "MFCAD", ""},         {18, 10, "R_FLUX_MAGNET", "MFCAD", ""},
    {18, 11, "R_LDQ/R", "MFCAD", ""},            {18, 12, "R_FE_LOSSES", "MFCAD", ""},
    {18, 13, "R_LOSSES_MAGNET", "MFCAD", ""},    {18, 14, "AV_DEMAGN", "MFCAD", ""},
    {18, 15, "flux(x)", "MFCAD", ""},            {18, 16, "ma_energy", "MFCAD", ""},
    {18, 17, "induct(x)", "MFCAD", ""},          {18, 18, "force_ag", "MFCAD", ""},
    {18, 19, "force_torque", "MFCAD", ""},       {18, 20, "flux(x1,x2)", "MFCAD", ""},
    // Single commands.
    {20, 7, "end_wind_leak", "MFCAD", ""},       {20, 8, "basic_modpar", "MFCAD", ""},
    {20, 9, "mot_sym_fast", "MFCADFP", ""},      {20, 13, "nchn_rotate", "MFCAD", ""},
    {20, 14, "dxfscript", "MFCAD", ""},          {20, 15, "polzahl", "MFCAD", ""},
    {20, 16, "calc_losses", "MFCAD", "CLL"},     {20, 17, "calc_field_s", "MFCAD", ""},
    {20, 18, "draw_c_grad", "MFCAD", ""},        {20, 19, "draw_f_lines", "MFCAD", ""},
    {20, 20, "input_nl_fe", "MFCAD", ""},
};
// clang-format on

// The twelve pattern slots of group 17.
constexpr int kPatternGroup = 17;
// Entries 1 to 12 of the group are written by the last loop of init_cad_param, so a catalogue row
// or template record put on one of them would be lost.
constexpr int kPatternSlots = 12;

// Chooses the mask for the model's coordinate system. The row (11, 2) "pm_sym_fast" with rule Lm
// gives "MFCAD_LZ" for r-z, "MFCAD_LX" for x-y and its own "MFCAD_LM" otherwise. The result points
// to a string literal, so it stays valid after the call.
const char* mask_for(const Macro& m, std::int32_t coord_system) {
  // There is no default label: a rule added to the enum without a case here ends at the last
  // return and keeps the mask of its row.
  switch (m.rule) {
    case MaskRule::Lm:
      if (coord_system == kCoordRz) return "MFCAD_LZ";
      if (coord_system == kCoordCartesian) return "MFCAD_LX";
      return m.mask;
    case MaskRule::Mu:
      return coord_system == kCoordPolar ? m.mask : "MFCAD_LX";
    case MaskRule::Uni:
      // The polar mask comes from the row itself, so "MFCAD1" has to be written there; only the
      // replacement for the other systems is fixed here.
      return coord_system == kCoordPolar ? m.mask : "MFUNI_L";
    case MaskRule::Fixed:
      break;
  }
  return m.mask;
}

// The masks of the geometry templates, on which the template dialog offers EXPORT.
constexpr const char* kCadMasks[] = {"MFCAD",    "MFCAD_K", "MFCAD_M",  "MFCAD_MS", "MFCAD_LI",
                                     "MFCAD_MR", "MFCAD_P", "MFCAD_R2", "MFCAD_E1", "MFCAD_HO"};

}  // namespace

// Rebuilds all three tables from nothing: defaults first, then the catalogue, the template records
// and the pattern slots, where a later step wins over an earlier one at the same place. The
// coordinate system is read once at the start, so the masks follow a change of it only when this
// runs again.
void init_cad_param() {
  ProgramState& s = state();
  CadParamTable& t = *s.model.cad_params;
  const std::int32_t coord = s.base.control->coord_system;

  // A blank name marks a free place. Clearing all of them first keeps names from an earlier call
  // from surviving at places that nothing below fills.
  for (auto& n : t.macro_name) n.blank();
  // Free places get a usable mask too. As "MFCAD" is one of kCadMasks, is_cad_mask returns true
  // for them, so its answer does not tell whether a macro exists at the place.
  for (auto& m : t.mask_name) m = "MFCAD";
  for (auto& c : t.short_code) c.blank();

  for (const Macro& m : kCatalogue) {
    t.name(m.group, m.entry) = m.name;
    // The only step in which the coordinate system has an effect; template and pattern masks are
    // stored as given.
    t.mask(m.group, m.entry) = mask_for(m, coord);
    t.code(m.group, m.entry) = m.code;
  }
  // Runs after the catalogue, so a template record that shares a place with a catalogue row
  // replaces its name, mask and code together.
  for (const TemplateRecord& r : template_records())
    for (const TemplatePlace& p : r.places) {
      t.name(p.group, p.entry) = p.name;
      t.mask(p.group, p.entry) = p.mask;
      t.code(p.group, p.entry) = p.code;
    }
  // The number in the texts is the entry itself, counted from 1: j = 7 gives "cad_muster7" with
  // the code "CA7" at (17, 7).
  for (int j = 1; j <= kPatternSlots; ++j) {
    t.name(kPatternGroup, j) = "cad_muster" + std::to_string(j);
    t.mask(kPatternGroup, j) = "MFCAD_P";
    t.code(kPatternGroup, j) = "CA" + std::to_string(j);
  }
}

// Looks at the mask now in the table, so init_cad_param has to run first. The list holds full
// masks, not prefixes: "MFCAD_HO" at (4, 4) is accepted, while "MFCAD_LM" and "MFCADFP" are not,
// although they begin with "MFCAD" too. A new template mask must be added to kCadMasks to be
// recognised.
bool is_cad_mask(int group, int entry) {
  const FixedText<8>& mask = state().model.cad_params->mask(group, entry);
  for (const char* m : kCadMasks)
    if (mask == m) return true;
  return false;
}

}  // namespace quelm::model
