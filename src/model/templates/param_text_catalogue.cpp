// The parameter text catalogue: the table of the entries in the order of comparison (names,
// title, count, lines, fillers after the count). A template's entry is made from its record
// (template_records.h): its names are the record's and its lines its fields' (the line each field
// carries), with the lines that are no field's beside the fields (template_fields_*.h). The
// entries that are no template's keep their names here and their lines in param_lines_*.cpp
// (param_lines.h): the machine macros in param_lines_machines.cpp, data sheets and masks in
// param_lines_sheets.cpp, the calculation macros in param_lines_calc.cpp, windings and edit
// macros in param_lines_windings.cpp, the parts that no template record describes in
// param_lines_parts.cpp.
#include "model/templates/param_text_catalogue.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/errors.h"
#include "model/templates/param_lines.h"
#include "model/templates/template_fields_holes.h"
#include "model/templates/template_fields_magnets.h"
#include "model/templates/template_fields_rotors.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/template_records.h"

namespace quelm::model {

namespace {

// None of these names is written in kSpecs. They are kept as a list of their own, so that a caller
// can tell a name that is known to have no texts from one that is simply unknown.
const char* const kWithoutTexts[] = {"GWStator_auto", "pm_motor_d", "ROTOR_ID"};

// An entry of the table. A template's entry names its record and takes its names from there;
// an entry of its own gives its names and its lines.
struct EntrySpec {
  // The first place decides how entry_of proceeds: if it is set beside a record, as for ROTOR_7,
  // the entry keeps its own name and takes just the lines from the record. Unused places stay
  // null.
  std::array<const char*, 3> names{};  // an entry's own names (none for a template's)
  // The template whose dialog the entry is, by one of its names: a template's entry takes the
  // record's names from that one on (`names_taken` of them, 0: all) and its fields' lines.
  const char* record = nullptr;
  // ROTOR_1PM has 2 here: its own name and the next one in the record's places. The second of them
  // goes with second_name_title.
  int names_taken = 0;
  const char* title = "";
  // Written by hand and not derived from the lines held: basic_modpar has a count of 3 and six
  // lines, gen_cmm a count of 5 and ten lines. Adding a line to an array therefore does not change
  // it.
  int count = 0;
  // A template's lines that are no field's (headings, hints, fillers, lines at places its reader
  // does not fill), or the lines of an entry of its own (param_lines.h).
  std::span<const CatalogueLine> extra = {};
  // A pointer to the span and not the span itself: kSpecs is constexpr, and the spans are defined
  // in other source files, so their addresses are constant here but their contents are not. Each
  // entry without a record has to set it, because entry_of dereferences it for them. Several
  // entries may share one span, as the three Mantel+Pol_R entries do.
  const std::span<const CatalogueLine>* lines = nullptr;
  int filler_last = 0;
  // A second title, set for cogg_calc alone, where it says torque T(x) in place of force F(x). It
  // is null in the other entries, so a reader has to test it first.
  const char* polar_title = nullptr;
  // Set for ROTOR_1PM alone, the entry that serves two names with different titles; null
  // elsewhere.
  const char* second_name_title = nullptr;
};

// clang-format off
constexpr EntrySpec kSpecs[] = {
    {.record = "ROTOR_SR_ASYN", .title = "     ASYN ROTOR NUT", .count = 15,
     .extra = rotor_fields::kRotorSrAsynExtraLines},
    // The cage rotor has no dialog; its lines label what its history and result blocks keep.
    {.record = "ROTOR_KL_ASYN", .title = "     ASYN ROTOR KAEFIGNUT", .count = 28},
    {.record = "JOCH_WELLE", .title = "     JOCH UND WELLE", .count = 13,
     .extra = rotor_fields::kJochWelleExtraLines, .filler_last = 15},
    {.record = "ROTOR_1", .title = "       ROTOR OF UNIVERSAL MOTOR", .count = 11,
     .filler_last = 15},
    {.names = {"QB_ST_intern"}, .title = "       QB Stator", .count = 14,
     .lines = &param_lines::qb_st_intern, .filler_last = 15},
    {.names = {"QB_RT_extern"}, .title = "       QB Rotor", .count = 9,
     .lines = &param_lines::qb_rt_extern, .filler_last = 15},
    {.record = "STATOR_1", .title = "       STATOR SLOT", .count = 10, .filler_last = 15},
    {.names = {"PM_DM"}, .title = "       Rotor embedded PM_DM", .count = 10,
     .lines = &param_lines::pm_dm, .filler_last = 15},
    {.record = "ROTOR_2", .title = " ROTOR OF SYN- or DC-MACHINES", .count = 11, .filler_last = 15},
    {.record = "STATOR_KW", .title = "Stator(Ra>RI) or Rotor(Ra<RI);conc. wdgs", .count = 13,
     .filler_last = 15},
    {.record = "Rotor_FC", .title = "  Rotor with magnets; Flux-con  FC", .count = 15},
    {.record = "Rotor_FC2", .title = "  Rotor with magnets; Flux-con FC2", .count = 15},
    {.record = "Magnets_EMB", .title = "Rotor with magnets embedded:Magnets_EMB", .count = 11,
     .filler_last = 15},
    {.names = {"Magnets_EMB1"}, .title = "  Rotor with magnets embedded", .count = 13,
     .lines = &param_lines::magnets_emb1, .filler_last = 15},
    {.record = "STATOR_2", .title = "  STATOR OF SYNCHRONOUS MACHINES", .count = 11,
     .filler_last = 15},
    {.record = "STATOR_flswi", .title = "  Stator/Rotor flux-swiching", .count = 12,
     .extra = stator_fields::kStatorFlswiExtraLines},
    {.record = "ROTOR_3", .title = "   GENERALISED ROTOR 3", .count = 15},
    {.record = "STATOR_3", .title = "STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", .count = 15},
    {.record = "Linmot 4", .title = "Linear Motor with Surface Magnets", .count = 18},
    {.record = "STATOR_BG", .title = "   STATOR_BG (DA>DI) ROTOR_BG (DA<DI)", .count = 14,
     .filler_last = 15},
    {.record = "STATOR3_Linear", .title = "  Stator for linear Motor", .count = 15},
    {.record = "STATOR_4", .title = " STATOR 4 (Do>Di) or ROTOR (Do<Di)", .count = 15},
    {.record = "ROTOR_4", .title = "      GENERALISED ROTOR WITH WEDGE", .count = 15},
    {.record = "ROTOR_KS2", .title = "  ROTOR SLOT KS-DEFINITION 2", .count = 13,
     .filler_last = 15},
    {.record = "ROTOR_KS3", .title = "  ROTOR SLOT KS-DEFINITION 3", .count = 12,
     .filler_last = 15},
    {.record = "STATOR_KS2", .title = "  STATOR SLOT KS-DEFINITION 2", .count = 14,
     .filler_last = 15},
    {.record = "STATOR_KS3", .title = "  STATOR SLOT KS-DEFINITION 3", .count = 13,
     .filler_last = 15},
    {.record = "Stator_OFRUN", .title = "OPEN STATOR 4 SLOT WITH WEDGE", .count = 13,
     .filler_last = 15},
    {.record = "STATOR_5", .title = "  Pole with arc and line STATOR 5", .count = 14,
     .filler_last = 15},
    {.record = "ROTOR_5", .title = "        PART WITH CIRCLES", .count = 14, .filler_last = 15},
    {.record = "STATOR_6_MAGN", .title = "  Permanent Magnet Pole STATOR_6_M", .count = 15},
    {.record = "ROTOR_SR", .title = " SR-ROTOR: RA > Rsh or RA < Rsh", .count = 11,
     .extra = rotor_fields::kRotorSrExtraLines},
    {.record = "STATOR_SR", .title = "  GENERALISED SR-STATOR", .count = 8,
     .extra = stator_fields::kStatorSrExtraLines},
    {.record = "ROT_HSM", .title = "GENERALISED ROTOR HYDRO_GENERATOR", .count = 15},
    {.record = "HOLE_TEETH", .title = "  HOLE IN TEETH", .count = 8,
     .extra = hole_fields::kHoleTeethExtraLines, .filler_last = 15},
    {.record = "HOLE_GENERAL", .title = "  GENERALISED HOLE", .count = 12,
     .extra = hole_fields::kHoleGeneralExtraLines, .filler_last = 15},
    {.record = "HOLE_MULTI", .title = "  GENERALISED MULTI-HOLE", .count = 14,
     .extra = hole_fields::kHoleMultiExtraLines, .filler_last = 15},
    {.record = "STATOR_KS1", .title = "  STATOR SLOT KS-DEFINITION 1", .count = 15,
     .filler_last = 15},
    {.names = {"ROTOR_7"}, .record = "STATOR_7", .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT",
     .count = 15},
    {.record = "STATOR_7", .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", .count = 15},
    {.names = {"DB-ROTOR"}, .title = "Not impl double bar KS-DEFINITION", .count = 15,
     .lines = &param_lines::db_rotor},
    {.record = "MAGNET", .title = "Generalised Permanent Magnet", .count = 15,
     .extra = magnet_fields::kMagnetExtraLines},
    {.record = "MAGNET_N", .title = "Subdivided PMs Magnets-New", .count = 14,
     .extra = magnet_fields::kMagnetNExtraLines, .filler_last = 15},
    {.record = "ROTOR_8", .title = "  ROTOR SLOT Tarvo-DEFINITION", .count = 15,
     .extra = rotor_fields::kRotor8ExtraLines},
    {.record = "MAGNET_SHELL", .title = "Permanent Magnet Pole simple MAGNET_SHELL", .count = 15},
    {.names = {"Konussystem 1"}, .title = "  Konussystem 1", .count = 15,
     .lines = &param_lines::konussystem_1},
    {.names = {"Mantel+Pol_R1"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
     .lines = &param_lines::mantel_pol_r},
    {.names = {"Konussystem 2"}, .title = "  Konussystem 1", .count = 15,
     .lines = &param_lines::konussystem_2},
    {.names = {"Mantel+Pol_R2"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
     .lines = &param_lines::mantel_pol_r},
    {.names = {"Konussystem 3"}, .title = "  Konussystem 1", .count = 15,
     .lines = &param_lines::konussystem_3},
    {.names = {"Mantel+Pol_R3"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
     .lines = &param_lines::mantel_pol_r},
    {.record = "Magnet-Sector", .title = "Magnet:Rotor:RA>RI; Stator:RA<RI", .count = 15},
    {.record = "Magnet_ebm1", .title = "Magnet+Rotor S-Phase: Magnet_ebm1", .count = 30,
     .extra = magnet_fields::kMagnetEbm1Lines},
    {.record = "M-Sector-Lin", .title = "Linear Magnet Sector 1 to 4", .count = 15},
    {.record = "Magnet-VAC", .title = "Magnet Sector Type VAC neu !!", .count = 15},
    {.record = "Magnet in Iron", .title = "Magnet in iron: Rotor:Ra>RI;Stator:RI>Ra", .count = 15},
    {.record = "Magnet Iron 2", .title = "Magnet in iron 2 : Rotor", .count = 15},
    {.record = "Magnet Iron 3", .title = "Magnet in iron 3 : Rotor", .count = 15},
    {.record = "Magnet Iron 4", .title = "Magnet in iron 4 : Rotor", .count = 15},
    {.record = "Magnet Iron 5", .title = "Magnet in iron 5 : Rotor", .count = 15},
    {.record = "Magnet+Reluct", .title = "Rotor: Magnet + Reluctance", .count = 15},
    {.record = "Magnet Iron V", .title = "Magnet in iron V-shape Rotor/Stator", .count = 15},
    {.record = "Magnet_BG", .title = " Magnet BG-shape", .count = 15},
    {.names = {"K3_63"}, .title = "Eingabe Statorpol K3 MG 63", .count = 13,
     .lines = &param_lines::k3_63, .filler_last = 15},
    {.names = {"PM-Syn1S"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15,
     .lines = &param_lines::pm_syn1s},
    {.names = {"cal_i_beta"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15,
     .lines = &param_lines::cal_i_beta},
    {.names = {"shortcircuit"}, .title = "  Short-circuit current simulation", .count = 18,
     .lines = &param_lines::shortcircuit},
    {.names = {"PM-Syn2S"}, .title = "  PM-Syn-Motor (Lin.); Phase-Values", .count = 15,
     .lines = &param_lines::pm_syn2s},
    {.names = {"PM-Syn3S"}, .title = "  PM-Synchron-Motor (Lin. R/Z)", .count = 15,
     .lines = &param_lines::pm_syn3s},
    {.names = {"pm-motor_sim"}, .title = "PERMANENTMAGNET-MOTOR SIMULATION", .count = 11,
     .lines = &param_lines::pm_motor_sim, .filler_last = 15},
    {.names = {"CM-MOTOR"}, .title = "COMMUTATOR-MOTOR", .count = 15,
     .lines = &param_lines::cm_motor},
    {.names = {"CM-MOTlLIN"}, .title = "COMMUTATOR-MOTOR", .count = 15,
     .lines = &param_lines::cm_motllin},
    {.names = {"CM-MOT"}, .title = "Commutator-Motor-Simulation", .count = 15,
     .lines = &param_lines::cm_mot},
    {.names = {"com-motor_sim"}, .title = "Commutator-Motor-Simulation", .count = 19,
     .lines = &param_lines::com_motor_sim},
    {.names = {"UNIVE2"}, .title = "  UNIVERSAL-MOTOR", .count = 15, .lines = &param_lines::unive2},
    {.names = {"uni-motor_sim"}, .title = "  UNIVERSAL-MOTOR-SIM", .count = 15,
     .lines = &param_lines::uni_motor_sim},
    {.names = {"pm_syn_mot"}, .title = "  PM-Synchron-Motor", .count = 15,
     .lines = &param_lines::pm_syn_mot},
    {.names = {"pm_syn_linmot"}, .title = "  PM-Synchron-Linear Motor", .count = 15,
     .lines = &param_lines::pm_syn_linmot},
    {.names = {"rel_motor"}, .title = "  Reluctance-Synchron-Motor", .count = 15,
     .lines = &param_lines::rel_motor},
    {.names = {"syn_motor"}, .title = "  Synchron-Motor", .count = 15,
     .lines = &param_lines::syn_motor},
    {.names = {"id_iq_iden"}, .title = "  Ld-Lq-Up-Identification PM", .count = 15,
     .lines = &param_lines::id_iq_iden},
    {.names = {"id_iq_cur"}, .title = "  Ld-Lq-Up-Identification I-field", .count = 15,
     .lines = &param_lines::id_iq_cur},
    {.names = {"psd_psq"}, .title = "  Psid-Psiq-Identification", .count = 15,
     .lines = &param_lines::psd_psq},
    {.names = {"PM-Syn2FE"}, .title = "PM-Synchron-Motor: linear R/Z - System", .count = 15,
     .lines = &param_lines::pm_syn2fe},
    {.names = {"3D-Ber"}, .title = "  3D-Field Calculation", .count = 11,
     .lines = &param_lines::ber_3d, .filler_last = 15},
    {.names = {"FE-Losses-1"}, .title = "  Fe-Loss Data Stator (outside)", .count = 16,
     .lines = &param_lines::fe_losses_1},
    {.names = {"FE-Losses-2"}, .title = "  Fe-Loss Data Rotor (inside)", .count = 16,
     .lines = &param_lines::fe_losses_2},
    {.names = {"CU-Losses-1"}, .title = "  Stator Winding Loss Data (outside)", .count = 14,
     .lines = &param_lines::cu_losses_1, .filler_last = 15},
    {.names = {"CU-Losses-2"}, .title = "  Rotor Winding Loss Data (inside)", .count = 14,
     .lines = &param_lines::cu_losses_2, .filler_last = 15},
    {.names = {"Magnet-data"}, .title = "Permanent Magnet Data", .count = 9,
     .lines = &param_lines::magnet_data_sheet, .filler_last = 15},
    {.names = {"conduct-data"}, .title = "Conductor Data", .count = 6,
     .lines = &param_lines::conduct_data, .filler_last = 15},
    {.names = {"FE-contr-data"}, .title = "  Output control data", .count = 18,
     .lines = &param_lines::fe_contr_data},
    {.names = {"mult_cal_fast"}, .title = "  Multiple-Calculation I/x", .count = 15,
     .lines = &param_lines::mult_cal_fast},
    {.names = {"mult_cal_f_cur"}, .title = "  Multiple-Calculation I/x ex-cur", .count = 15,
     .lines = &param_lines::mult_cal_f_cur},
    {.names = {"torq_calc"}, .title = "  Torque-Calculation T(x)", .count = 15,
     .lines = &param_lines::torq_calc},
    {.names = {"torq_calc_cur"}, .title = "  Torque-Calculation T(x)", .count = 15,
     .lines = &param_lines::torq_calc_cur},
    {.names = {"cogg_calc"}, .title = " Cogging Force Calculation F(x)", .count = 13,
     .lines = &param_lines::cogg_calc, .filler_last = 15,
     .polar_title = " Cogging torque Calculation T(x)"},
    {.names = {"cogg_calc_cur"}, .title = " Cogging torque Calculation T(x) ex_cur", .count = 13,
     .lines = &param_lines::cogg_calc_cur, .filler_last = 15},
    {.names = {"pm_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation", .count = 15,
     .lines = &param_lines::pm_sym_fast},
    {.names = {"mot_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation fast", .count = 15,
     .lines = &param_lines::mot_sym_fast},
    {.names = {"pm_sym_fast_lin"}, .title = "PM-Syn/Rel. Linear-Motor Simulation", .count = 15,
     .lines = &param_lines::pm_sym_fast_lin},
    {.names = {"pm_sym_f_cur"}, .title = "PM-Syn/Reluct/Ec_current Motor Simulation", .count = 15,
     .lines = &param_lines::pm_sym_f_cur},
    {.names = {"pm_sym_noload"}, .title = "PM-Syn noload voltge ( I field)", .count = 12,
     .lines = &param_lines::pm_sym_noload},
    {.names = {"pm_sym_loss"}, .title = "PM-Syn/Reluctance Motor Losses", .count = 12,
     .lines = &param_lines::pm_sym_loss, .filler_last = 15},
    {.names = {"gen_out_file"}, .title = "Write data in ascii file", .count = 4,
     .lines = &param_lines::gen_out_file, .filler_last = 15},
    {.names = {"ld_lq_fast"}, .title = " Ld-Lq-Up-Identification", .count = 15,
     .lines = &param_lines::ld_lq_fast},
    {.names = {"ld_lq_f_cur"}, .title = " Ld-Lq-Up-Identification ex-current", .count = 15,
     .lines = &param_lines::ld_lq_f_cur},
    {.names = {"psd_psq_fast"}, .title = "  psd-psq-T-Identification", .count = 14,
     .lines = &param_lines::psd_psq_fast, .filler_last = 15},
    {.names = {"psd_psq_f_cur"}, .title = "  Psid-Psiq-Identification ex-current", .count = 15,
     .lines = &param_lines::psd_psq_f_cur},
    {.names = {"time_step "}, .title = "  Multiple-Calc I/x", .count = 15,
     .lines = &param_lines::time_step},
    {.names = {"asyn_motor"}, .title = "  Induction-Motor", .count = 15,
     .lines = &param_lines::asyn_motor},
    {.names = {"MAGCRV "}, .title = "  Neukurve B(H)", .count = 8, .lines = &param_lines::magcrv},
    {.names = {"DEMCRV"}, .title = "   B(H) - Curves PM", .count = 7,
     .lines = &param_lines::demcrv},
    {.names = {"DEMCRV_BR"}, .title = "   B(H;Br) - Curves PM", .count = 7,
     .lines = &param_lines::demcrv_br},
    {.names = {"Gen_winding"}, .title = "  AC Windings Generation from Data", .count = 15,
     .lines = &param_lines::gen_winding},
    {.names = {"GEN_CMM_WDG"}, .title = "  Commutator Windings Generation", .count = 13,
     .lines = &param_lines::gen_cmm_wdg},
    {.names = {"gen_pocfile"}, .title = "  Generation OF POC-file", .count = 5,
     .lines = &param_lines::gen_pocfile, .filler_last = 15},
    {.names = {"GEN_CMM"}, .title = "  Generation OF CMM-file", .count = 5,
     .lines = &param_lines::gen_cmm, .filler_last = 15},
    {.record = "ROTOR_1PM", .names_taken = 2, .title = "   Rotor RZV ein Magnet", .count = 15,
     .extra = rotor_fields::kRotorPmLines, .second_name_title = "   Rotor RZV drei Magnete"},
    {.record = "ROTOR_11PM", .names_taken = 1, .title = "   Rotor RZV ein Magnet  NEU", .count = 14,
     .extra = rotor_fields::kRotorPm11Lines, .filler_last = 15},
    {.record = "ROTOR_31PM", .title = "   Rotor RZV drei Magnete NEU", .count = 15,
     .extra = rotor_fields::kRotorPm31Lines},
    {.names = {"RZV-Daten"}, .title = "   Machine Parameters RZV", .count = 17,
     .lines = &param_lines::rzv_daten},
    {.names = {"GWStator"}, .title = "Stator zur Strombelagsgrundwellengenerierung", .count = 8,
     .lines = &param_lines::gw_stator, .filler_last = 15},
    {.names = {"MAKRO_ASYN"}, .title = "     ASYN STATOR NUT", .count = 1,
     .lines = &param_lines::makro_input},
    {.names = {"SP_ROTOR"}, .title = "      Schenkelpol Rotor Transient", .count = 1,
     .lines = &param_lines::sp_rotor},
    {.names = {"MAKRO_AUTO"}, .title = "     MAKRO_AUTO", .count = 1,
     .lines = &param_lines::makro_input},
    {.record = "STATOR_ASYN", .title = "     ASYN STATOR: DA1>DI1; ROTOR: DA1<DI1", .count = 15},
    {.record = "ROTOR_ASYN", .title = "     ASYN ROTOR NUT", .count = 15},
    {.names = {"ld_lq_ide_alt"}, .title = "Ld-Lq-Identification-altern.", .count = 13,
     .lines = &param_lines::ld_lq_ide_alt, .filler_last = 15},
    {.names = {"ld_lq_ide_ana"}, .title = "PM-Motor - fast (2)", .count = 12,
     .lines = &param_lines::ld_lq_ide_ana, .filler_last = 15},
    {.names = {"RID_LH"}, .title = "Rotor-Identifikation", .count = 14,
     .lines = &param_lines::rid_lh, .filler_last = 15},
    {.names = {"Make_Ellipse"}, .title = "Make_Ellipse", .count = 4,
     .lines = &param_lines::make_ellipse, .filler_last = 15},
    {.names = {"Displ_Stat/Rot"}, .title = "", .count = 4, .lines = &param_lines::displ_stat_rot,
     .filler_last = 15},
    {.names = {"rotate_angle"}, .title = "", .count = 14, .lines = &param_lines::rotate_angle,
     .filler_last = 15},
    {.names = {"cad_muster1"}, .title = "", .count = 7, .lines = &param_lines::cad_muster1,
     .filler_last = 15},
    {.names = {"basic_modpar"}, .title = "", .count = 3, .lines = &param_lines::basic_modpar,
     .filler_last = 15},
    {.names = {"calc_losses"}, .title = "Loss Calculation", .count = 11,
     .lines = &param_lines::calc_losses, .filler_last = 15},
    {.names = {"dxfscript"}, .title = " Read dxf or iges files", .count = 3,
     .lines = &param_lines::dxfscript, .filler_last = 15},
    {.names = {"nchn_rotate"}, .title = " rotate nodechains", .count = 1,
     .lines = &param_lines::nchn_rotate, .filler_last = 15},
    {.names = {"leak_tooth_wind"}, .title = " End-Wdg.Leakage Concentr.-Wdg", .count = 7,
     .lines = &param_lines::leak_tooth_wind, .filler_last = 11},
    {.names = {"leak_dist_wind"}, .title = " End-Wdg.Leakage distributed.-Wdg", .count = 8,
     .lines = &param_lines::leak_dist_wind, .filler_last = 11},
    {.names = {"leak_evol_wind"}, .title = " End-Wdg.Leakage leak_evol_wind.-Wdg", .count = 11,
     .lines = &param_lines::leak_evol_wind},
};
// clang-format on

// The catalogue made from the table on its first use, with the names and lines of the
// templates' entries it holds.
struct Catalogue {
  // The entries hold pointers and views into the two containers below, or into static arrays. A
  // copied Catalogue would have entries that still point into its source, so it may be moved but
  // not copied.
  std::vector<CatalogueEntry> entries;
  // A deque, because appending to it leaves the stored strings where they are. In a vector, growth
  // would move the strings, and a short text kept inside the string object would take its c_str()
  // pointer with it, leaving earlier entries with dangling names.
  std::deque<std::string> names;
  // One vector for each entry that names a record, two for STATOR_7, which serves two entries. A
  // stored vector must not be changed afterwards, since the span in its entry views its elements.
  std::deque<std::vector<CatalogueLine>> lines;
};

// A template's lines: its fields' at their places in par, and the lines that are no field's.
std::vector<CatalogueLine> template_lines(const TemplateRecord& record,
                                          std::span<const CatalogueLine> extra) {
  // Starts from a copy of the extra lines, so the static arrays stay as they are. For an entry
  // without extra lines this is empty and the fields alone make up the result.
  std::vector<CatalogueLine> lines(extra.begin(), extra.end());
  // The index of a field serves as its line number. A field without a text adds no line, so a gap
  // in the numbers may remain unless an extra line fills it. The text pointer is taken over
  // without a copy, so the record's texts have to outlive the catalogue.
  for (const TemplateField& f : record.fields)
    if (f.line != nullptr) lines.push_back({.number = f.index, .text = f.line});
  std::ranges::sort(lines, {}, &CatalogueLine::number);
  return lines;
}

// Makes one entry by one of three routes: own names and own lines; own name with a record's lines;
// names and lines both from a record. What has to be built is stored in `catalogue`, which must
// outlive the entry returned. The list of entries itself is left to the caller.
CatalogueEntry entry_of(const EntrySpec& spec, Catalogue& catalogue) {
  // Takes over what is the same on all routes. The lines are left out here, because each route
  // sets them from a different source.
  CatalogueEntry e{.names = spec.names, .title = spec.title, .count = spec.count,
                   .filler_last = spec.filler_last, .polar_title = spec.polar_title,
                   .second_name_title = spec.second_name_title};
  // An entry of its own needs no storage in the catalogue: its lines view the static array in
  // param_lines directly, and its names point to literals.
  if (spec.record == nullptr) {
    // Read at run time, on the first use of the catalogue, which is why the table could hold a
    // mere address.
    e.lines = *spec.lines;
    return e;
  }
  // The lookup is by one of the template's names, so entries with different names may lead to the
  // same record.
  const TemplateRecord* record = find_template_record(spec.record);
  // A misspelt record name in kSpecs ends here, with the name in the message. As this runs while
  // the static catalogue is being made, the exception leaves it unmade, and the next call of
  // param_text_catalogue tries again.
  if (record == nullptr)
    QUELM_THROW(DataStructureError, std::string("No template record of ") + spec.record);
  // The vector is stored first, and the span is then taken from the stored one, which emplace_back
  // returns. A span on the result of template_lines itself would dangle at the end of the
  // statement.
  e.lines = catalogue.lines.emplace_back(template_lines(*record, spec.extra));
  // The way out for ROTOR_7: it has the lines of STATOR_7 but keeps its one name. Without this
  // return the names of the record would overwrite it.
  if (spec.names[0] != nullptr) return e;
  // The name in the table also fixes where the taking of names begins: places of the record that
  // stand before it are left out. The order of the places thus matters to the catalogue.
  auto place = std::ranges::find(record->places, std::string_view(spec.record),
                                 &TemplatePlace::name);
  // With 0 the rest of the places is taken, the starting one included: with four places and a
  // start at the second, that is 4 - 1 = 3 names. A given names_taken must not exceed this rest,
  // as the loop below does not test for the end of the places.
  const auto taken = spec.names_taken > 0 ? spec.names_taken : record->places.end() - place;
  // The size of the names array is a second limit: of five places left, the first three are taken
  // and the others dropped without a message. Each name is copied into the deque, so that the
  // pointer from c_str() is valid for as long as the catalogue.
  for (std::size_t i = 0; i < e.names.size() && i < static_cast<std::size_t>(taken); ++i, ++place)
    e.names[i] = catalogue.names.emplace_back(place->name).c_str();
  return e;
}

}  // namespace

// Builds the catalogue once, on the first call; the language makes other threads wait until it is
// done. Later calls just return the view, which stays valid until the static objects are destroyed
// at the end of the program. The first call may throw DataStructureError from entry_of.
std::span<const CatalogueEntry> param_text_catalogue() {
  static const Catalogue kCatalogue = [] {
    Catalogue c;
    // Keeps the order of kSpecs, which matters wherever the first match counts, as in
    // catalogue_unit. Passing `c` while it grows is sound, because entry_of adds to its names and
    // lines and does not touch the entries.
    for (const EntrySpec& spec : kSpecs) c.entries.push_back(entry_of(spec, c));
    // Returned in place or by a move. Both keep the addresses of the stored strings and vectors,
    // so the pointers in the entries still hold in kCatalogue.
    return c;
  }();
  return kCatalogue.entries;
}

// The view is on a static array and stays valid throughout; calling this does not build the
// catalogue.
std::span<const char* const> names_without_texts() { return kWithoutTexts; }

namespace {

// The unit of a line that ends in the variable `name`: what its last brackets hold before it.
bool unit_of_line(std::string_view text, std::string_view name, std::string& unit) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The "<=" also turns away a text that is nothing but the name, so the label below has at least
  // one character and back() may be called on it. Empty texts, like the phase line of gen_winding,
  // end here too.
  if (text.size() <= name.size() || text.substr(text.size() - name.size()) != name) return false;
  // What stands before the variable, its blanks included; they are needed for the next test and
  // trimmed after it.
  std::string_view label = text.substr(0, text.size() - name.size());
  // The name has to be a whole word at the end of the line. Asked for "airgap", a line ending in
  // "m.airgap" leaves a label ending in "." and is refused; asked for "m.airgap", it leaves a
  // blank and is accepted. A bracket directly before the name will do as well.
  if (label.back() != ' ' && label.back() != ']') return false;
  // Some lines end their label in "=" after the unit ("Air gap  Gap [mm]  =  m.airgap").
  auto trim = [&label] {
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  };
  // Has to come before the test for "=", since the label still ends in the blanks that stood
  // before the variable.
  trim();
  // In the example above, "Air gap  Gap [mm]  =" loses its "=" and then the two blanks, so the
  // label ends in "]" like that of any other line. One "=" is removed, not a row of them.
  if (!label.empty() && label.back() == '=') {
    label.remove_suffix(1);
    trim();
  }
  // From here on the name is found, and an empty unit means that the line gives none. The caller
  // passes the same string for line after line, so an older value must not remain.
  unit.clear();
  // Brackets count if they close the label. "Number of Poles 2p            (>= 1)" and "Geo_input:
  // [mm]: 2; [m]: 3 [cm]: 4" both end otherwise, so the line matches but has no unit.
  if (label.empty() || label.back() != ']') return true;
  // Searched from the end, so that the bracket belonging to the closing one is found: "Current[A]
  // or flux[Vs/mm]" gives the "Vs/mm" part.
  const std::size_t open = label.rfind('[');
  // A closing bracket without an opening one is treated as a line without a unit.
  if (open == std::string_view::npos) return true;
  // The 2 stands for the two brackets: "RA [mm]" has 7 characters and its bracket at 3, so 7 - 3 -
  // 2 = 2 characters from place 4 on, "mm". Empty brackets give length 0. Leading blanks are cut
  // next; blanks before the closing bracket would stay in the unit.
  std::string_view inside = label.substr(open + 1, label.size() - open - 2);
  while (!inside.empty() && inside.front() == ' ') inside.remove_prefix(1);
  unit = std::string(inside);
  return true;
}

}  // namespace

// Goes through the catalogue in table order and returns the first unit that is not empty. The name
// must be written as in the lines, with its prefix, such as "m.fc_radius". The first call may
// build the catalogue, and so may throw as that does.
std::string catalogue_unit(std::string_view name) {
  std::string unit;
  // A variable can occur in several entries. The earliest one that gives a unit wins, so moving
  // entries in kSpecs can change the answer where their units differ.
  for (const CatalogueEntry& entry : param_text_catalogue()) {
    // All lines held are searched, those past the entry's count included.
    for (const CatalogueLine& line : entry.lines) {
      // The plain text is tried before the polar one, so if both end in the name and have units,
      // that of the plain text is returned.
      for (const char* text : {line.text, line.polar_text}) {
        if (text != nullptr && unit_of_line(text, name, unit) && !unit.empty()) return unit;
      }
    }
  }
  // An empty string stands both for a name that ends no line and for one whose lines give no unit;
  // a caller cannot tell the two apart.
  return {};
}

}  // namespace quelm::model
