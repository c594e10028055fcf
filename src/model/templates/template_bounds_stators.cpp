// The bounds of the stator templates (and of the slot generators they share with the rotors).
#include <algorithm>
#include <array>
#include <cmath>

#include "model/templates/slot_generators.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/wrapper_templates.h"

namespace quelm::model {

namespace stator_bounds {
namespace {

constexpr TplField kTotal{"m.tot_num_sl", TplArg::ipar, 1, TplUnit::count};
constexpr TplField kGenerated{"m.num_sl_gen", TplArg::ipar, 2, TplUnit::count};

double none() { return tpl_no_bound(); }

// The generated count a template takes at most: the slots on the circle (the frame generates
// the full circle for more).
double full_circle_taken(const TplCall& c) {
  return c.ipar[1] > c.ipar[0] && c.ipar[0] > 0 ? c.ipar[0] : none();
}

// --- STATOR_3, STA/ROT_3: the general slot generator ---------------------------------------

namespace s3 {

constexpr TplField kYokeDiam{"m.yoke_diam", TplArg::par, 1};
constexpr TplField kInsideDiam{"m.inside_diam", TplArg::par, 2};
constexpr TplField kSlotHeight{"m.slot_height", TplArg::par, 3};
constexpr TplField kSlotWidth{"m.slot_width", TplArg::par, 6};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 11, TplUnit::none};
constexpr TplField kToothWidth{"m.tooth_width", TplArg::par, 13};
constexpr TplField kAirgap{"m.airgap", TplArg::par, 15};

bool stator(const TplCall& c) { return std::fabs(c.p(1)) > c.p(2); }
double room(const TplCall& c) { return std::fabs(std::fabs(c.p(1)) - c.p(2)) / 2.0; }

bool sound(const TplCall& c) {
  return s3_half_pitch_sound(c.par, c.ipar, c.model.airgap_step);
}

// The air-gap radius the frame fits the part to, beside a part of the other side (mm): a rotor
// 1.5 model air gaps inside the stator's bore, a stator as far outside the rotor's.
double fitted_airgap_diam(const TplCall& c) {
  const TplModelSides& m = c.model;
  const double d = c.p(2);
  if (m.bore_diameter <= 0.0 || m.airgap <= 0.0 || !m.stator) return none();
  const double fit = stator(c) ? std::max(d, m.bore_diameter + 3.0 * m.airgap)
                               : std::min(d, m.bore_diameter - 3.0 * m.airgap);
  return std::fabs(fit - d) > 1e-3 ? fit : none();
}

constexpr TplBound kBounds[] = {
    {kInsideDiam, TplRelation::above, [](const TplCall&) { return 0.0; },
     "the bore (stator) or the rotor's outer diameter", " RA = 0, RI = 0"},
    {kYokeDiam, TplRelation::above,
     [](const TplCall& c) { return c.p(1) < 0.0 ? none() : 0.0; },
     "the outer (stator) or inner (rotor) diameter of the yoke; negative: the slot only",
     " RA = 0, RI = 0"},
    {kSlotHeight, TplRelation::above, [](const TplCall&) { return 0.0; }, "", " H_HIGHT = 0 "},
    {kSlotHeight, TplRelation::below,
     [](const TplCall& c) { return stator(c) && c.p(1) > 0.0 ? room(c) : none(); },
     "(m.yoke_diam - m.inside_diam)/2 of a stator",
     " height slot greater ABS(RA - RI)/2"},
    {kTotal, TplRelation::above, [](const TplCall&) { return 0.0; }, "", " TOT_TOOTH = 0 "},
    {kTotal, TplRelation::at_least, [](const TplCall&) { return 2.0; }, "two slots at least"},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; },
     "one slot pitch at least"},
    // A rotor inside the model's stator: its surface below the stator's air-gap band (the frame
    // fits it to the bore when the stator registered one).
    {kInsideDiam, TplRelation::below,
     [](const TplCall& c) {
       if (stator(c) || !std::isnan(fitted_airgap_diam(c))) return none();
       return 2.0 * tpl_stator_edge(c);
     },
     "a rotor's outer diameter inside the stator's air-gap band"},
    // A stator round the model's rotor: its band, 1.5 band heights deep, outside the rotor.
    {kAirgap, TplRelation::below,
     [](const TplCall& c) {
       const double edge = tpl_rotor_edge(c);
       if (!stator(c) || std::isnan(edge) || c.model.band_built || c.p(15) <= 0.0) return none();
       return (c.p(2) / 2.0 - edge) / 1.5;
     },
     "the band, 1.5 m.airgap deep from the bore, outside the rotor"},
    {kInsideDiam, TplRelation::above,
     [](const TplCall& c) {
       const double edge = tpl_rotor_edge(c);
       if (!stator(c) || std::isnan(edge)) return none();
       return 2.0 * edge;
     },
     "a stator's bore outside the rotor"},
    // What the outline shows once laid.
    {kSlotHeight, TplRelation::at_most,
     [](const TplCall& c) {
       return tpl_sound_bound(c, kSlotHeight, TplRelation::at_most, sound);
     },
     "a yoke behind the slot ends that holds its own area", {}, true},
    {kTotal, TplRelation::at_least,
     [](const TplCall& c) { return tpl_trial_bound(c, kTotal, TplRelation::at_least); },
     "the slots that leave the teeth inside the yoke and the half pitch", {}, true},
    {kToothWidth, TplRelation::at_most,
     [](const TplCall& c) {
       return c.p(13) > 0.0 ? tpl_sound_bound(c, kToothWidth, TplRelation::at_most, sound)
                            : none();
     },
     "the tooth within the slot pitch", {}, true},
    {kSlotWidth, TplRelation::at_most,
     [](const TplCall& c) {
       return c.p(6) > 0.0 ? tpl_sound_bound(c, kSlotWidth, TplRelation::at_most, sound)
                           : none();
     },
     "the slot opening within the slot pitch", {}, true},
    {kToothWidth, TplRelation::at_least,
     [](const TplCall& c) {
       return c.p(13) > 0.0 ? tpl_sound_bound(c, kToothWidth, TplRelation::at_least, sound)
                            : none();
     },
     "a slot that stays inside the slot pitch", {}, true},
};

constexpr TplCorrection kCorrections[] = {
    {kGenerated, full_circle_taken, "the full circle"},
    {kInsideDiam, fitted_airgap_diam, "fitted to the bore less 1.5 air gaps"},
};

constexpr TemplateBounds kRecord{"STATOR_3", nodechain_s3, kBounds, kCorrections, kNodeDist};

}  // namespace s3

