// The parameter text catalogue: the table of the entries in the order of comparison (names,
// title, count, lines, fillers after the count). The lines live in param_lines_*.cpp
// (param_lines.h): templates in param_lines_stators/rotors/magnets.cpp, the machine macros in
// param_lines_machines.cpp, data sheets and masks in param_lines_sheets.cpp, the calculation
// macros in param_lines_calc.cpp, windings and edit macros in param_lines_windings.cpp.
#include "model/templates/param_text_catalogue.h"

#include "model/templates/param_lines.h"

namespace quelm::model {

namespace {

const char* const kWithoutTexts[] = {"GWStator_auto", "pm_motor_d", "ROTOR_ID"};

}  // namespace

// A table local to its function: it refers to the line spans of param_lines_*.cpp and is built
// on the first call, whatever the order in which the files are initialised.
std::span<const CatalogueEntry> param_text_catalogue() {
  // clang-format off
  static const CatalogueEntry kEntries[] = {
      {.names = {"ROTOR_SR_ASYN"}, .title = "     ASYN ROTOR NUT", .count = 15,
       .lines = param_lines::rotor_sr_asyn},
      {.names = {"JOCH_WELLE"}, .title = "     JOCH UND WELLE", .count = 13,
       .lines = param_lines::joch_welle, .filler_last = 15},
      {.names = {"ROTOR_1"}, .title = "       ROTOR OF UNIVERSAL MOTOR", .count = 11,
       .lines = param_lines::rotor_1, .filler_last = 15},
      {.names = {"QB_ST_intern"}, .title = "       QB Stator", .count = 14,
       .lines = param_lines::qb_st_intern, .filler_last = 15},
      {.names = {"QB_RT_extern"}, .title = "       QB Rotor", .count = 9,
       .lines = param_lines::qb_rt_extern, .filler_last = 15},
      {.names = {"STATOR_1"}, .title = "       STATOR SLOT", .count = 10,
       .lines = param_lines::stator_1, .filler_last = 15},
      {.names = {"PM_DM"}, .title = "       Rotor embedded PM_DM", .count = 10,
       .lines = param_lines::pm_dm, .filler_last = 15},
      {.names = {"ROTOR_2"}, .title = " ROTOR OF SYN- or DC-MACHINES", .count = 11,
       .lines = param_lines::rotor_2, .filler_last = 15},
      {.names = {"STATOR_KW"}, .title = "Stator(Ra>RI) or Rotor(Ra<RI);conc. wdgs", .count = 13,
       .lines = param_lines::stator_kw, .filler_last = 15},
      {.names = {"Rotor_FC"}, .title = "  Rotor with magnets; Flux-con  FC", .count = 15,
       .lines = param_lines::rotor_fc},
      {.names = {"Rotor_FC2"}, .title = "  Rotor with magnets; Flux-con FC2", .count = 15,
       .lines = param_lines::rotor_fc2},
      {.names = {"Magnets_EMB"}, .title = "Rotor with magnets embedded:Magnets_EMB", .count = 11,
       .lines = param_lines::magnets_emb, .filler_last = 15},
      {.names = {"Magnets_EMB1"}, .title = "  Rotor with magnets embedded", .count = 13,
       .lines = param_lines::magnets_emb1, .filler_last = 15},
      {.names = {"STATOR_2"}, .title = "  STATOR OF SYNCHRONOUS MACHINES", .count = 11,
       .lines = param_lines::stator_2, .filler_last = 15},
      {.names = {"STATOR_flswi"}, .title = "  Stator/Rotor flux-swiching", .count = 12,
       .lines = param_lines::stator_flswi},
      {.names = {"ROTOR_3"}, .title = "   GENERALISED ROTOR 3", .count = 15,
       .lines = param_lines::rotor_3},
      {.names = {"STATOR_3", "STA/ROT_3", "Stator_HAOFN"},
       .title = "STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", .count = 15,
       .lines = param_lines::stator_3},
      {.names = {"Linmot 4"}, .title = "Linear Motor with Surface Magnets", .count = 18,
       .lines = param_lines::linmot_4},
      {.names = {"STATOR_BG"}, .title = "   STATOR_BG (DA>DI) ROTOR_BG (DA<DI)", .count = 14,
       .lines = param_lines::stator_bg, .filler_last = 15},
      {.names = {"STATOR3_Linear"}, .title = "  Stator for linear Motor", .count = 15,
       .lines = param_lines::stator3_linear},
      {.names = {"STATOR_4", "STA/ROT_4", "Stator_OFREN"},
       .title = " STATOR 4 (Do>Di) or ROTOR (Do<Di)", .count = 15, .lines = param_lines::stator_4},
      {.names = {"ROTOR_4"}, .title = "      GENERALISED ROTOR WITH WEDGE", .count = 15,
       .lines = param_lines::rotor_4},
      {.names = {"ROTOR_KS2"}, .title = "  ROTOR SLOT KS-DEFINITION 2", .count = 13,
       .lines = param_lines::rotor_ks2, .filler_last = 15},
      {.names = {"ROTOR_KS3"}, .title = "  ROTOR SLOT KS-DEFINITION 3", .count = 12,
       .lines = param_lines::rotor_ks3, .filler_last = 15},
      {.names = {"STATOR_KS2"}, .title = "  STATOR SLOT KS-DEFINITION 2", .count = 14,
       .lines = param_lines::stator_ks2, .filler_last = 15},
      {.names = {"STATOR_KS3"}, .title = "  STATOR SLOT KS-DEFINITION 3", .count = 13,
       .lines = param_lines::stator_ks3, .filler_last = 15},
      {.names = {"Stator_OFRUN", "Stator_S41"}, .title = "OPEN STATOR 4 SLOT WITH WEDGE",
       .count = 13, .lines = param_lines::stator_ofrun, .filler_last = 15},
      {.names = {"STATOR_5"}, .title = "  Pole with arc and line STATOR 5", .count = 14,
       .lines = param_lines::stator_5, .filler_last = 15},
      {.names = {"ROTOR_5"}, .title = "        PART WITH CIRCLES", .count = 14,
       .lines = param_lines::rotor_5, .filler_last = 15},
      {.names = {"STATOR_6_MAGN"}, .title = "  Permanent Magnet Pole STATOR_6_M", .count = 15,
       .lines = param_lines::stator_6_magn},
      {.names = {"ROTOR_SR"}, .title = " SR-ROTOR: RA > Rsh or RA < Rsh", .count = 11,
       .lines = param_lines::rotor_sr},
      {.names = {"STATOR_SR"}, .title = "  GENERALISED SR-STATOR", .count = 8,
       .lines = param_lines::stator_sr},
      {.names = {"ROT_HSM"}, .title = "GENERALISED ROTOR HYDRO_GENERATOR", .count = 15,
       .lines = param_lines::rot_hsm},
      {.names = {"HOLE_TEETH"}, .title = "  HOLE IN TEETH", .count = 8,
       .lines = param_lines::hole_teeth, .filler_last = 15},
      {.names = {"HOLE_GENERAL"}, .title = "  GENERALISED HOLE", .count = 12,
       .lines = param_lines::hole_general, .filler_last = 15},
      {.names = {"HOLE_MULTI"}, .title = "  GENERALISED MULTI-HOLE", .count = 14,
       .lines = param_lines::hole_multi, .filler_last = 15},
      {.names = {"STATOR_KS1"}, .title = "  STATOR SLOT KS-DEFINITION 1", .count = 15,
       .lines = param_lines::stator_ks1, .filler_last = 15},
      {.names = {"ROTOR_7"}, .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", .count = 15,
       .lines = param_lines::stator_7},
      {.names = {"STATOR_7", "STAT/ROT_7"}, .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT",
       .count = 15, .lines = param_lines::stator_7},
      {.names = {"DB-ROTOR"}, .title = "Not impl double bar KS-DEFINITION", .count = 15,
       .lines = param_lines::db_rotor},
      {.names = {"MAGNET"}, .title = "Generalised Permanent Magnet", .count = 15,
       .lines = param_lines::magnet},
      {.names = {"MAGNET_N"}, .title = "Subdivided PMs Magnets-New", .count = 14,
       .lines = param_lines::magnet_n, .filler_last = 15},
      {.names = {"ROTOR_8"}, .title = "  ROTOR SLOT Tarvo-DEFINITION", .count = 15,
       .lines = param_lines::rotor_8},
      {.names = {"MAGNET_SHELL"}, .title = "Permanent Magnet Pole simple MAGNET_SHELL", .count = 15,
       .lines = param_lines::magnet_shell},
      {.names = {"Konussystem 1"}, .title = "  Konussystem 1", .count = 15,
       .lines = param_lines::konussystem_1},
      {.names = {"Mantel+Pol_R1"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
       .lines = param_lines::mantel_pol_r},
      {.names = {"Konussystem 2"}, .title = "  Konussystem 1", .count = 15,
       .lines = param_lines::konussystem_2},
      {.names = {"Mantel+Pol_R2"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
       .lines = param_lines::mantel_pol_r},
      {.names = {"Konussystem 3"}, .title = "  Konussystem 1", .count = 15,
       .lines = param_lines::konussystem_3},
      {.names = {"Mantel+Pol_R3"}, .title = "  Mantel+Polrohrsystem 1", .count = 15,
       .lines = param_lines::mantel_pol_r},
      {.names = {"Magnet-Sector"}, .title = "Magnet:Rotor:RA>RI; Stator:RA<RI", .count = 15,
       .lines = param_lines::magnet_sector},
      {.names = {"Magnet_ebm1"}, .title = "Magnet+Rotor S-Phase: Magnet_ebm1", .count = 30,
       .lines = param_lines::magnet_ebm1},
      {.names = {"M-Sector-Lin"}, .title = "Linear Magnet Sector 1 to 4", .count = 15,
       .lines = param_lines::m_sector_lin},
      {.names = {"Magnet-VAC"}, .title = "Magnet Sector Type VAC neu !!", .count = 15,
       .lines = param_lines::magnet_vac},
      {.names = {"Magnet in Iron"}, .title = "Magnet in iron: Rotor:Ra>RI;Stator:RI>Ra",
       .count = 15, .lines = param_lines::magnet_in_iron},
      {.names = {"Magnet Iron 2"}, .title = "Magnet in iron 2 : Rotor", .count = 15,
       .lines = param_lines::magnet_iron_2},
      {.names = {"Magnet Iron 3"}, .title = "Magnet in iron 3 : Rotor", .count = 15,
       .lines = param_lines::magnet_iron_3},
      {.names = {"Magnet Iron 4"}, .title = "Magnet in iron 4 : Rotor", .count = 15,
       .lines = param_lines::magnet_iron_4},
      {.names = {"Magnet Iron 5"}, .title = "Magnet in iron 5 : Rotor", .count = 15,
       .lines = param_lines::magnet_iron_5},
      {.names = {"Magnet+Reluct"}, .title = "Rotor: Magnet + Reluctance", .count = 15,
       .lines = param_lines::magnet_reluct},
      {.names = {"Magnet Iron V"}, .title = "Magnet in iron V-shape Rotor/Stator", .count = 15,
       .lines = param_lines::magnet_iron_v},
      {.names = {"Magnet_BG"}, .title = " Magnet BG-shape", .count = 15,
       .lines = param_lines::magnet_bg},
      {.names = {"K3_63"}, .title = "Eingabe Statorpol K3 MG 63", .count = 13,
       .lines = param_lines::k3_63, .filler_last = 15},
      {.names = {"PM-Syn1S"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15,
       .lines = param_lines::pm_syn1s},
      {.names = {"cal_i_beta"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15,
       .lines = param_lines::cal_i_beta},
      {.names = {"shortcircuit"}, .title = "  Short-circuit current simulation", .count = 18,
       .lines = param_lines::shortcircuit},
      {.names = {"PM-Syn2S"}, .title = "  PM-Syn-Motor (Lin.); Phase-Values", .count = 15,
       .lines = param_lines::pm_syn2s},
      {.names = {"PM-Syn3S"}, .title = "  PM-Synchron-Motor (Lin. R/Z)", .count = 15,
       .lines = param_lines::pm_syn3s},
      {.names = {"pm-motor_sim"}, .title = "PERMANENTMAGNET-MOTOR SIMULATION", .count = 11,
       .lines = param_lines::pm_motor_sim, .filler_last = 15},
      {.names = {"CM-MOTOR"}, .title = "COMMUTATOR-MOTOR", .count = 15,
       .lines = param_lines::cm_motor},
      {.names = {"CM-MOTlLIN"}, .title = "COMMUTATOR-MOTOR", .count = 15,
       .lines = param_lines::cm_motllin},
      {.names = {"CM-MOT"}, .title = "Commutator-Motor-Simulation", .count = 15,
       .lines = param_lines::cm_mot},
      {.names = {"com-motor_sim"}, .title = "Commutator-Motor-Simulation", .count = 19,
       .lines = param_lines::com_motor_sim},
      {.names = {"UNIVE2"}, .title = "  UNIVERSAL-MOTOR", .count = 15,
       .lines = param_lines::unive2},
      {.names = {"uni-motor_sim"}, .title = "  UNIVERSAL-MOTOR-SIM", .count = 15,
       .lines = param_lines::uni_motor_sim},
      {.names = {"pm_syn_mot"}, .title = "  PM-Synchron-Motor", .count = 15,
       .lines = param_lines::pm_syn_mot},
      {.names = {"pm_syn_linmot"}, .title = "  PM-Synchron-Linear Motor", .count = 15,
       .lines = param_lines::pm_syn_linmot},
      {.names = {"rel_motor"}, .title = "  Reluctance-Synchron-Motor", .count = 15,
       .lines = param_lines::rel_motor},
      {.names = {"syn_motor"}, .title = "  Synchron-Motor", .count = 15,
       .lines = param_lines::syn_motor},
      {.names = {"id_iq_iden"}, .title = "  Ld-Lq-Up-Identification PM", .count = 15,
       .lines = param_lines::id_iq_iden},
      {.names = {"id_iq_cur"}, .title = "  Ld-Lq-Up-Identification I-field", .count = 15,
       .lines = param_lines::id_iq_cur},
      {.names = {"psd_psq"}, .title = "  Psid-Psiq-Identification", .count = 15,
       .lines = param_lines::psd_psq},
      {.names = {"PM-Syn2FE"}, .title = "PM-Synchron-Motor: linear R/Z - System", .count = 15,
       .lines = param_lines::pm_syn2fe},
      {.names = {"3D-Ber"}, .title = "  3D-Field Calculation", .count = 11,
       .lines = param_lines::ber_3d, .filler_last = 15},
      {.names = {"FE-Losses-1"}, .title = "  Fe-Loss Data Stator (outside)", .count = 16,
       .lines = param_lines::fe_losses_1},
      {.names = {"FE-Losses-2"}, .title = "  Fe-Loss Data Rotor (inside)", .count = 16,
       .lines = param_lines::fe_losses_2},
      {.names = {"CU-Losses-1"}, .title = "  Stator Winding Loss Data (outside)", .count = 14,
       .lines = param_lines::cu_losses_1, .filler_last = 15},
      {.names = {"CU-Losses-2"}, .title = "  Rotor Winding Loss Data (inside)", .count = 14,
       .lines = param_lines::cu_losses_2, .filler_last = 15},
      {.names = {"Magnet-data"}, .title = "Permanent Magnet Data", .count = 9,
       .lines = param_lines::magnet_data_sheet, .filler_last = 15},
      {.names = {"conduct-data"}, .title = "Conductor Data", .count = 6,
       .lines = param_lines::conduct_data, .filler_last = 15},
      {.names = {"FE-contr-data"}, .title = "  Output control data", .count = 18,
       .lines = param_lines::fe_contr_data},
      {.names = {"mult_cal_fast"}, .title = "  Multiple-Calculation I/x", .count = 15,
       .lines = param_lines::mult_cal_fast},
      {.names = {"mult_cal_f_cur"}, .title = "  Multiple-Calculation I/x ex-cur", .count = 15,
       .lines = param_lines::mult_cal_f_cur},
      {.names = {"torq_calc"}, .title = "  Torque-Calculation T(x)", .count = 15,
       .lines = param_lines::torq_calc},
      {.names = {"torq_calc_cur"}, .title = "  Torque-Calculation T(x)", .count = 15,
       .lines = param_lines::torq_calc_cur},
      {.names = {"cogg_calc"}, .title = " Cogging Force Calculation F(x)", .count = 13,
       .lines = param_lines::cogg_calc, .filler_last = 15,
       .polar_title = " Cogging torque Calculation T(x)"},
      {.names = {"cogg_calc_cur"}, .title = " Cogging torque Calculation T(x) ex_cur", .count = 13,
       .lines = param_lines::cogg_calc_cur, .filler_last = 15},
      {.names = {"pm_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation", .count = 15,
       .lines = param_lines::pm_sym_fast},
      {.names = {"mot_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation fast", .count = 15,
       .lines = param_lines::mot_sym_fast},
      {.names = {"pm_sym_fast_lin"}, .title = "PM-Syn/Rel. Linear-Motor Simulation", .count = 15,
       .lines = param_lines::pm_sym_fast_lin},
      {.names = {"pm_sym_f_cur"}, .title = "PM-Syn/Reluct/Ec_current Motor Simulation",
       .count = 15, .lines = param_lines::pm_sym_f_cur},
      {.names = {"pm_sym_noload"}, .title = "PM-Syn noload voltge ( I field)", .count = 12,
       .lines = param_lines::pm_sym_noload},
      {.names = {"pm_sym_loss"}, .title = "PM-Syn/Reluctance Motor Losses", .count = 12,
       .lines = param_lines::pm_sym_loss, .filler_last = 15},
      {.names = {"gen_out_file"}, .title = "Write data in ascii file", .count = 4,
       .lines = param_lines::gen_out_file, .filler_last = 15},
      {.names = {"ld_lq_fast"}, .title = " Ld-Lq-Up-Identification", .count = 15,
       .lines = param_lines::ld_lq_fast},
      {.names = {"ld_lq_f_cur"}, .title = " Ld-Lq-Up-Identification ex-current", .count = 15,
       .lines = param_lines::ld_lq_f_cur},
      {.names = {"psd_psq_fast"}, .title = "  psd-psq-T-Identification", .count = 14,
       .lines = param_lines::psd_psq_fast, .filler_last = 15},
      {.names = {"psd_psq_f_cur"}, .title = "  Psid-Psiq-Identification ex-current", .count = 15,
       .lines = param_lines::psd_psq_f_cur},
      {.names = {"time_step "}, .title = "  Multiple-Calc I/x", .count = 15,
       .lines = param_lines::time_step},
      {.names = {"asyn_motor"}, .title = "  Induction-Motor", .count = 15,
       .lines = param_lines::asyn_motor},
      {.names = {"MAGCRV "}, .title = "  Neukurve B(H)", .count = 8, .lines = param_lines::magcrv},
      {.names = {"DEMCRV"}, .title = "   B(H) - Curves PM", .count = 7,
       .lines = param_lines::demcrv},
      {.names = {"DEMCRV_BR"}, .title = "   B(H;Br) - Curves PM", .count = 7,
       .lines = param_lines::demcrv_br},
      {.names = {"Gen_winding"}, .title = "  AC Windings Generation from Data", .count = 15,
       .lines = param_lines::gen_winding},
      {.names = {"GEN_CMM_WDG"}, .title = "  Commutator Windings Generation", .count = 13,
       .lines = param_lines::gen_cmm_wdg},
      {.names = {"gen_pocfile"}, .title = "  Generation OF POC-file", .count = 5,
       .lines = param_lines::gen_pocfile, .filler_last = 15},
      {.names = {"GEN_CMM"}, .title = "  Generation OF CMM-file", .count = 5,
       .lines = param_lines::gen_cmm, .filler_last = 15},
      {.names = {"ROTOR_1PM", "ROTOR_3PM"}, .title = "   Rotor RZV ein Magnet", .count = 15,
       .lines = param_lines::rotor_1pm, .second_name_title = "   Rotor RZV drei Magnete"},
      {.names = {"ROTOR_11PM"}, .title = "   Rotor RZV ein Magnet  NEU", .count = 14,
       .lines = param_lines::rotor_11pm, .filler_last = 15},
      {.names = {"ROTOR_31PM"}, .title = "   Rotor RZV drei Magnete NEU", .count = 15,
       .lines = param_lines::rotor_31pm},
      {.names = {"RZV-Daten"}, .title = "   Machine Parameters RZV", .count = 17,
       .lines = param_lines::rzv_daten},
      {.names = {"GWStator"}, .title = "Stator zur Strombelagsgrundwellengenerierung", .count = 8,
       .lines = param_lines::gw_stator, .filler_last = 15},
      {.names = {"MAKRO_ASYN"}, .title = "     ASYN STATOR NUT", .count = 1,
       .lines = param_lines::makro_input},
      {.names = {"SP_ROTOR"}, .title = "      Schenkelpol Rotor Transient", .count = 1,
       .lines = param_lines::sp_rotor},
      {.names = {"MAKRO_AUTO"}, .title = "     MAKRO_AUTO", .count = 1,
       .lines = param_lines::makro_input},
      {.names = {"STATOR_ASYN"}, .title = "     ASYN STATOR: DA1>DI1; ROTOR: DA1<DI1", .count = 15,
       .lines = param_lines::stator_asyn},
      {.names = {"ROTOR_ASYN"}, .title = "     ASYN ROTOR NUT", .count = 15,
       .lines = param_lines::rotor_asyn},
      {.names = {"ld_lq_ide_alt"}, .title = "Ld-Lq-Identification-altern.", .count = 13,
       .lines = param_lines::ld_lq_ide_alt, .filler_last = 15},
      {.names = {"ld_lq_ide_ana"}, .title = "PM-Motor - fast (2)", .count = 12,
       .lines = param_lines::ld_lq_ide_ana, .filler_last = 15},
      {.names = {"RID_LH"}, .title = "Rotor-Identifikation", .count = 14,
       .lines = param_lines::rid_lh, .filler_last = 15},
      {.names = {"Make_Ellipse"}, .title = "Make_Ellipse", .count = 4,
       .lines = param_lines::make_ellipse, .filler_last = 15},
      {.names = {"Displ_Stat/Rot"}, .title = "", .count = 4,
       .lines = param_lines::displ_stat_rot, .filler_last = 15},
      {.names = {"rotate_angle"}, .title = "", .count = 14,
       .lines = param_lines::rotate_angle, .filler_last = 15},
      {.names = {"cad_muster1"}, .title = "", .count = 7,
       .lines = param_lines::cad_muster1, .filler_last = 15},
      {.names = {"basic_modpar"}, .title = "", .count = 3,
       .lines = param_lines::basic_modpar, .filler_last = 15},
      {.names = {"calc_losses"}, .title = "Loss Calculation", .count = 11,
       .lines = param_lines::calc_losses, .filler_last = 15},
      {.names = {"dxfscript"}, .title = " Read dxf or iges files", .count = 3,
       .lines = param_lines::dxfscript, .filler_last = 15},
      {.names = {"nchn_rotate"}, .title = " rotate nodechains", .count = 1,
       .lines = param_lines::nchn_rotate, .filler_last = 15},
      {.names = {"leak_tooth_wind"}, .title = " End-Wdg.Leakage Concentr.-Wdg", .count = 7,
       .lines = param_lines::leak_tooth_wind, .filler_last = 11},
      {.names = {"leak_dist_wind"}, .title = " End-Wdg.Leakage distributed.-Wdg", .count = 8,
       .lines = param_lines::leak_dist_wind, .filler_last = 11},
      {.names = {"leak_evol_wind"}, .title = " End-Wdg.Leakage leak_evol_wind.-Wdg", .count = 11,
       .lines = param_lines::leak_evol_wind},
  };
  // clang-format on
  return kEntries;
}

std::span<const char* const> names_without_texts() { return kWithoutTexts; }

namespace {

// The unit of a line that ends in the variable `name`: what its last brackets hold before it.
bool unit_of_line(std::string_view text, std::string_view name, std::string& unit) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() <= name.size() || text.substr(text.size() - name.size()) != name) return false;
  std::string_view label = text.substr(0, text.size() - name.size());
  if (label.back() != ' ' && label.back() != ']') return false;
  // Some lines end their label in "=" after the unit ("Air gap  Gap [mm]  =  m.airgap").
  auto trim = [&label] {
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  };
  trim();
  if (!label.empty() && label.back() == '=') {
    label.remove_suffix(1);
    trim();
  }
  unit.clear();
  if (label.empty() || label.back() != ']') return true;
  const std::size_t open = label.rfind('[');
  if (open == std::string_view::npos) return true;
  std::string_view inside = label.substr(open + 1, label.size() - open - 2);
  while (!inside.empty() && inside.front() == ' ') inside.remove_prefix(1);
  unit = std::string(inside);
  return true;
}

}  // namespace

std::string catalogue_unit(std::string_view name) {
  std::string unit;
  for (const CatalogueEntry& entry : param_text_catalogue()) {
    for (const CatalogueLine& line : entry.lines) {
      for (const char* text : {line.text, line.polar_text}) {
        if (text != nullptr && unit_of_line(text, name, unit) && !unit.empty()) return unit;
      }
    }
  }
  return {};
}

}  // namespace quelm::model
