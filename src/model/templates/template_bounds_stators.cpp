// The bounds of the stator templates (and of the slot generators they share with the rotors).
// Each template has its record in a namespace of its own: its fields (script name, place,
// unit), the bounds checked before the build, those looked at after a failed one, and the
// values it takes otherwise than given.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <string_view>

#include "base/control_state.h"
#include "model/templates/linmot4_layout.h"
#include "model/templates/linmot4_template.h"
#include "model/templates/slot_contour_layout.h"
#include "model/templates/slot_generators.h"
#include "model/templates/slot_template_params.h"
#include "model/templates/stator_6_magn_template.h"
#include "model/templates/stator_flux_swi_layout.h"
#include "model/templates/stator_flux_swi_template.h"
#include "model/templates/stator_kw_layout.h"
#include "model/templates/stator_kw_template.h"
#include "model/templates/stator_linear_layout.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/stator_s5_template.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/nearest_passing_value.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/unsym_slot_layout.h"
#include "model/templates/unsym_slot_template.h"
#include "model/templates/wrapper_templates.h"

namespace quelm::model {

namespace stator_bounds {
namespace {

using R = TplRelation;

constexpr TplField kTotal{"m.tot_num_sl", TplArg::ipar, 1, TplUnit::count};
constexpr TplField kGenerated{"m.num_sl_gen", TplArg::ipar, 2, TplUnit::count};
constexpr TplField kPoles{"m.num_poles", TplArg::ipar, 1, TplUnit::count};
constexpr TplField kPolesGenerated{"m.npols_gen", TplArg::ipar, 2, TplUnit::count};

constexpr TplBound kOneGenerated{kGenerated, R::at_least, tpl_constant<1>, "one pitch"};
// The general slot generator mirrors a half pitch and copies the pitch: one slot is none.
constexpr TplBound kTwoSlots{kTotal, R::at_least, tpl_constant<2>, "two slots"};
constexpr TplBound kMoreSlots = tpl_tried<kTotal, R::at_least>("the slots the geometry holds");

constexpr TplCorrection kFullCircle[] = {
    {kGenerated, tpl_full_circle<kTotal, kGenerated>, "the full circle"}};

double none() { return tpl_no_bound(); }

// The edge of a template's own check of a dimension it takes from par (mm): the value nearest
// to the one given, on the side of `relation`, at which the check passes, found on the check
// alone (`tpl_nearest_passing`, up to a thousand times the value away); NaN where none passes.
// The record's other bounds are not asked here: they are checked in their order beside it.
double own_check_edge(const TplCall& c, const TplField& field, R relation,
                      bool (*passes)(const TplCall&)) {
  const bool up = relation == R::at_least || relation == R::above;
  const double given = c.value(field);
  const double reach = 1000.0 * std::max(std::fabs(given), 1.0);
  return tpl_nearest_field_value(c, field, relation, up ? given + reach : given - reach, passes);
}

// --- STATOR_3, STA/ROT_3: the general slot generator -----------------------------------------

namespace s3 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator3;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kAirgap = tpl_field(kFields, "m.airgap");

bool stator(const TplCall& c) { return std::fabs(c.p(1)) > c.p(2); }
double room(const TplCall& c) { return std::fabs(std::fabs(c.p(1)) - c.p(2)) / 2.0; }

bool sound(const TplCall& c) { return s3_half_pitch_sound(c.par, c.ipar, c.model.airgap_step); }

template <const TplField& F, R Relation>
double outline(const TplCall& c) {
  if (c.value(F) <= 0.0) return none();
  return tpl_sound_bound(c, F, Relation, sound);
}

// The air-gap diameter the pitch holds the slot on. At the slot's top (below the head) and at
// its bottom the slot needs a width of its own: the pitch chord 2 rho sin(pi/Q) there has to
// exceed the parallel teeth of width m.tooth_width with a slot between them (2 rho >
// m.tooth_width / tan(pi/Q)), or, without a tooth width, the slot's middle points there
// (m.wedge_width1 at the top, m.wedge_width2 at the bottom). The depths are taken on the side
// that asks least (a stator's top at m.slot_h2 + m.slot_r1, a rotor's at m.slot_h1; a rotor's
// bottom m.slot_r2 short of m.slot_height). A smaller bore leaves the slot no room in its pitch,
// and each coarser pass of its build would mesh a table full. The slot only has no bore.
double slot_pitch_diam(const TplCall& c) {
  const double q = c.value(kTotal);
  if (c.p(1) < 0.0 || !(q >= 2.0)) return none();
  // Dimensions the template's own checks refuse (no bore at all) are said in its words.
  S3Dims d;
  if (s3_dims(c.par, c.ipar[0], c.ipar[1], 0.0f, d) != S3Stop::none) return none();
  const double half = std::numbers::pi / q;
  const double h1 = std::fabs(c.p(4)), r1 = std::max(c.p(7), 0.0), r2 = std::max(c.p(8), 0.0);
  const double h2 = c.p(5) <= 0.0 || h1 > c.p(5) ? h1 + r1 : c.p(5);
  const double hs = std::fabs(c.p(3));
  const bool outward = stator(c);
  const double top = outward ? h2 + r1 : -h1, bottom = outward ? hs : -(hs - r2);
  const double tooth = c.p(13);
  const auto across = [&](double width) {
    return tooth > 0.0 ? tooth / std::tan(half) : width / std::sin(half);
  };
  const double bound =
      std::max(across(c.p(9)) - 2.0 * top, across(c.p(10)) - 2.0 * bottom);
  return bound > 0.0 ? bound : none();
}

// The diameter the frame fits the part's air-gap side to beside the model's stator.
double fitted_airgap_diam(const TplCall& c) {
  return 2.0 * tpl_bore_fit(c, c.p(2) / 2.0, std::fabs(c.p(1)) / 2.0);
}

constexpr TplBound kBounds[] = {
    {kInsideDiam, R::above, tpl_constant<0>, "the bore (stator) or the rotor's outer diameter",
     "RA = 0, RI = 0"},
    {kInsideDiam, R::at_least, slot_pitch_diam,
     "m.tooth_width / tan(180 degr / m.tot_num_sl) (without a tooth width m.wedge_width1, "
     "m.wedge_width2 / sin(180 degr / m.tot_num_sl)) less twice the depth of the slot's top "
     "and of its bottom (a stator's; a rotor's add it): the teeth and the slot within the "
     "pitch there",
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
    {kYokeDiam, R::above, [](const TplCall& c) { return c.p(1) < 0.0 ? none() : 0.0; },
     "the yoke's diameter; negative: the slot only", "RA = 0, RI = 0"},
    {kSlotHeight, R::above, tpl_constant<0>, "", " H_HIGHT = 0 "},
    {kSlotHeight, R::below,
     [](const TplCall& c) { return stator(c) && c.p(1) > 0.0 ? room(c) : none(); },
     "(m.yoke_diam - m.inside_diam)/2 of a stator", " height slot greater ABS(RA - RI)/2"},
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kTwoSlots,
    kOneGenerated,
    // A rotor inside the model's stator: its surface below the stator's air-gap band (where no
    // bore is registered to fit it to).
    {kInsideDiam, R::below,
     [](const TplCall& c) {
       return stator(c) || !std::isnan(fitted_airgap_diam(c)) ? none() : tpl_stator_edge_diam(c);
     },
     kStatorBandRule, {}, true, true},
    // A stator round the model's rotor: its bore outside the rotor, and the band it lays (1.5
    // band heights deep) outside it too.
    {kInsideDiam, R::above,
     [](const TplCall& c) { return stator(c) ? tpl_rotor_edge_diam(c) : none(); },
     "the rotor's outermost node", {}, true, true},
    // The band the part lays from its air-gap side into the gap, clear of the part on the other
    // side: the height it builds with, tried.
    {kAirgap, R::at_most,
     [](const TplCall& c) {
       if (c.model.band_built || c.p(15) <= 0.0) return none();
       const double edge = stator(c) ? tpl_rotor_edge(c) : tpl_stator_edge(c);
       return std::isnan(edge) ? none() : tpl_trial_bound(c, kAirgap, R::at_most);
     },
     "its band clear of the other part", {}, true, true},
    // What the outline shows once laid, and what building the template again finds: the
    // widths within the pitch first, the slot height, then the slots the circle is divided
    // into.
    {kSlotHeight, R::at_most, outline<kSlotHeight, R::at_most>, "a yoke behind the slot ends",
     {}, true},
    {kSlotWidth, R::at_most, outline<kSlotWidth, R::at_most>, "the opening within the pitch", {},
     true},
    {kToothWidth, R::at_most, outline<kToothWidth, R::at_most>, "the tooth within the pitch", {},
     true},
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    kMoreSlots,
    {kToothWidth, R::at_least, outline<kToothWidth, R::at_least>, "the slot within the pitch",
     {}, true},
};

constexpr TplCorrection kCorrections[] = {
    kFullCircle[0],
    {kInsideDiam, fitted_airgap_diam, "fitted to the bore, 1.5 air gaps off"},
    {kSlotWidth, [](const TplCall& c) { return s3_opening_taken(c.par, c.ipar); },
     "the opening the tooth tips leave"},
};

constexpr TemplateBounds kRecord{nodechain_s3, kBounds, kCorrections, kNodeDist};

}  // namespace s3

// --- STATOR_1: radii for the general slot generator -------------------------------------------

namespace stator_1 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator1;
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
constexpr TplField kSlotRf1 = tpl_field(kFields, "m.slot_rf1");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");

bool sound(const TplCall& c) {
  return s3_half_pitch_sound(stator_1_slot_par(c.par), c.ipar, c.model.airgap_step);
}

template <const TplField& F, R Relation>
double outline(const TplCall& c) {
  return tpl_sound_bound(c, F, Relation, sound);
}

constexpr TplBound kBounds[] = {
    {kInsideRad, R::above, tpl_constant<0>, "the bore radius"},
    {kYokeRad, R::above, [](const TplCall& c) { return c.p(1); }, "outside m.inside_rad"},
    {kSlotRf1, R::above, [](const TplCall& c) { return c.p(1); }, "outside m.inside_rad"},
    {kSlotRf1, R::below, [](const TplCall& c) { return c.p(7); }, "inside m.yoke_rad"},
    {kTotal, R::at_least, tpl_constant<2>, "two slots"},
    kOneGenerated,
    // The parallel teeth on the bore circle: the tangent at a tooth's tip meets the slot axes
    // beside it 2 m.inside_rad tan(pi/Q) apart, and the tooth m.tooth_width wide has to leave
    // the slot an opening there (the opening the tips leave, 2 sin(pi/Q) (RI - TW / (2
    // tan(pi/Q))), is none below). A smaller bore closes every slot at the bore, and each
    // coarser pass of its build would mesh a table full.
    {kInsideRad, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       if (!(q >= 2.0) || !(c.p(9) > 0.0)) return none();
       return c.p(9) / (2.0 * std::tan(std::numbers::pi / q));
     },
     "m.tooth_width / (2 tan(180 degr / m.tot_num_sl)): the teeth within the pitch on the "
     "tangent at their tips",
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
    {kInsideRad, R::above, tpl_rotor_edge, "the rotor's outermost node", {}, true, true},
    {kSlotRf1, R::at_most, outline<kSlotRf1, R::at_most>, "a yoke behind the slot ends", {},
     true},
    kMoreSlots,
    {kToothWidth, R::at_most, outline<kToothWidth, R::at_most>, "the tooth within the pitch", {},
     true},
    tpl_tried<kSlotRf1>("the slot foot the part holds"),
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_1, kBounds, kFullCircle, {}};

}  // namespace stator_1

// --- STATOR_2: the two-layer slot generator in radii -----------------------------------------

namespace stator_2 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator2;
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kSlotDepth = tpl_field(kFields, "m.slot_depth");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kCornerWidth = tpl_field(kFields, "m.corner_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kInsideRad, R::above, tpl_constant<0>, "the bore radius"},
    {kInsideRad, R::above, tpl_rotor_edge, "the rotor's outermost node", {}, true, true},
    kOneGenerated,
    // The opening laid on the air-gap circle (m.slot_width, m.corner_width where it is 0): its
    // chord within the pitch there, m.slot_width < 2 m.inside_rad sin(pi/Q). A smaller bore
    // leaves its teeth no tips, and each coarser pass of its build would mesh a table full.
    {kInsideRad, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       const double opening = std::fabs(c.p(7)) > 0.0 ? std::fabs(c.p(7)) : std::fabs(c.p(8));
       if (!(q >= 2.0) || !(opening > 0.0)) return none();
       return opening / (2.0 * std::sin(std::numbers::pi / q));
     },
     "m.slot_width (m.corner_width where it is 0) / (2 sin(180 degr / m.tot_num_sl)): the "
     "opening within the pitch on the air-gap circle",
     " The slot openings do not fit the bore's circumference ", false, false, true},
    kMoreSlots,
    tpl_tried<kSlotDepth>("the slot depth the part holds"),
    tpl_tried<kSlotWidth>("the slot width the pitch holds"),
    tpl_tried<kCornerWidth>("the corner width the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_2, kBounds, kFullCircle, kNodeDist};

}  // namespace stator_2

// --- STATOR_4, STA/ROT_4 (and ROTOR_4): the two-layer slot generator ------------------------

namespace s4 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator4;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kWedgeWidth3 = tpl_field(kFields, "m.wedge_width3");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kInsideDiam, R::above, tpl_constant<0>, "", "RA = 0, RI = 0"},
    {kYokeDiam, R::above, tpl_constant<0>, "", "RA = 0, RI = 0"},
    {kSlotHeight, R::above, tpl_constant<0>, "", " height slot  = 0 "},
    {kSlotHeight, R::below,
     [](const TplCall& c) { return std::fabs(c.p(1) - c.p(7)) / 2.0; },
     "(m.yoke_diam - m.inside_diam)/2", " height slot greater ABS(RA - RI)/2"},
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kOneGenerated,
    // The opening laid on the air-gap circle (m.slot_width, B1 where it is 0): its chord within
    // the pitch there, m.slot_width < m.inside_diam sin(pi/Q). A smaller bore leaves its teeth
    // no tips, and each coarser pass of its build would mesh a table full.
    {kInsideDiam, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       const double opening = std::fabs(c.p(9)) > 0.0 ? std::fabs(c.p(9)) : std::fabs(c.p(10));
       if (!(q >= 2.0) || !(opening > 0.0)) return none();
       return opening / std::sin(std::numbers::pi / q);
     },
     "m.slot_width (m.wedge_width1 where it is 0) / sin(180 degr / m.tot_num_sl): the opening "
     "within the pitch on the air-gap circle",
     " The slot openings do not fit the bore's circumference ", false, false, true},
    {kInsideDiam, R::below, tpl_inner_edge<kInsideDiam, kYokeDiam, 2>,
     kStatorBandRule, {}, true, true},
    {kInsideDiam, R::above, tpl_outer_edge<kInsideDiam, kYokeDiam, 2>,
     "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    tpl_tried<kSlotWidth>("the slot width the pitch holds"),
    tpl_tried<kWedgeWidth3>("the wedge width the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_s4, kBounds, kFullCircle, kNodeDist};

}  // namespace s4

// --- STATOR_5: the salient-pole stator ----------------------------------------------------

namespace stator_5 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator5;
constexpr TplField kRouter = tpl_field(kFields, "m.router");
constexpr TplField kRinner = tpl_field(kFields, "m.rinner");
constexpr TplField kWidthPol = tpl_field(kFields, "m.widthpol");
constexpr TplField kWidth = tpl_field(kFields, "m.width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kPoles, R::above, tpl_constant<0>, "poles on the circle"},
    {kPolesGenerated, R::at_least, tpl_constant<1>, "one pole"},
    {kRinner, R::above, tpl_rotor_edge, "the rotor's outermost node", {}, true, true},
    tpl_tried<kWidthPol>("the pole shoe the pitch holds"),
    tpl_tried<kWidth>("the pole body the shoe holds"),
    tpl_tried<kPoles, R::at_most>("the poles whose pitch holds the shoe"),
};

constexpr TplCorrection kCorrections[] = {
    {kPolesGenerated, tpl_full_circle<kPoles, kPolesGenerated>, "the full circle"}};

constexpr TemplateBounds kRecord{nodechain_s5, kBounds, kCorrections, kNodeDist};

}  // namespace stator_5