// --- STATOR_1: radii for the general slot generator -----------------------------------------

namespace stator_1 {

constexpr TplField kInsideRad{"m.inside_rad", TplArg::par, 1};
constexpr TplField kSlotRf1{"m.slot_rf1", TplArg::par, 5};
constexpr TplField kYokeRad{"m.yoke_rad", TplArg::par, 7};
constexpr TplField kToothWidth{"m.tooth_width", TplArg::par, 9};

bool sound(const TplCall& c) {
  const TplPar q = stator_1_slot_par(c.par);
  return s3_half_pitch_sound(q, c.ipar, c.model.airgap_step);
}

constexpr TplBound kBounds[] = {
    {kInsideRad, TplRelation::above, [](const TplCall&) { return 0.0; }, "the bore radius"},
    {kYokeRad, TplRelation::above, [](const TplCall& c) { return c.p(1); },
     "the yoke outside the bore"},
    {kSlotRf1, TplRelation::above, [](const TplCall& c) { return c.p(1); },
     "the slot foot outside the bore"},
    {kSlotRf1, TplRelation::below, [](const TplCall& c) { return c.p(7); },
     "the slot foot inside the yoke"},
    {kTotal, TplRelation::at_least, [](const TplCall&) { return 2.0; }, ""},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; }, ""},
    {kInsideRad, TplRelation::above, tpl_rotor_edge, "the bore outside the rotor"},
    {kSlotRf1, TplRelation::at_most,
     [](const TplCall& c) { return tpl_sound_bound(c, kSlotRf1, TplRelation::at_most, sound); },
     "a yoke behind the slot ends that holds its own area", {}, true},
    {kTotal, TplRelation::at_least,
     [](const TplCall& c) { return tpl_trial_bound(c, kTotal, TplRelation::at_least); },
     "the slots that leave the teeth inside the yoke and the half pitch", {}, true},
    {kToothWidth, TplRelation::at_most,
     [](const TplCall& c) {
       return tpl_sound_bound(c, kToothWidth, TplRelation::at_most, sound);
     },
     "the tooth within the slot pitch", {}, true},
};

constexpr TplCorrection kCorrections[] = {{kGenerated, full_circle_taken, "the full circle"}};

constexpr TemplateBounds kRecord{"STATOR_1", nodechain_stator_1, kBounds, kCorrections,
                                 TplField{}};

}  // namespace stator_1

// --- STATOR_2: the two-layer slot generator in radii -----------------------------------------

namespace stator_2 {

constexpr TplField kInsideRad{"m.inside_rad", TplArg::par, 1};
constexpr TplField kYokeRad{"m.yoke_rad", TplArg::par, 2};
constexpr TplField kNodeDist{"m.nodedist", TplArg::par, 9, TplUnit::none};

constexpr TplBound kBounds[] = {
    {kInsideRad, TplRelation::above, [](const TplCall&) { return 0.0; }, "the bore radius"},
    {kInsideRad, TplRelation::above, tpl_rotor_edge, "the bore outside the rotor"},
    {kGenerated, TplRelation::at_least, [](const TplCall&) { return 1.0; }, ""},
};

constexpr TplCorrection kCorrections[] = {{kGenerated, full_circle_taken, "the full circle"}};

constexpr TemplateBounds kRecord{"STATOR_2", nodechain_stator_2, kBounds, kCorrections,
                                 kNodeDist};

}  // namespace stator_2

constexpr const TemplateBounds* kRecords[] = {&s3::kRecord, &stator_1::kRecord,
                                              &stator_2::kRecord};

}  // namespace
}  // namespace stator_bounds

std::span<const TemplateBounds* const> stator_template_bounds() { return stator_bounds::kRecords; }

}  // namespace quelm::model
