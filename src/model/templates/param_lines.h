// The lines of the parameter text catalogue's entries that are no template's: one span per entry,
// defined in the param_lines_*.cpp files named below and used only by the catalogue table
// (param_text_catalogue.cpp). Every span is constant-initialised, so no order of initialisation
// can reach one unset.
#pragma once

#include <span>

#include "model/templates/param_text_catalogue.h"

namespace quelm::model::param_lines {

// param_lines_parts.cpp: the parts that no template record describes (a template's lines are
// its fields', template_fields_*.h; ROTOR_7 shows the lines of STATOR_7)
extern const std::span<const CatalogueLine> qb_st_intern;
// A const at namespace scope has internal linkage by default, so the defining .cpp must see this
// `extern` declaration first; otherwise its span stays private to that file and the catalogue
// table fails to link.
extern const std::span<const CatalogueLine> qb_rt_extern;
extern const std::span<const CatalogueLine> pm_dm;
extern const std::span<const CatalogueLine> magnets_emb1;
extern const std::span<const CatalogueLine> db_rotor;
extern const std::span<const CatalogueLine> konussystem_1;
extern const std::span<const CatalogueLine> mantel_pol_r;
extern const std::span<const CatalogueLine> konussystem_2;
extern const std::span<const CatalogueLine> konussystem_3;
// The extent is dynamic, so the line count is no part of the type: an entry growing from 12 lines
// to 13 changes only its .cpp, but the length is no compile-time constant for code that sees just
// this declaration.
extern const std::span<const CatalogueLine> k3_63;

// The macros, data sheets, curves, windings and edit macros:
// param_lines_machines.cpp
extern const std::span<const CatalogueLine> pm_syn1s;
// A span owns nothing: the array it views needs static storage duration in the defining file, or
// the view dangles when the table is read.
extern const std::span<const CatalogueLine> cal_i_beta;
extern const std::span<const CatalogueLine> shortcircuit;
extern const std::span<const CatalogueLine> pm_syn2s;
extern const std::span<const CatalogueLine> pm_syn3s;
extern const std::span<const CatalogueLine> pm_motor_sim;
extern const std::span<const CatalogueLine> cm_motor;
extern const std::span<const CatalogueLine> cm_motllin;
extern const std::span<const CatalogueLine> cm_mot;
extern const std::span<const CatalogueLine> com_motor_sim;
extern const std::span<const CatalogueLine> unive2;
extern const std::span<const CatalogueLine> uni_motor_sim;
extern const std::span<const CatalogueLine> pm_syn_mot;
extern const std::span<const CatalogueLine> pm_syn_linmot;
extern const std::span<const CatalogueLine> rel_motor;
extern const std::span<const CatalogueLine> syn_motor;
extern const std::span<const CatalogueLine> id_iq_iden;
extern const std::span<const CatalogueLine> id_iq_cur;
// Defined apart from `psd_psq_fast` and `psd_psq_f_cur`, which are in param_lines_calc.cpp; the
// three are separate objects, so pointing one at other lines leaves the other two as they were.
extern const std::span<const CatalogueLine> psd_psq;
extern const std::span<const CatalogueLine> pm_syn2fe;
extern const std::span<const CatalogueLine> ber_3d;
// param_lines_sheets.cpp
extern const std::span<const CatalogueLine> fe_losses_1;
// Constant initialisation rests on the definition, not on this declaration: a span over a
// constexpr array has it, while one set by a run-time call would be only zero-initialised, without
// lines, until that call had run.
extern const std::span<const CatalogueLine> fe_losses_2;
extern const std::span<const CatalogueLine> cu_losses_1;
extern const std::span<const CatalogueLine> cu_losses_2;
extern const std::span<const CatalogueLine> magnet_data_sheet;
extern const std::span<const CatalogueLine> conduct_data;
extern const std::span<const CatalogueLine> fe_contr_data;
extern const std::span<const CatalogueLine> magcrv;
extern const std::span<const CatalogueLine> demcrv;
extern const std::span<const CatalogueLine> demcrv_br;
extern const std::span<const CatalogueLine> rzv_daten;
extern const std::span<const CatalogueLine> gw_stator;
extern const std::span<const CatalogueLine> makro_input;
extern const std::span<const CatalogueLine> sp_rotor;
// Both consts matter: the inner one makes the lines read-only through the span, the outer one
// keeps any user from pointing the span at other lines.
extern const std::span<const CatalogueLine> ld_lq_ide_alt;
extern const std::span<const CatalogueLine> ld_lq_ide_ana;
extern const std::span<const CatalogueLine> rid_lh;
// param_lines_calc.cpp
extern const std::span<const CatalogueLine> mult_cal_fast;
// Moving an entry between the .cpp files means deleting the old definition, since two would clash
// at link time, and moving its declaration under the new file's heading, which no compiler checks.
extern const std::span<const CatalogueLine> mult_cal_f_cur;
extern const std::span<const CatalogueLine> torq_calc;
extern const std::span<const CatalogueLine> torq_calc_cur;
extern const std::span<const CatalogueLine> cogg_calc;
extern const std::span<const CatalogueLine> cogg_calc_cur;
extern const std::span<const CatalogueLine> pm_sym_fast;
extern const std::span<const CatalogueLine> mot_sym_fast;
extern const std::span<const CatalogueLine> pm_sym_fast_lin;
extern const std::span<const CatalogueLine> pm_sym_f_cur;
extern const std::span<const CatalogueLine> pm_sym_noload;
extern const std::span<const CatalogueLine> pm_sym_loss;
extern const std::span<const CatalogueLine> gen_out_file;
extern const std::span<const CatalogueLine> ld_lq_fast;
extern const std::span<const CatalogueLine> ld_lq_f_cur;
extern const std::span<const CatalogueLine> psd_psq_fast;
extern const std::span<const CatalogueLine> psd_psq_f_cur;
extern const std::span<const CatalogueLine> time_step;
extern const std::span<const CatalogueLine> asyn_motor;
extern const std::span<const CatalogueLine> calc_losses;
// param_lines_windings.cpp
extern const std::span<const CatalogueLine> gen_winding;
// A new entry needs a declaration here, a definition and a use in the catalogue table. A missing
// definition stops the link once the table uses the name; a missing use may raise no error at all.
extern const std::span<const CatalogueLine> gen_cmm_wdg;
extern const std::span<const CatalogueLine> gen_pocfile;
extern const std::span<const CatalogueLine> gen_cmm;
extern const std::span<const CatalogueLine> make_ellipse;
extern const std::span<const CatalogueLine> displ_stat_rot;
extern const std::span<const CatalogueLine> rotate_angle;
extern const std::span<const CatalogueLine> cad_muster1;
extern const std::span<const CatalogueLine> basic_modpar;
extern const std::span<const CatalogueLine> dxfscript;
extern const std::span<const CatalogueLine> nchn_rotate;
extern const std::span<const CatalogueLine> leak_tooth_wind;
extern const std::span<const CatalogueLine> leak_dist_wind;
// Including this header in the defining file also lets the compiler reject a definition whose type
// differs, such as a span of fixed extent.
extern const std::span<const CatalogueLine> leak_evol_wind;

}  // namespace quelm::model::param_lines
