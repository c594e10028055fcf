// The blocks of the magnet templates, the magnetisation-curve macros, "3D-Ber" and "polzahl".
#include <cmath>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/templates/tpl_param_rec.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_magnets {

// par(6) of MAGNET_N is none of its fields.
constexpr IndexValue kMagnetNUnused[] = {{6, 0}};
// Magnet_ebm1 names its lines by their symbols: stator angle BETA2, magnet angle BM, magnet
// length LM, relative permeability, magnetisation MP, rotor yoke length L, node density, turns
// per coil; the remanence BR goes to par(23).
constexpr IndexValue kMagnetEbm1[] = {{16, 180}, {20, 180}, {21, 100}, {22, 1.05f},
                                      {24, 2},   {26, 100}, {28, 1},   {29, 1}};
constexpr float kCurves[] = {1.15f, 1.05f, 25, 0.65f, 0.35f, 110, 10, 1};
constexpr IndexValue kCurvesMore[] = {{14, 0}, {15, 0}};
constexpr IndexValue kCurvesAngle[] = {{3, 1}};
constexpr float kDemagnetisation[] = {20, 1500, -0.1f, -0.6f, 20, 0};  // par(3..8)
constexpr IndexValue kBer3d[] = {{4, 1}, {8, 1}, {14, 1}};

// The default set of Magnet-Sector also becomes the template parameter record's (the
// variables of its sixteen lines, its poles and no curves), as a script would leave it: the
// fields' starting values, just written to par(1..16).
void magnet_sector_defaults(FetchCall& c) {
  c.i(3) = 0;
  model::TplParamRec& r = *state().model.tpl_params;
  float* const words[16] = {&r.magn_rad, &r.yoke_rad,    &r.magn_height, &r.magn_width,
                            &r.airgap,   &r.nodedist,    &r.condshaft_r, &r.magn_num,
                            &r.magn_perm, &r.magn_l,     &r.magn_ori,    &r.magn_type,
                            &r.magn_shape, &r.br_height, &r.br_width,    &r.cond_shaft};
  for (int k = 0; k < 16; ++k) *words[k] = c.p(k + 1);
  r.num_poles = 4.0f;
  r.npols_gen = 1.0f;
  r.mcvkey_yoke = 0;
  r.mcvkey_mshaft = 0;
}

// A stored set: the iron radius between the magnets from the magnet radius and height when it
// is below 1.1, whole magnet sections, and the air gap of the template parameter record.
void magnet_sector_rules(FetchCall& c, bool stored) {
  if (!stored) return;
  if (c.p(9) < 1.1f) c.p(9) = c.p(1) - c.p(3);
  c.p(8) = std::round(c.p(8));
  c.p(5) = state().model.tpl_params->airgap;
}

void magnet_ebm1_pole_pairs(FetchCall&) { state().base.machine->num_pol_pair = 1; }

void curve_defaults(FetchCall& c) {
  c.blank_labels();
  if (c.is("MAGCRV")) return;
  for (int k = 3; k <= 8; ++k) c.p(k) = kDemagnetisation[k - 3];
  if (c.is("DEMCRV_BR")) c.g(3) = 20.0f;
}

void pole_and_slot_counts(FetchCall& c) {
  const MachineParam& m = *state().base.machine;
  c.p(1) = static_cast<float>(2 * m.num_pol_pair);
  c.p(2) = static_cast<float>(m.tot_num_slot);
}

// The templates' sets are their fields' starting values; the pole counts go to ipar, where the
// templates count them (`counts`, where the fields are reals in gpar or in the cells alone).
constexpr FetchBlock kBlocks[] = {
    // MAGNET: the stator outer diameter is 1.3 times the bore with both magnet heights and some
    // iron more (the template's own check), and no stator magnets (with one per pole the stator
    // side lays no chain of its own and its layers end in the open), so that the set builds.
    {.template_name = "MAGNET", .test = 1},
    {.template_name = "MAGNET_N", .test = 13, .copy = Copy::ParCounts, .par_at = kMagnetNUnused,
     .counts = {4, 1}},
    {.template_name = "Magnets_EMB", .test = 1},
    {.template_name = "Magnet-Sector", .test = 1, .kind = SetKind::Partial, .counts = {4, 1},
     .derive = magnet_sector_defaults, .then = magnet_sector_rules},
    {.template_name = "Magnet in Iron", .test = 1, .kind = SetKind::Partial,
     .counts = {4, 1}, .remanence_at = 8},
    {.template_name = "Magnet Iron 2", .test = 1, .kind = SetKind::Partial,
     .counts = {4, 1}, .remanence_at = 10},
    {.template_name = "Magnet Iron 3", .test = 1, .kind = SetKind::Partial, .counts = {4, 1}},
    // One pole generated: a set that generates none builds nothing.
    {.template_name = "Magnet Iron 4", .test = 1, .kind = SetKind::Partial, .counts = {20, 1}},
    {.template_name = "Magnet Iron 5", .test = 1, .kind = SetKind::Partial, .counts = {20, 1}},
    {.template_name = "Magnet Iron V", .test = 1, .kind = SetKind::Partial,
     .counts = {4, 1}, .remanence_at = 12},
    {.template_name = "Magnet+Reluct", .test = 1, .kind = SetKind::Partial, .counts = {4, 1}},
    {.template_name = "Magnet-VAC", .test = 1, .kind = SetKind::Partial,
     .counts = {6, 1}, .remanence_at = 8},
    {.template_name = "MAGNET_SHELL", .test = 1, .kind = SetKind::Partial, .remanence_at = 12},
    {.template_name = "Magnet_BG", .test = 1, .kind = SetKind::Partial, .counts = {10, 1}},
    {.template_name = "M-Sector-Lin", .test = 1, .kind = SetKind::Partial,
     .counts = {1, 1}, .remanence_at = 8},
    {.template_name = "Magnet_ebm1", .test = 1, .kind = SetKind::Partial,
     .par_at = kMagnetEbm1, .counts = {2, kNotWritten}, .remanence_at = 23,
     .derive = magnet_ebm1_pole_pairs},
    {.names = {"MAGCRV", "DEMCRV", "DEMCRV_BR"}, .title = "B(H)-characteristics", .test = 1,
     .kind = SetKind::Partial, .par = kCurves, .par_at = kCurvesMore, .counts = {0, 3},
     .gpar_at = kCurvesAngle, .derive = curve_defaults},
    {.names = {"3D-Ber"}, .title = "3D-Ber", .kind = SetKind::Partial, .par_at = kBer3d},
    {.names = {"polzahl"}, .derive = pole_and_slot_counts},
};

}  // namespace cad_defaults_magnets

std::span<const FetchBlock> magnet_blocks() { return cad_defaults_magnets::kBlocks; }

}  // namespace quelm::ui::cad_defaults