// --- STATOR_KW: concentrated coils -----------------------------------------------------------

namespace stator_kw {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorKw;
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kSlotDepth = tpl_field(kFields, "m.slot_depth");
constexpr TplField kCornerWidth = tpl_field(kFields, "m.corner_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kTipWidth = tpl_field(kFields, "m.tip_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kAirgap = tpl_field(kFields, "m.airgap");

constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kSlotT2 = tpl_field(kFields, "m.slot_t2");
constexpr TplField kSlotT3 = tpl_field(kFields, "m.slot_t3");

double fitted(const TplCall& c) { return tpl_bore_fit(c, c.p(1), c.p(2)); }

// The air-gap radius (mm) the half pitch is laid at: the bore fit's, else the one given.
double kw_radius(const TplCall& c) {
  const double fit = fitted(c);
  return std::isnan(fit) ? c.p(1) : fit;
}

// The routine's own check of the half pitch at that radius.
KwRefusal kw_refusal(const TplCall& c) {
  if (!(c.value(kTotal) > 0.0)) return KwRefusal::none;
  const float h = std::numbers::pi_v<float> / static_cast<float>(c.value(kTotal));
  return kw_check(kw_dims(c.par), static_cast<float>(0.001 * kw_radius(c)), h);
}

// The corner width is the slot width's where neither T2 nor T3 is given (a micrometre).
bool kw_own_corner(const TplCall& c) { return c.p(4) >= 0.001 || c.p(5) >= 0.001; }
// The tip height T1 as the routine takes it: TW / 5 where none is given (HS / 5 where that
// is more than HS / 2).
double kw_t1(const TplCall& c) {
  if (c.p(3) >= 0.001) return c.p(3);
  const double t1 = c.p(9) / 5.0;
  return t1 > c.p(6) / 2.0 ? c.p(6) / 5.0 : t1;
}

// A refusal of the kind `Kind` that the bounds before it in the record do not tell: the
// nearest value of the field to the one given that the routine's check passes.
template <KwRefusal Kind>
bool kw_passes(const TplCall& c) {
  return kw_refusal(c) != Kind;
}
template <KwRefusal Kind, const TplField& F, R Relation>
double kw_outline(const TplCall& c) {
  if (kw_refusal(c) != Kind) return none();
  return own_check_edge(c, F, Relation, kw_passes<Kind>);
}

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kOneGenerated,
    // The teeth and slots on the air-gap circle: 0.6 TW + SW within each half pitch there.
    tpl_own_check(kTotal, R::at_most,
                  [](const TplCall& c) {
                    const double across = 0.6 * c.p(9) + c.p(7);
                    if (!(across > 0.0)) return none();
                    return std::floor(std::numbers::pi * kw_radius(c) / across);
                  },
                  "pi m.inside_rad / (0.6 m.tooth_width + m.slot_width) at the radius laid",
                  kKwWidthsText),
    // A stator's air gap of 0.2 mm at least (the sign of a rotor's is the template's own).
    tpl_own_check(kAirgap, R::at_least,
                  [](const TplCall& c) { return c.p(1) < c.p(2) ? 0.2 : none(); },
                  "0.2 mm, a stator's", kKwAirgapText),
    // The widths themselves, the corner within the slot and the wound tooth, the tip short
    // of the unwound tooth, the depths in their order.
    tpl_own_check(kSlotWidth, R::above, tpl_constant<0>, "", kKwWidthsText),
    tpl_own_check(kToothWidth, R::above, tpl_constant<0>, "", kKwWidthsText),
    tpl_own_check(kCornerWidth, R::above,
                  [](const TplCall& c) { return kw_own_corner(c) ? 0.0 : none(); }, "",
                  kKwWidthsText),
    tpl_own_check(kTipWidth, R::at_least, tpl_constant<0>, "", kKwWidthsText),
    tpl_own_check(kCornerWidth, R::at_most,
                  [](const TplCall& c) {
                    return kw_own_corner(c)
                               ? kw_outline<KwRefusal::widths, kCornerWidth, R::at_most>(c)
                               : none();
                  },
                  "the corner below m.slot_width + m.tooth_width, with an unwound tooth of a "
                  "tenth of m.tooth_width beside it",
                  kKwWidthsText),
    tpl_own_check(kSlotWidth, R::at_most, kw_outline<KwRefusal::widths, kSlotWidth, R::at_most>,
                  "an unwound tooth of a tenth of m.tooth_width beside the slot",
                  kKwWidthsText),
    tpl_own_check(kTipWidth, R::below, [](const TplCall& c) { return 2.0 * c.p(7) + c.p(9); },
                  "2 m.slot_width + m.tooth_width", kKwTipText),
    tpl_own_check(kSlotT2, R::at_least, tpl_constant<0>, "", kKwDepthsText),
    tpl_own_check(kSlotT3, R::at_least, tpl_constant<0>, "", kKwDepthsText),
    tpl_own_check(kSlotDepth, R::above, [](const TplCall& c) { return 2.0 * kw_t1(c); },
                  "2 m.slot_t1 (m.tooth_width / 5 where it is 0)",
                  kKwDepthsText),
    tpl_own_check(kSlotDepth, R::at_most, kw_outline<KwRefusal::depths, kSlotDepth, R::at_most>,
                  "the slot inside the yoke circle m.yoke_rad", kKwDepthsText),
    {kInsideRad, R::below,
     [](const TplCall& c) { return std::isnan(fitted(c)) ? tpl_inner_edge<kInsideRad, kYokeRad>(c) : none(); },
     kStatorBandRule, {}, true, true},
    {kInsideRad, R::above, tpl_outer_edge<kInsideRad, kYokeRad>,
     "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kCornerWidth>("the corner width the pitch holds"),
    tpl_tried<kTipWidth>("the tip width the pitch holds"),
    tpl_tried<kSlotDepth>("the slot depth the part holds"),
};

constexpr TplCorrection kCorrections[] = {
    kFullCircle[0], {kInsideRad, fitted, "fitted to the bore, 1.5 air gaps off"}};

constexpr TemplateBounds kRecord{nodechain_stator_kw, kBounds, kCorrections,
                                 kNodeDist};

}  // namespace stator_kw

// --- STATOR_KS1, STATOR_KS2, STATOR_KS3, STATOR_BG: slots in their own terms -----------------

namespace ks {

// The bounds of a KS slot over its fields (the three place their opening and node distance
// differently).
template <const auto& Fields>
struct Record {
  static constexpr std::span<const TemplateField> kFields = Fields;
  static constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
  static constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
  static constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
  static constexpr TplField kTopWidth = tpl_field(kFields, "m.slot_topwidth");
  static constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
  static constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
  static constexpr TplBound kBounds[] = {
      {kInsideDiam, R::above, tpl_constant<0>, "", "yoke_diam = 0, inside_diam = 0"},
      {kYokeDiam, R::above, tpl_constant<0>, "", "yoke_diam = 0, inside_diam = 0"},
      tpl_own_check(kInsideDiam, R::at_most, tpl_value_of<kYokeDiam>, "m.yoke_diam",
                    kSlotMsgInnerAboveOuter),
      {kSlotHeight, R::above, tpl_constant<0>, "", " height slot  = 0 "},
      {kSlotHeight, R::below, [](const TplCall& c) { return std::fabs(c.p(1) - c.p(2)) / 2.0; },
       "(m.yoke_diam - m.inside_diam)/2", " height slot greater ABS(yoke_diam - inside_diam)/2"},
      {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
      kTwoSlots,
      kOneGenerated,
      {kInsideDiam, R::above, tpl_rotor_edge_diam, "the rotor's outermost node", {}, true, true},
      kMoreSlots,
      tpl_tried<kSlotHeight>("the slot height the part holds"),
      tpl_tried<kTopWidth>("the slot width the pitch holds"),
      tpl_tried<kSlotWidth>("the opening the pitch holds"),
  };
};

using Ks1 = Record<stator_fields::kStatorKs1>;
using Ks2 = Record<stator_fields::kStatorKs2>;
using Ks3 = Record<stator_fields::kStatorKs3>;

// The least bore diameter `at` gives for a slot whose outline moves with the bore (an arc top
// measures the slot's width on the arc about the centre): the bore it asks at the call's bore,
// and, where that is more, the bore it asks there, and so on up to the least bore that holds it.
template <typename At>
double least_bore(double given, bool moves, At at) {
  double bore = at(given);
  if (!moves) return bore;
  for (int k = 0; k < 50 && bore == bore && given < bore; ++k) {
    given = bore;
    bore = at(given);
  }
  return bore;
}

// STATOR_KS2, STATOR_KS3: the bore diameter the slot needs within its pitch (half pitch
// t = 180 degr / Q), in the terms of the slot generator the template lays it by (its record as
// the template converts it): the slot's head rounds its corners by the R1 arcs about the middle
// points b1/2 off the slot's axis at the depth y (STATOR_KS2: where its flanks at ALPHA/2 meet
// the opening m.slot_h1, m.slot_h2 deep; STATOR_KS3: on the axis, m.slot_h1 + R1 deep, the head
// a circle), its top by the R2 arcs about the middle points b2/2 = m.slot_topwidth/2 - R2 off
// it at the depth m.slot_height - R2 (an arc top: both on the arc about the centre). The
// teeth have iron only where the pitch line passes outside these arcs, a middle point (x, y)
// at the distance (DI/2 + y) sin t - x cos t from it:
//   DI > 2 ((R1 + b1/2 cos t) / sin t - y) and DI > 2 ((R2 + b2/2 cos t) / sin t - (H - R2));
// the flanks between the arcs lie within the pitch then. (The opening may be wider than the
// pitch on the bore: the generator builds it.) A smaller bore leaves the teeth no iron, and
// each coarser pass of the build would mesh a table full.
template <SlotGenArgs (*Convert)(const TplPar&, const TplGpar&, const TplIpar&), int TopAt>
double ks_slot_pitch_diam(const TplCall& c) {
  const double q = c.value(kTotal);
  if (!(q >= 2.0) || !(c.p(2) > 0.0)) return none();
  const double t = std::numbers::pi / q;
  const bool arc_top = c.p(TopAt) == 0.0;
  const auto at = [&](double bore) {
    TplPar par = c.par;
    par[1] = static_cast<float>(bore);
    const SlotGenArgs a = Convert(par, c.gpar, c.ipar);
    // Dimensions the template's own checks refuse are said in its words.
    if (a.refused) return none();
    const auto g = [&a](int k) { return static_cast<double>(slot_par(a.par, k)); };
    const double ri = 0.5 * bore, hs = g(3), y = g(5), r1 = g(7), r2 = g(8);
    const double b1 = 0.5 * g(9), b2 = 0.5 * g(10);
    double top_h = hs - r2;
    if (arc_top) {
      const double rb = ri + hs - r2;
      top_h = std::sqrt(std::max(rb * rb - b2 * b2, 0.0)) - ri;
    }
    // A slot whose top arcs lie above its head (a slot lower than its arcs) is no outline the
    // bore could hold: its build names the slot's own fields.
    if (!(top_h >= y)) return none();
    const auto outside = [t](double r, double x, double depth) {
      return 2.0 * ((r + x * std::cos(t)) / std::sin(t) - depth);
    };
    return std::max(outside(r1, b1, y), outside(r2, b2, top_h));
  };
  const double bound = least_bore(c.p(2), arc_top, at);
  return bound > 0.0 ? bound : none();
}

constexpr const char* kKsPitchRule =
    "2 ((m.slot_r1 + b1/2 cos(180 degr / m.tot_num_sl)) / sin(180 degr / m.tot_num_sl) - y), "
    "b1/2 and y the head's middle points, and 2 ((m.slot_r2 + (m.slot_topwidth/2 - m.slot_r2) "
    "cos(180 degr / m.tot_num_sl)) / sin(180 degr / m.tot_num_sl) - m.slot_height + "
    "m.slot_r2): the slot's arcs within the pitch";

constexpr TplBound kKs2Teeth[] = {
    {Ks2::kInsideDiam, R::at_least, ks_slot_pitch_diam<stator_ks2_slot, 12>, kKsPitchRule,
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
};
constexpr TplBound kKs3Teeth[] = {
    {Ks3::kInsideDiam, R::at_least, ks_slot_pitch_diam<stator_ks3_slot, 11>, kKsPitchRule,
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
};
constexpr auto kKs2Bounds = tpl_joined_bounds(Ks2::kBounds, kKs2Teeth);
constexpr auto kKs3Bounds = tpl_joined_bounds(Ks3::kBounds, kKs3Teeth);

constexpr TemplateBounds kKs1{nodechain_stator_ks1, Ks1::kBounds, kFullCircle,
                              Ks1::kNodeDist};
constexpr TemplateBounds kKs2{nodechain_stator_ks2, kKs2Bounds, kFullCircle,
                              Ks2::kNodeDist};
constexpr TemplateBounds kKs3{nodechain_stator_ks3, kKs3Bounds, kFullCircle,
                              Ks3::kNodeDist};

}  // namespace ks

namespace stator_bg {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorBg;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kYokeDiamIns = tpl_field(kFields, "m.yoke_diam_ins");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kToothWidth, R::above, tpl_constant<0>, "", " T_WIDTH1 = 0 "},
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kTwoSlots,
    kOneGenerated,
    // The parallel teeth on the air-gap circle (the bore, or a rotor's outer diameter): the
    // tangent at a tooth's tip meets the slot axes beside it m.inside_diam tan(pi/Q) apart, and
    // the tooth m.tooth_width wide has to leave the slot an opening there (the opening the tips
    // leave, 2 sin(pi/Q) (DI/2 - TW / (2 tan(pi/Q))), is none below). A smaller diameter
    // closes every slot there, and each coarser pass of its build would mesh a table full.
    // No diameter at all is said in the generator's words.
    {kInsideDiam, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       if (!(q >= 2.0) || !(c.p(9) > 0.0) || !(c.p(2) > 0.0)) return none();
       return c.p(9) / std::tan(std::numbers::pi / q);
     },
     "m.tooth_width / tan(180 degr / m.tot_num_sl): the teeth within the pitch on the tangent "
     "at their tips",
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
    {kInsideDiam, R::below, tpl_inner_edge<kInsideDiam, kYokeDiam, 2>,
     kStatorBandRule, {}, true, true},
    {kInsideDiam, R::above, tpl_outer_edge<kInsideDiam, kYokeDiam, 2>,
     "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
    tpl_tried<kYokeDiamIns>("the slot bottom inside the yoke"),
};

constexpr TemplateBounds kRecord{nodechain_stator_bg, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace stator_bg

// --- Stator_OFRUN, Stator_S41: an open slot with a wedge ------------------------------------

namespace s41 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorOfrun;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kSlotBs = tpl_field(kFields, "m.slot_bs");
constexpr TplField kSlotBn = tpl_field(kFields, "m.slot_bn");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kInsideDiam, R::above, tpl_constant<0>, "", "yoke_diam = 0, inside_diam = 0"},
    {kYokeDiam, R::above, tpl_constant<0>, "", "yoke_diam = 0, inside_diam = 0"},
    tpl_own_check(kInsideDiam, R::at_most, tpl_value_of<kYokeDiam>, "m.yoke_diam",
                  kSlotMsgInnerAboveOuter),
    {kSlotHeight, R::above, tpl_constant<0>, "", " height slot  = 0 "},
    {kSlotHeight, R::below, [](const TplCall& c) { return std::fabs(c.p(1) - c.p(2)) / 2.0; },
     "(m.yoke_diam - m.inside_diam)/2", " height slot greater ABS(yoke_diam - inside_diam)/2"},
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kOneGenerated,
    // The slot's body from the end of the opening on (m.slot_h1 deep) is m.slot_bn wide, the
    // opening m.slot_bs: the wider of them within the pitch chord there, (DI + 2 H1) sin(pi/Q).
    // A smaller bore leaves the teeth no iron, and each coarser pass of the build would mesh a
    // table full. (An opening wider than the pitch on the bore itself is built: the teeth then
    // start below the bore.)
    {kInsideDiam, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       const double width = std::max(std::fabs(c.p(9)), std::fabs(c.p(10)));
       if (!(q >= 2.0) || !(width > 0.0) || !(c.p(2) > 0.0) || c.p(2) > c.p(1)) return none();
       const double bound = width / std::sin(std::numbers::pi / q) - 2.0 * std::fabs(c.p(4));
       return bound > 0.0 ? bound : none();
     },
     "max(m.slot_bs, m.slot_bn) / sin(180 degr / m.tot_num_sl) - 2 m.slot_h1: the slot within "
     "the pitch where its opening ends",
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
    {kInsideDiam, R::above, tpl_rotor_edge_diam, "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    tpl_tried<kSlotBn>("the slot width the pitch holds"),
    tpl_tried<kSlotBs>("the opening the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_s41, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace s41

// --- STATOR_7, STAT/ROT_7: unsymmetric slots ------------------------------------------------

namespace r7 {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator7;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kGapDiam = tpl_field(kFields, "m.gap_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kToothWidth2 = tpl_field(kFields, "m.tooth_width2");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kTipWidth = tpl_field(kFields, "m.tip_width");

// Whether the slot's key points can be laid: the checks the template runs before it builds.
bool sound(const TplCall& c) {
  const UsDims d = us_dims(c.par, c.gpar, c.ipar);
  if (!(d.rg > 0.0f) || !us_refusal(d).empty()) return false;
  return us_point_refusal(d, us_points(d)).empty();
}

template <const TplField& F, R Relation>
double outline(const TplCall& c) {
  return tpl_sound_bound(c, F, Relation, sound);
}

constexpr TplBound kBounds[] = {
    {kTotal, R::at_least, tpl_constant<2>, "two slots"},
    kOneGenerated,
    {kGenerated, R::at_most, [](const TplCall& c) { return std::floor(c.value(kTotal) / 2.0); },
     "half of m.tot_num_sl (sectors of two slots)",
     " NUM_SL_GEN .GT. TOT_NUM_SL/2: the copies would overlap "},
    {kGapDiam, R::below, tpl_inner_edge<kGapDiam, kYokeDiam, 2>,
     kStatorBandRule, {}, true, true},
    {kGapDiam, R::above, tpl_outer_edge<kGapDiam, kYokeDiam, 2>,
     "the rotor's outermost node", {}, true, true},
    // A slot whose key points fold (the template's own check refused it): a bore too small for
    // the teeth first (the pitch on the air-gap circle holds half of each tooth and the opening
    // between them), then the field whose value lays them, from the outline: the opening and
    // the teeth, the slot height and the air-gap diameter.
    {kGapDiam, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       if (!(q > 0.0)) return none();
       return (c.value(kToothWidth) + c.value(kToothWidth2) + 2.0 * c.value(kSlotWidth)) * q /
              (2.0 * std::numbers::pi);
     },
     "(m.tooth_width + m.tooth_width2 + 2 m.slot_width) m.tot_num_sl / (2 pi), the pitch on "
     "the air-gap circle holding half of each tooth and the opening",
     {}, true},
    {kSlotWidth, R::at_most, outline<kSlotWidth, R::at_most>, "the opening beside the B1 tooth",
     {}, true},
    {kTipWidth, R::at_most, outline<kTipWidth, R::at_most>, "the head the pitch holds", {}, true},
    {kToothWidth, R::at_most, outline<kToothWidth, R::at_most>, "the teeth the pitch holds", {},
     true},
    {kToothWidth2, R::at_most, outline<kToothWidth2, R::at_most>, "the teeth the pitch holds",
     {}, true},
    {kSlotHeight, R::at_most, outline<kSlotHeight, R::at_most>, "a yoke behind the slot", {},
     true},
    {kSlotHeight, R::at_least, outline<kSlotHeight, R::at_least>, "walls of some length", {},
     true},
    {kGapDiam, R::at_least, outline<kGapDiam, R::at_least>, "the air-gap diameter its teeth fit",
     {}, true},
    kMoreSlots,
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kToothWidth2>("the tooth width the pitch holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_r7, kBounds, {}, kNodeDist};

}  // namespace r7

// --- STATOR3_Linear: the slotted strip of a linear motor -------------------------------------

namespace linear {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator3Linear;
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kYokeHeight = tpl_field(kFields, "m.yoke_height");
constexpr TplField kWidthBz = tpl_field(kFields, "m.width_bz");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kTipSlot = tpl_field(kFields, "m.tip_slot");

// The cell's dimensions as the template takes them: their sizes (a negative opening is a
// groove in the slot, as wide).
double slin_mm(const TplCall& c, int k) { return std::fabs(c.p(k)); }
// The slot between the teeth, BZ - TW.
double slin_slot(const TplCall& c) { return slin_mm(c, 10) - slin_mm(c, 11); }
// The height the slot's shoe and its bottom fillet take: the larger of H1 and H2, or H1 + R1
// where the opening's fillet reaches deeper, and R2, the fillets held within half the slot.
double slin_shoe_and_r2(const TplCall& c) {
  const double half = slin_slot(c) / 2.0;
  const double h1 = slin_mm(c, 4), r1 = std::min(slin_mm(c, 8), half);
  double shoe = std::max(h1, slin_mm(c, 5));
  if (r1 >= shoe - h1) shoe = r1 + h1;
  return shoe + std::min(slin_mm(c, 9), half);
}

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "slot cells on the strip"},
    kOneGenerated,
    {kToothWidth, R::below, [](const TplCall& c) { return c.p(10); }, "below m.width_bz",
     " Tooth width TW .GE. width BZ "},
    // The opening within the slot, |SW| <= BZ - TW (a groove on either sign).
    tpl_own_check(kTipSlot, R::at_most,
                  [](const TplCall& c) { return c.p(6) >= 0.0 ? slin_slot(c) : none(); },
                  "m.width_bz - m.tooth_width", kSlinOpeningTooWide),
    tpl_own_check(kTipSlot, R::at_least,
                  [](const TplCall& c) { return c.p(6) < 0.0 ? -slin_slot(c) : none(); },
                  "-(m.width_bz - m.tooth_width), a groove", kSlinOpeningTooWide),
    // The slot deeper than its shoe and bottom fillet.
    tpl_own_check(kSlotHeight, R::above,
                  [](const TplCall& c) { return c.p(3) >= 0.0 ? slin_shoe_and_r2(c) : none(); },
                  "max(m.slot_h1, m.slot_h2, m.slot_h1 + m.slot_r1) + m.slot_r2, the fillets "
                  "within half the slot",
                  kSlinSlotTooLow),
    {kYokeHeight, R::above, tpl_constant<0>, "", " Yoke height HJ = 0 "},
    tpl_tried<kSlotHeight>("the slot height the cell holds"),
    tpl_tried<kToothWidth>("the tooth width the cell holds"),
};

constexpr TemplateBounds kRecord{nodechain_slinear, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace linear

// --- Linmot 4: the complete linear motor with surface magnets -----------------------------------

namespace linmot4 {

constexpr std::span<const TemplateField> kFields = stator_fields::kLinmot4;
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kSlotH1 = tpl_field(kFields, "m.slot_h1");
constexpr TplField kYokeHeight = tpl_field(kFields, "m.yoke_height");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kLengthEnd = tpl_field(kFields, "m.length_end");
constexpr TplField kHeightEnd = tpl_field(kFields, "m.height_end");
constexpr TplField kMagnHeight = tpl_field(kFields, "m.magn_height");
constexpr TplField kPolePitch = tpl_field(kFields, "m.magn_p_width");
constexpr TplField kMagnWidth = tpl_field(kFields, "m.magn_width");  // % of the pitch, or mm
constexpr TplField kMagnYokeHeight = tpl_field(kFields, "m.magn_y_height");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
// The magnets on the mover, the second count of the dialog.
constexpr TplField kMagnets = tpl_field(kFields, "m.num_mag_gen");

// Its own checks, in the order it makes them (`lim4_check`): the poles, the slot, yoke and
// magnet dimensions, the end blocks, the pole pitch.
constexpr TplBound kBounds[] = {
    tpl_own_check(kMagnets, R::at_least, tpl_constant<1>, "", kLim4NoPoles),
    tpl_own_check(kSlotHeight, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kSlotH1, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kSlotH1, R::below, tpl_value_of<kSlotHeight>, "m.slot_height", kLim4NoSlot),
    tpl_own_check(kSlotWidth, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kToothWidth, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kYokeHeight, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kMagnHeight, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kMagnYokeHeight, R::above, tpl_constant<0>, "", kLim4NoSlot),
    tpl_own_check(kLengthEnd, R::above, tpl_constant<0>, "", kLim4NoEnd),
    tpl_own_check(kHeightEnd, R::at_least, tpl_constant<0>, "", kLim4NegativeHe),
    tpl_own_check(kLengthEnd, R::at_least,
                  [](const TplCall& c) { return 2.0 * c.value(kHeightEnd); },
                  "2 m.height_end", kLim4ShortEnd),
    tpl_own_check(kHeightEnd, R::below, tpl_value_of<kSlotHeight, 2>, "m.slot_height/2",
                  kLim4ShortEnd),
    tpl_own_check(kPolePitch, R::above, tpl_constant<0>, "", kLim4NoMagnet),
    tpl_own_check(kMagnWidth, R::above, tpl_constant<0>, "", kLim4NoMagnet),
};

constexpr TemplateBounds kRecord{nodechain_lim, kBounds, {}, kNodeDist};

}  // namespace linmot4

// --- STATOR_SR: the switched-reluctance stator -------------------------------------------------

namespace stator_sr {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorSr;
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
constexpr TplField kSlotBottom = tpl_field(kFields, "m.slot_bottom_r");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kToothBes = tpl_field(kFields, "m.tooth_bes");
constexpr TplField kSlotTps = tpl_field(kFields, "m.slot_tps");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "poles on the circle"},
    kOneGenerated,
    {kInsideRad, R::above, tpl_rotor_edge, "the rotor's outermost node", {}, true, true},
    tpl_own_check(kInsideRad, R::above, tpl_constant<0>, "", kStatorSrRadii),
    {kSlotBottom, R::above, [](const TplCall& c) { return c.p(1); }, "outside m.inside_rad"},
    {kSlotBottom, R::below, [](const TplCall& c) { return c.p(3); }, "inside m.yoke_rad"},
    tpl_own_check(kSlotTps, R::at_most, tpl_constant<45>, "", kStatorSrTaper),
    kMoreSlots,
    tpl_tried<kToothBes>("the pole arc the pitch holds"),
    tpl_tried<kSlotBottom>("the slot bottom the part holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_sr, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace stator_sr

// --- STATOR_ASYN: the induction-machine stator -----------------------------------------------

namespace stator_asyn {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorAsyn;
constexpr TplField kYokeDiam = tpl_field(kFields, "m.yoke_diam");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotHs = tpl_field(kFields, "m.slot_hs");
constexpr TplField kSlotBns = tpl_field(kFields, "m.slot_bns");
constexpr TplField kSlotHcuu = tpl_field(kFields, "m.slot_hcuu");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
    kOneGenerated,
    {kGenerated, R::at_most, [](const TplCall& c) { return c.value(kTotal); },
     "m.tot_num_sl, the slots on the circle", " number of teeth total .GT. generated teeth"},
    {kSlotHcuu, R::above, tpl_constant<0>, "", " HCUU1 have to be .GT. 0!"},
    {kYokeDiam, R::above, tpl_constant<0>, "", " DA1 is to small"},
    {kInsideDiam, R::above, tpl_constant<0>, "", " DI1 is to small"},
    // The half slot laid in its half pitch from the bore: the opening's edge on the bore circle
    // (half of m.wedge_width1 across the slot axis) and the flank's start above the wedge (half
    // of m.wedge_width2 at m.slot_hs + m.wedge_height over the bore, or 1/1.6 air gaps where
    // that is more) have to lie inside the tooth middles beside the slot:
    // m.wedge_width1 < m.inside_diam sin(pi/Q) and m.wedge_width2 < (m.inside_diam + 2 height)
    // tan(pi/Q). Widths the template drops (below 0.1 mm) ask nothing. A smaller bore folds
    // the teeth, and the build meshes and tries the slot fields for half a minute.
    {kInsideDiam, R::at_least,
     [](const TplCall& c) {
       const double q = c.value(kTotal);
       if (!(q >= 2.0)) return none();
       const double half = std::numbers::pi / q;
       const auto kept = [&c](int k) { return std::fabs(c.p(k)) < 0.1 ? 0.0 : std::fabs(c.p(k)); };
       const double height = std::max({std::fabs(c.p(3)) + std::fabs(c.p(5)),
                                       std::fabs(c.p(15)) / 1.6, c.model.airgap / 1.6});
       const double bound =
           std::max(kept(4) / std::sin(half), kept(6) / std::tan(half) - 2.0 * height);
       return bound > 0.0 ? bound : none();
     },
     "m.wedge_width1 / sin(180 degr / m.tot_num_sl), m.wedge_width2 / tan(180 degr / "
     "m.tot_num_sl) less twice m.slot_hs + m.wedge_height: the opening and the slot's top "
     "within the pitch",
     " The slots and teeth do not fit the bore's circumference ", false, false, true},
    {kInsideDiam, R::above, tpl_rotor_edge_diam, "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kSlotHcuu>("the slot height the part holds"),
    tpl_tried<kSlotBns>("the slot width the pitch holds"),
    tpl_tried<kSlotHs>("the opening height the tooth holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_asyn, kBounds, {}, kNodeDist};

}  // namespace stator_asyn

// --- STATOR_flswi: the flux-switching stator -----------------------------------------------

namespace flswi {

constexpr std::span<const TemplateField> kFields = stator_fields::kStatorFlswi;
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kMagnWidth = tpl_field(kFields, "m.magn_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kWdgWidth = tpl_field(kFields, "m.wdg_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "segments on the circle"},
    kOneGenerated,
    tpl_own_check(kMagnWidth, R::above, tpl_constant<0>, "", kFlswiNoMagnet),
    {kInsideRad, R::below, tpl_inner_edge<kInsideRad, kYokeRad>,
     kStatorBandRule, {}, true, true},
    {kInsideRad, R::above, tpl_outer_edge<kInsideRad, kYokeRad>,
     "the rotor's outermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kToothWidth>("the tooth width the segment holds"),
    tpl_tried<kMagnWidth>("the magnet width the segment holds"),
    tpl_tried<kWdgWidth>("the winding width the segment holds"),
};

constexpr TemplateBounds kRecord{nodechain_flux_swi, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace flswi

// --- STATOR_6_MAGN: the stator with magnets ---------------------------------------------------

namespace stator_6_magn {

constexpr std::span<const TemplateField> kFields = stator_fields::kStator6Magn;
constexpr TplField kMagnB1 = tpl_field(kFields, "m.magn_b1");
constexpr TplField kMagnH1 = tpl_field(kFields, "m.magn_h1");
constexpr TplField kMagnR1 = tpl_field(kFields, "m.magn_r1");
constexpr TplField kEccentr = tpl_field(kFields, "m.eccentr");
constexpr TplField kMagnA2 = tpl_field(kFields, "m.magn_a2");
constexpr TplField kMagnH2 = tpl_field(kFields, "m.magn_h2");
constexpr TplField kYokeRp = tpl_field(kFields, "m.yoke_rp");
constexpr TplField kMagnR2 = tpl_field(kFields, "m.magn_r2");

// The refusals of the pole's outline in the order the routine makes them: a check's bound
// applies to a call the routine refuses with its words.
constexpr std::string_view kS6mOutlineOrder[] = {kS6mNoPart, kS6mTooManyPoles, kS6mR1AboveRp,
                                                 kS6mNoFace, kS6mNoFlank, kS6mPoleTooWide,
                                                 kS6mPoleEndAboveR4, kS6mPoleEndInsideA4};

S6mLayout s6m_outline(const TplCall& c) {
  return stator_6_magn_geometry(c.par, c.gpar, c.ipar, control().ndchn_with_nodes != 0);
}

// The place of the check the routine refuses an outline by (past the end: none).
std::size_t s6m_refused_at(const S6mLayout& l) {
  if (!l.refused) return std::size(kS6mOutlineOrder);
  const auto at = std::find(std::begin(kS6mOutlineOrder), std::end(kS6mOutlineOrder),
                            l.messages.back());
  return static_cast<std::size_t>(at - std::begin(kS6mOutlineOrder));
}

template <std::size_t Check>
bool s6m_passes(const TplCall& c) {
  return s6m_refused_at(s6m_outline(c)) > Check;
}

// The bound of a check found on the outline itself: the value nearest to the one given at
// which the outline passes that check and those before it.
template <std::size_t Check, const TplField& F, R Relation>
double s6m_edge(const TplCall& c) {
  if (s6m_refused_at(s6m_outline(c)) != Check) return none();
  return own_check_edge(c, F, Relation, s6m_passes<Check>);
}

// The face's end at the angle A2 where the face circle lies off the centre by more than its
// radius: within the tangent to it, asin(R1 / |E1|).
double s6m_face_angle(const TplCall& c) {
  const double r1 = c.value(kMagnR1), e1 = std::fabs(c.value(kEccentr));
  if (!(c.value(kMagnA2) > 0.0) || !(e1 > r1)) return none();
  return std::asin(r1 / e1) * 180.0 / std::numbers::pi;
}

// The flank's corner at the height R1 + H2 - H1 below the flank circle (R2, and at least
// through the face's end); where the corner lies on the face, below the face circle's top
// R1 - E1.
double s6m_flank_height(const TplCall& c) {
  const S6mLayout l = s6m_outline(c);
  if (s6m_refused_at(l) != 4) return none();
  const double r1 = c.value(kMagnR1), h1 = c.value(kMagnH1), h2 = c.value(kMagnH2);
  const double face = 1000.0 * std::hypot(static_cast<double>(l.p[2].x), l.p[2].y);
  const double r2 = c.value(kMagnR2) > 1e-7 ? c.value(kMagnR2) : r1;
  const double rho = std::max(face, r2);
  if (r1 + h2 - h1 >= rho) return rho + h1 - r1;
  return h1 - c.value(kEccentr);
}

constexpr TplBound kBounds[] = {
    {kPoles, R::above, tpl_constant<0>, "poles on the circle"},
    TplBound{kPolesGenerated, R::at_least, tpl_constant<1>, "one pole"},
    {kPolesGenerated, R::at_most, [](const TplCall& c) { return c.value(kPoles); },
     "m.num_poles, the poles on the circle", " Poles to generate > poles on the circle"},
    // The pole face and the housing: R1 and RP (a ten-thousandth of a micrometre at least).
    tpl_own_check(kMagnR1, R::above, tpl_constant<0>, "", kS6mNoPart),
    tpl_own_check(kYokeRp, R::above, tpl_constant<0>, "", kS6mNoPart),
    // The face's axis point R1 - E1 from the centre inside the housing.
    tpl_own_check(kMagnR1, R::at_most,
                  [](const TplCall& c) { return c.value(kYokeRp) + c.value(kEccentr); },
                  "m.yoke_rp + m.eccentr", kS6mR1AboveRp),
    // The face's end at the angle A2 from the centre: below a right angle, and within the
    // tangent to a face circle off the centre.
    tpl_own_check(kMagnA2, R::below,
                  [](const TplCall& c) { return c.value(kMagnA2) > 0.0 ? 90.0 : none(); },
                  "", kS6mNoFace),
    tpl_own_check(kMagnA2, R::at_most, s6m_face_angle,
                  "asin(m.magn_r1 / |m.eccentr|) where |m.eccentr| > m.magn_r1", kS6mNoFace),
    tpl_own_check(kMagnH2, R::below, s6m_flank_height,
                  "m.magn_h1 - m.magn_r1 + the flank radius (m.magn_r2, at least the face end's "
                  "distance from the centre); a corner on the face: m.magn_h1 - m.eccentr",
                  kS6mNoFlank),
    // A pole as wide as its face circle at most, where its corner lies beyond the half width.
    tpl_own_check(kMagnB1, R::at_most,
                  [](const TplCall& c) {
                    return s6m_refused_at(s6m_outline(c)) == 5 ? 2.0 * c.value(kMagnR1) : none();
                  },
                  "2 m.magn_r1", kS6mPoleTooWide),
    // The pole end's side below the arc R4 of the housing, and outside the angle A4.
    tpl_own_check(kMagnB1, R::at_most, s6m_edge<6, kMagnB1, R::at_most>,
                  "the pole end's side below the arc m.magn_r4", kS6mPoleEndAboveR4),
    tpl_own_check(kMagnB1, R::at_least, s6m_edge<7, kMagnB1, R::at_least>,
                  "the pole end outside the angle m.magn_a4", kS6mPoleEndInsideA4),
    tpl_tried<kPoles, R::at_least>("the poles the geometry holds"),
    tpl_tried<kMagnB1>("the magnet width the pitch holds"),
    tpl_tried<kMagnH1>("the magnet height the part holds"),
};

constexpr TemplateBounds kRecord{nodechain_stator_6_magn, kBounds, {}, {}};

}  // namespace stator_6_magn

constexpr const TemplateBounds* kRecords[] = {
    &s3::kRecord,     &stator_1::kRecord,  &stator_2::kRecord, &s4::kRecord,
    &stator_5::kRecord, &stator_kw::kRecord, &ks::kKs1,        &ks::kKs2,
    &ks::kKs3,        &stator_bg::kRecord, &s41::kRecord,      &r7::kRecord,
    &linear::kRecord, &linmot4::kRecord, &stator_sr::kRecord, &stator_asyn::kRecord, &flswi::kRecord,
    &stator_6_magn::kRecord,
};

}  // namespace
}  // namespace stator_bounds

std::span<const TemplateBounds* const> stator_template_bounds() { return stator_bounds::kRecords; }

}  // namespace quelm::model
