// The blocks of the stator and hole templates.
#include <algorithm>
#include <cmath>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_stators {

// STAT/ROT_7 reads STATOR_7's fields, but its dialog starts from values of its own.
constexpr float kStatRot7[] = {30, 200, 50, 9, 16, 30, 7, 6, 4, 4, 30, 18, 25, 1, 1};
constexpr IndexValue kStatRot7Angle[] = {{3, 60.0f}};
// The node distance the hole dialogs start from: a par position the hole readers read no field
// for.
constexpr IndexValue kHoleTeethNodeDist[] = {{8, 1.0f}};
constexpr IndexValue kHoleGeneralNodeDist[] = {{12, 1.0f}};
constexpr IndexValue kHoleMultiNodeDist[] = {{14, 0.0f}};
constexpr float kGwStator[] = {120, 75, 2, 2, 1, 100, 1};
constexpr float kGwStatorAuto[] = {33.5f, 15, 65, 1, 1, 1, 10, 1, 2, 0};

const MachineParam& machine() { return *state().base.machine; }

// The counts of the machine: total slots and slots to generate.
void machine_slot_counts(FetchCall& c) {
  c.i(1) = machine().tot_num_slot;
  c.i(2) = machine().num_slots_gen;
}

// The default counts and angles become the cell's stored ones (its values do not, so the next
// fetch takes the default branch again).
void write_back_counts(FetchCall& c) {
  model::CadParamTable& t = *state().model.cad_params;
  for (std::size_t k = 0; k < c.gpar.size(); ++k) {
    t.gvalue[k][c.cell] = c.gpar[k];
    t.ivalue[k][c.cell] = c.ipar[k];
  }
}

void stator_3_defaults(FetchCall& c) {
  machine_slot_counts(c);
  write_back_counts(c);
}

// The node distance of a stored set: a magnitude of 0.5 or less is taken as 1, keeping the
// sign, which tells a start at a slot centre (negative) from one at a tooth.
void stator_3_rules(FetchCall& c, bool stored) {
  if (stored && std::fabs(c.p(11)) <= 0.5f) c.p(11) = c.p(11) < 0.0f ? -1.0f : 1.0f;
  c.i(3) = 1;
}

void flux_switching_rules(FetchCall& c, bool) { c.i(3) = 1; }

void linmot_counts(FetchCall& c, bool) {
  c.i(1) = 6;
  c.i(2) = 5;
  c.g(3) = 0.0f;
}

void gw_stator_counts(FetchCall& c) { c.i(3) = 0; }

// The pitches on the circle and in the model from the machine: a whole machine has all its
// poles in the model.
void gw_stator_auto_counts(FetchCall& c) {
  c.i(1) = 2 * machine().num_pol_pair;
  c.i(2) = std::max(machine().npols_gen, 1);
  c.i(3) = 0;
}

constexpr FetchBlock kBlocks[] = {
    {.template_name = "STATOR_SR", .test = 8},
    {.template_name = "STATOR_1", .test = 9},
    {.template_name = "STATOR_2", .test = 1},
    {.template_name = "STATOR_3", .test = 1, .derive = stator_3_defaults, .then = stator_3_rules},
    {.template_name = "STATOR_flswi", .test = 1, .derive = write_back_counts,
     .then = flux_switching_rules},
    {.template_name = "Linmot 4", .test = 1, .counts = {6, 5}, .then = linmot_counts},
    {.template_name = "STATOR_BG", .test = 1},
    {.template_name = "STATOR_7", .test = 1, .kind = SetKind::Partial},
    {.template_name = "STAT/ROT_7", .test = 1, .kind = SetKind::Partial,
     .par = kStatRot7, .counts = {6, 1}, .gpar_at = kStatRot7Angle},
    {.template_name = "STATOR_5", .test = 1},
    {.template_name = "STATOR_6_MAGN", .test = 1, .kind = SetKind::Partial},
    {.template_name = "HOLE_TEETH", .test = 1, .par_at = kHoleTeethNodeDist},
    {.template_name = "HOLE_MULTI", .test = 1, .copy = Copy::Par, .par_at = kHoleMultiNodeDist},
    {.template_name = "HOLE_GENERAL", .test = 1, .copy = Copy::Par,
     .par_at = kHoleGeneralNodeDist},
    {.template_name = "STATOR_ASYN", .test = 12, .kind = SetKind::Partial},
    {.template_name = "STATOR_4", .test = 1, .kind = SetKind::Partial,
     .derive = machine_slot_counts},
    {.template_name = "STATOR_KS1", .test = 1, .kind = SetKind::Partial},
    {.template_name = "STATOR_KS2", .test = 1},
    {.template_name = "STATOR_KS3", .test = 1},
    {.template_name = "Stator_OFRUN", .title = "Stator_S41", .test = 1},
    {.template_name = "STATOR3_Linear", .test = 11, .kind = SetKind::Partial},
    {.template_name = "STATOR_KW", .test = 1},
    {.names = {"GWStator"}, .title = "GWStator", .kind = SetKind::Partial, .par = kGwStator,
     .counts = {6, 1}, .derive = gw_stator_counts},
    {.names = {"GWStator_auto"}, .title = "GWStator_auto", .kind = SetKind::Partial,
     .par = kGwStatorAuto, .derive = gw_stator_auto_counts},
};

}  // namespace cad_defaults_stators

std::span<const FetchBlock> stator_blocks() { return cad_defaults_stators::kBlocks; }

}  // namespace quelm::ui::cad_defaults
