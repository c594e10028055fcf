// The bounds of the rotor templates.
#include <cmath>

#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_sr_template.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/wrapper_templates.h"

namespace quelm::model {

namespace rotor_bounds {
namespace {

constexpr TplField kTotal{"m.tot_num_sl", TplArg::ipar, 1, TplUnit::count};
constexpr TplField kGenerated{"m.num_sl_gen", TplArg::ipar, 2, TplUnit::count};

double none() { return tpl_no_bound(); }

double full_circle_taken(const TplCall& c) {
  return c.ipar[1] > c.ipar[0] && c.ipar[0] > 0 ? c.ipar[0] : none();
}

// --- ROTOR_2: the two-layer slot generator in radii ------------------------------------------

namespace rotor_2 {

constexpr TplField kRotorRad{"m.rotor_rad", TplArg::par, 1};
constexpr TplField kInsideRad{"m.inside_rad", TplArg::par, 2};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 9, TplUnit::none};

constexpr TplBound kBounds[] = {
    {kRotorRad, TplRelation::above, [](const TplCall&) { return 0.0; }, "the rotor radius"},
    {kRotorRad, TplRelation::below, tpl_stator_edge,
     "the rotor surface inside the stator's air-gap band"},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; }, ""},
};

constexpr TplCorrection kCorrections[] = {{kGenerated, full_circle_taken, "the full circle"}};

constexpr TemplateBounds kRecord{"ROTOR_2", nodechain_rotor_2, kBounds, kCorrections, kNodeDist};

}  // namespace rotor_2

// --- ROTOR_3: diameters for the general slot generator ---------------------------------------

namespace rotor_3 {

constexpr TplField kInsideDiam{"m.inside_diam", TplArg::par, 1};
constexpr TplField kSlotHeight{"m.slot_height", TplArg::par, 3};
constexpr TplField kRotorDiam{"m.rotor_rad", TplArg::par, 6};
constexpr TplField kSlotWidth{"m.slot_width", TplArg::par, 9};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 12, TplUnit::none};

bool sound(const TplCall& c) {
  const TplPar q = rotor_3_slot_par(c.par);
  return s3_half_pitch_sound(q, c.ipar, c.model.airgap_step);
}

constexpr TplBound kBounds[] = {
    {kRotorDiam, TplRelation::above, [](const TplCall&) { return 0.0; },
     "the rotor's outer diameter"},
    {kInsideDiam, TplRelation::at_most, [](const TplCall& c) { return c.p(6); },
     "the rotor's outer diameter", " Inner Diameter .GT.  Diameter Rotor "},
    {kSlotHeight, TplRelation::above, [](const TplCall&) { return 0.0; }, "", " H_HIGHT = 0 "},
    {kTotal, TplRelation::at_least, [](const TplCall&) { return 2.0; }, "two slots at least"},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; }, ""},
    {kSlotHeight, TplRelation::at_most,
     [](const TplCall& c) {
       return tpl_sound_bound(c, kSlotHeight, TplRelation::at_most, sound);
     },
     "a yoke inside the slot ends that holds its own area", {}, true},
    {kTotal, TplRelation::at_least,
     [](const TplCall& c) { return tpl_trial_bound(c, kTotal, TplRelation::at_least); },
     "the slots that leave the teeth inside the part and the half pitch", {}, true},
    {kSlotWidth, TplRelation::at_most,
     [](const TplCall& c) {
       return c.p(9) > 0.0 ? tpl_sound_bound(c, kSlotWidth, TplRelation::at_most, sound)
                           : none();
     },
     "the slot opening within the slot pitch", {}, true},
};

constexpr TplCorrection kCorrections[] = {{kGenerated, full_circle_taken, "the full circle"}};

constexpr TemplateBounds kRecord{"ROTOR_3", nodechain_rotor_3, kBounds, kCorrections, kNodeDist};

}  // namespace rotor_3

// --- ROTOR_ASYN: the double-cage rotor ------------------------------------------------------

namespace rotor_asyn {

constexpr TplField kStatorDiam{"m.stator_diam", TplArg::par, 1};
constexpr TplField kInsideDiam{"m.inside_diam", TplArg::par, 2};
constexpr TplField kAirgap{"m.airgap", TplArg::par, 3};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 15, TplUnit::none};

constexpr TplBound kBounds[] = {
    {kTotal, TplRelation::at_least, [](const TplCall&) { return 3.0; }, "",
     " Number of teeth not defined "},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; }, ""},
    // The copies go round once at most: the template takes the count as it is given.
    {kGenerated, TplRelation::at_most, [](const TplCall& c) { return c.value(kTotal); },
     "m.tot_num_sl, the slots on the circle"},
    {kStatorDiam, TplRelation::above, [](const TplCall& c) { return std::fabs(c.p(2)); },
     "above m.inside_diam"},
    // The rotor surface at m.stator_diam/2 - m.airgap, inside the stator's air-gap band.
    {kAirgap, TplRelation::above,
     [](const TplCall& c) {
       const double edge = tpl_stator_edge(c);
       return std::isnan(edge) ? none() : std::fabs(c.p(1)) / 2.0 - edge;
     },
     "the rotor surface, m.stator_diam/2 - m.airgap, inside the stator's band"},
};

constexpr TemplateBounds kRecord{"ROTOR_ASYN", nodechain_rotor_asyn, kBounds, {}, kNodeDist};

}  // namespace rotor_asyn

// --- ROTOR_SR: the switched-reluctance rotor ------------------------------------------------

namespace rotor_sr {

constexpr TplField kRotRadius{"m.rotradius", TplArg::par, 3};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 8, TplUnit::none};

constexpr TplBound kBounds[] = {
    {kTotal, TplRelation::at_least,
     [](const TplCall& c) { return c.p(11) > 0.0 ? none() : 3.0; }, "",
     " Number of poles < 3 "},
    {kRotRadius, TplRelation::below, tpl_stator_edge,
     "the rotor surface inside the stator's air-gap side"},
};

constexpr TplCorrection kCorrections[] = {{kGenerated, full_circle_taken, "the full circle"}};

constexpr TemplateBounds kRecord{"ROTOR_SR", nodechain_rsr, kBounds, kCorrections, kNodeDist};

}  // namespace rotor_sr

constexpr const TemplateBounds* kRecords[] = {&rotor_2::kRecord, &rotor_3::kRecord,
                                              &rotor_asyn::kRecord, &rotor_sr::kRecord};

}  // namespace
}  // namespace rotor_bounds

std::span<const TemplateBounds* const> rotor_template_bounds() { return rotor_bounds::kRecords; }

}  // namespace quelm::model
