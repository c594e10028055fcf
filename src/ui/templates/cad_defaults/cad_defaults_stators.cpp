// The blocks of the stator and hole templates.
#include <algorithm>
#include <cmath>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_fields_stators.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_stators {

constexpr float kStatorSr[] = {8, 10, 12, 25, 22.5f, 0, 1, 1};
constexpr float kStator1[] = {10, 10.5f, 11, 14, 14.5f, 20, 20, 1, 3, 1};
constexpr float kStator2[] = {10, 20, 1, 0.5f, 0.5f, 6, 3.5f, 4.5f, 1, 1, 0};
constexpr float kStatorFlswi[] = {70, 130, 6, 1, 4, 3, 45, 0, 1, 1, 0, 0};
constexpr float kLinmot4[] = {100, 6, 2, 0.8f, 10, 1.95f, 2, 6, 2, 20, 3, 10, 90, 3, 4, 0, 1, 1};
constexpr float kStatorBg[] = {40, 22, 34.4f, 0.5f, 4, 3.95f, 0.8f, 0.7f, 3.2f, 1, 1, 1, 0, 0};
constexpr float kStator7[] = {450, 250, 80, 9, 16, 30, 7, 12, 7, 4, 30, 18, 25, 1, 3};
constexpr float kStatRot7[] = {30, 200, 50, 9, 16, 30, 7, 6, 4, 4, 30, 18, 25, 1, 1};
constexpr IndexValue kStatRot7Angle[] = {{3, 60.0f}};
constexpr float kStator5[] = {110, 100, 90, 50, 20, 70, 7, 120, 60, 45, 20, 55, 1, 1};
constexpr float kStator6Magn[] = {18, 0, 45, 23, 6, 15, 60, 27, 16, 35, 45, 20, 3, 67, 1};
constexpr float kHoleTeeth[] = {100, 8, 10, 2, 3, 25, 24, 1};
constexpr float kHoleMulti[] = {200, 5, 5, 2, 2, 10, 10, 1, 0, 1, 0, 0, 0, 0};
constexpr float kHoleGeneral[] = {100, 5, 5.5f, 2, 2, 25, 20, 1, 0, 0, 0, 1};
constexpr float kStatorAsyn[] = {370, 220, 3, 3.2f, 5, 15, 24, 5.5f, 5, 20, 4, 20, 2, 1, 1};
constexpr float kStator4[] = {130, 20, 0.8f, 1.2f, 1.4f, 2, 70, 0.9f, 8, 9.4f, 7.2f, 7.2f, 2, 1, 1};
constexpr float kStatorKs1[] = {140, 60, 30, 25, 20, 20.5f, 2.4f, 1.1f, 4, 2, 2, 1, 0, 2, 1};
constexpr float kStatorKs2[] = {100, 50, 60, 15, 13, 2, 2, 3, 3, 3, 0, 1, 1, 1};
constexpr float kStatorKs3[] = {100, 40, 40, 20, 15, 2, 1, 4, 4, 0, 1, 1, 1};
constexpr float kStatorS41[] = {200, 100, 30, 2, 4, 2, 12, 2, 9, 9, 2, 1, 1};
constexpr float kStator3Linear[] = {10, 10, 20, 2, 2, 3, 8, 4, 5, 25, 10, 1, 1, 1, 1};
constexpr float kStatorKw[] = {1300, 1500, 2, 4, 2, 147, 41.5f, 45.5f, 43.5f, 43.5f, 1, 3, 1};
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
    {.names = {"STATOR_SR"}, .title = "STATOR_SR", .test = 8, .par = kStatorSr, .counts = {6, 1}},
    {.names = {"STATOR_1"}, .title = "STATOR_1", .test = 9, .par = kStator1, .counts = {10, 3}},
    {.names = {"STATOR_2"}, .title = "STATOR_2", .test = 1, .par = kStator2, .counts = {10, 2}},
    {.names = {"STATOR_3", "STA/ROT_3"}, .title = "STATOR_3", .test = 1, .fields = model::stator_fields::kStator3,
     .derive = stator_3_defaults, .then = stator_3_rules},
    {.names = {"STATOR_flswi"}, .title = "STATOR_flswi", .test = 1, .par = kStatorFlswi,
     .counts = {12, 1}, .derive = write_back_counts, .then = flux_switching_rules},
    {.names = {"Linmot 4"}, .title = "Linmot 4", .test = 1, .par = kLinmot4, .counts = {6, 5},
     .then = linmot_counts},
    {.names = {"STATOR_BG"}, .title = "STATOR_BG", .test = 1, .par = kStatorBg, .counts = {6, 1}},
    {.names = {"STATOR_7"}, .title = "STATOR_7", .test = 1, .kind = SetKind::Partial,
     .par = kStator7, .counts = {8, 1}, .gpar_at = kAngleZero},
    {.names = {"STAT/ROT_7"}, .title = "STAT/ROT_7", .test = 1, .kind = SetKind::Partial,
     .par = kStatRot7, .counts = {6, 1}, .gpar_at = kStatRot7Angle},
    {.names = {"STATOR_5"}, .title = "STATOR_5", .test = 1, .par = kStator5, .counts = {2, 2}},
    {.names = {"STATOR_6_MAGN"}, .title = "STATOR_6_MAGN", .test = 1, .kind = SetKind::Partial,
     .par = kStator6Magn, .counts = {2, 1}, .gpar_at = kAngleZero},
    {.names = {"HOLE_TEETH"}, .title = "HOLE_TEETH", .test = 1, .par = kHoleTeeth,
     .counts = {24, 6}},
    {.names = {"HOLE_MULTI"}, .title = "HOLE_MULTI", .test = 1, .copy = Copy::Par,
     .par = kHoleMulti, .counts = {24, 6}},
    {.names = {"HOLE_GENERAL"}, .title = "HOLE_GENERAL", .test = 1, .copy = Copy::Par,
     .par = kHoleGeneral, .counts = {24, 6}},
    {.names = {"STATOR_ASYN"}, .title = "STATOR_ASYN", .test = 12, .kind = SetKind::Partial,
     .par = kStatorAsyn, .counts = {24, 1}, .gpar_at = kAngleZero},
    {.names = {"STATOR_4", "STA/ROT_4"}, .title = "STATOR_4", .test = 1, .kind = SetKind::Partial,
     .par = kStator4, .gpar_at = kAngleZero, .derive = machine_slot_counts},
    {.names = {"STATOR_KS1"}, .title = "STATOR_KS1", .test = 1, .kind = SetKind::Partial,
     .par = kStatorKs1, .counts = {12, 1}, .gpar_at = kAngleZero},
    {.names = {"STATOR_KS2"}, .title = "STATOR_KS2", .test = 1, .par = kStatorKs2,
     .counts = {12, 1}},
    {.names = {"STATOR_KS3"}, .title = "STATOR_KS3", .test = 1, .par = kStatorKs3,
     .counts = {9, 1}},
    {.names = {"Stator_OFRUN", "Stator_S41"}, .title = "Stator_S41", .test = 1, .par = kStatorS41,
     .counts = {12, 1}},
    {.names = {"STATOR3_Linear"}, .title = "STATOR3_Linear", .test = 11, .kind = SetKind::Partial,
     .par = kStator3Linear, .counts = {1, 1}, .gpar_at = kAngleZero},
    {.names = {"STATOR_KW"}, .title = "STATOR_KW", .test = 1, .par = kStatorKw, .counts = {48, 1}},
    {.names = {"GWStator"}, .title = "GWStator", .kind = SetKind::Partial, .par = kGwStator,
     .counts = {6, 1}, .derive = gw_stator_counts},
    {.names = {"GWStator_auto"}, .title = "GWStator_auto", .kind = SetKind::Partial,
     .par = kGwStatorAuto, .derive = gw_stator_auto_counts},
};

}  // namespace cad_defaults_stators

std::span<const FetchBlock> stator_blocks() { return cad_defaults_stators::kBlocks; }

}  // namespace quelm::ui::cad_defaults
