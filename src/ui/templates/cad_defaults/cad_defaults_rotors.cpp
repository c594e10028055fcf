// The blocks of the rotor templates (and of the macros whose blocks stand among them).
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/templates/tpl_param_rec.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

namespace quelm::ui::cad_defaults {

namespace cad_defaults_rotors {

constexpr float kSpRotor[] = {0};
// ROTOR_4's set writes its slot counts into gpar(1..2) as well, places no field of its takes.
constexpr IndexValue kRotor4Counts[] = {{1, 12.0f}, {2, 1.0f}};

// The shaft radius is always 12; the pole-distance line follows the coordinate system.
void rotor_sr_forced(FetchCall& c, bool) {
  c.p(1) = 12.0f;
  c.p(11) = control().coord_system == kCoordCartesian ? 1.0f : 0.0f;
}

// The values that the last script call left in the template parameter record, and the air gap.
void rotor_sr_asyn_from_record(FetchCall& c) {
  const model::TplParamRec& r = *state().model.tpl_params;
  const float words[13] = {r.outside_diam, r.inside_diam, r.slot_hs,   r.wedge_width1, r.wedge_height,
                           r.wedge_width2, r.slot_bns,    r.slot_hkr,  r.slot_ho,      r.slot_hcuo,
                           r.slot_hzw,     r.slot_hcuu,   r.nodedist};
  for (int k = 1; k <= 13; ++k) c.p(k) = words[k - 1];
  c.p(14) = 1.0f;
}

// Segments and poles from the coil sides, the air-gap radius, the end-winding defaults.
void leak_tooth_from_machine(FetchCall& c) {
  leakage_segments(c);
  const MachineParam& m = *state().base.machine;
  c.p(3) = m.fc_radius * 1000.0f;
  c.p(4) = 10.0f;
  c.p(5) = 5.0f;
  c.p(6) = 1.0f;
  c.p(7) = m.arm_length;
  for (int k = 8; k <= 16; ++k) c.p(k) = 0.0f;
}

constexpr FetchBlock kBlocks[] = {
    {.template_name = "ROTOR_SR", .test = 8, .then = rotor_sr_forced},
    {.names = {"SP_ROTOR"}, .title = "SP_ROTOR", .kind = SetKind::Partial, .par = kSpRotor},
    {.template_name = "ROT_HSM", .test = 8},
    {.template_name = "ROTOR_2", .test = 1},
    {.template_name = "ROTOR_4", .test = 1, .gpar_at = kRotor4Counts},
    {.template_name = "ROTOR_8", .test = 12},
    {.template_name = "ROTOR_1", .test = 9},
    {.template_name = "ROTOR_3", .test = 1},
    {.template_name = "ROTOR_5", .test = 1},
    {.template_name = "ROTOR_ASYN", .test = 12, .kind = SetKind::Partial},
    {.template_name = "ROTOR_1PM", .test = 1, .kind = SetKind::None},
    {.template_name = "ROTOR_KS2", .test = 1},
    {.template_name = "ROTOR_KS3", .test = 1},
    {.template_name = "ROTOR_SR_ASYN", .test = 1, .derive = rotor_sr_asyn_from_record},
    {.template_name = "Rotor_FC2", .test = 1, .kind = SetKind::Partial, .counts = {10, 1}},
    {.names = {"leak_tooth_wind"}, .title = "leak_tooth_wind", .test = 1,
     .kind = SetKind::Partial, .derive = leak_tooth_from_machine},
    {.template_name = "Rotor_FC", .test = 1, .kind = SetKind::Partial, .counts = {38, 1}},
};

}  // namespace cad_defaults_rotors

std::span<const FetchBlock> rotor_blocks() { return cad_defaults_rotors::kBlocks; }

}  // namespace quelm::ui::cad_defaults
