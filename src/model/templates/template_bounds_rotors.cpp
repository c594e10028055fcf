// The bounds of the rotor templates, one record per template in a namespace of its own (see
// template_bounds_stators.cpp).
#include <cmath>
#include <numbers>

#include "model/cad/rotor_kl_asyn_template.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/joch_welle_layout.h"
#include "model/templates/joch_welle_template.h"
#include "model/templates/rotor_1_template.h"
#include "model/templates/rotor_5_template.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "model/templates/rotor_hsm_template.h"
#include "model/templates/rotor_slot_params.h"
#include "model/templates/rotor_slot_templates.h"
#include "model/templates/rotor_sr_asyn_template.h"
#include "model/templates/rotor_sr_template.h"
#include "model/templates/slot_generators.h"
#include "model/templates/slot_template_params.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/template_fields_rotors.h"
#include "model/templates/wrapper_templates.h"

namespace quelm::model {

namespace rotor_bounds {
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
constexpr TplBound kMorePoles = tpl_tried<kPoles, R::at_least>("the poles the geometry holds");

constexpr TplCorrection kFullCircle[] = {
    {kGenerated, tpl_full_circle<kTotal, kGenerated>, "the full circle"}};
constexpr TplCorrection kAllPoles[] = {
    {kPolesGenerated, tpl_full_circle<kPoles, kPolesGenerated>, "the full circle"}};

double none() { return tpl_no_bound(); }

// The generated count of a template that takes it as given: the copies go round once at most.
constexpr TplBound at_most_total(std::string_view own_text) {
  return {kGenerated, R::at_most, [](const TplCall& c) { return c.value(kTotal); },
          "m.tot_num_sl, the slots on the circle", own_text};
}

// --- ROTOR_1: the slotted rotor of a universal motor (node chains) ---------------------------

namespace rotor_1 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor1;
constexpr TplField kRotorRad = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
using Clear = TplClearOfModel<kRotorRad, kInsideRad>;

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
    kOneGenerated,
    at_most_total(" Wrong number of slots !!"),
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kMoreSlots,
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_1, kBounds, {}, kNodeDist};

}  // namespace rotor_1

// --- ROTOR_2: the two-layer slot generator in radii ------------------------------------------

namespace rotor_2 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor2;
constexpr TplField kRotorRad = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kSlotDepth = tpl_field(kFields, "m.slot_depth");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kCornerWidth = tpl_field(kFields, "m.corner_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kInsideRad = tpl_field(kFields, "m.inside_rad");
// The layered slot lays its bore on a node step of its own.
using Clear = TplClearOfModel<kRotorRad, kInsideRad, nullptr, 1, TplPartSide::rotor, nullptr,
                              TplEdgeContact::apart>;

constexpr TplBound kBounds[] = {
    {kRotorRad, R::above, tpl_constant<0>, "the rotor radius"},
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kOneGenerated,
    kMoreSlots,
    tpl_tried<kSlotDepth>("the slot depth the part holds"),
    tpl_tried<kSlotWidth>("the slot width the pitch holds"),
    tpl_tried<kCornerWidth>("the corner width the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_2, kBounds, kFullCircle, kNodeDist};

}  // namespace rotor_2

// --- ROTOR_3: diameters for the general slot generator ---------------------------------------

namespace rotor_3 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor3;
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kRotorDiam = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kB1Width = tpl_field(kFields, "m.b1_width");

bool sound(const TplCall& c) {
  return s3_half_pitch_sound(rotor_3_slot_par(c.par), c.ipar, c.model.airgap_step);
}

template <const TplField& F, R Relation>
double outline(const TplCall& c) {
  if (c.value(F) <= 0.0) return none();
  return tpl_sound_bound(c, F, Relation, sound);
}

// The rotor diameter the frame fits to the registered bore.
double fitted(const TplCall& c) { return 2.0 * tpl_bore_fit(c, c.p(6) / 2.0, c.p(1) / 2.0); }
using Clear = TplClearOfModel<kRotorDiam, kInsideDiam, fitted, 2>;

constexpr TplBound kBounds[] = {
    {kRotorDiam, R::above, tpl_constant<0>, "the rotor's outer diameter"},
    {kInsideDiam, R::at_most, [](const TplCall& c) { return c.p(6); },
     "the rotor's outer diameter", " Inner Diameter .GT.  Diameter Rotor "},
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    {kSlotHeight, R::above, tpl_constant<0>, "", " H_HIGHT = 0 "},
    // The slot's widths (the generator's B1, B2 and the fillet R1 that gives B2) all 0: no slot.
    {kB1Width, R::above,
     [](const TplCall& c) { return c.p(7) == 0.0 && c.p(11) == 0.0 ? 0.0 : none(); },
     "a slot width (m.b2_width and m.slot_r1 are 0 too)"},
    kTwoSlots,
    kOneGenerated,
    Clear::kBandInside,
    {kSlotHeight, R::at_most, outline<kSlotHeight, R::at_most>, "a yoke inside the slot ends",
     {}, true},
    kMoreSlots,
    {kSlotWidth, R::at_most, outline<kSlotWidth, R::at_most>, "the opening within the pitch", {},
     true},
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
};

constexpr TplCorrection kCorrections[] = {
    kFullCircle[0], {kRotorDiam, fitted, "fitted to the bore, 1.5 air gaps off"}};

constexpr TemplateBounds kRecord{nodechain_rotor_3, kBounds, kCorrections, kNodeDist};

}  // namespace rotor_3

// --- ROTOR_4: the two-layer slot generator as a rotor ---------------------------------------

namespace rotor_4 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor4;
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotHeight = tpl_field(kFields, "m.slot_height");
constexpr TplField kRotorDiam = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

using Clear = TplClearOfModel<kRotorDiam, kInsideDiam, nullptr, 2>;

constexpr TplBound kBounds[] = {
    {kRotorDiam, R::above, tpl_constant<0>, "the rotor's outer diameter"},
    {kTotal, R::above, tpl_constant<0>, "", " TOT_TOOTH = 0 "},
    kOneGenerated,
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kMoreSlots,
    tpl_tried<kSlotHeight>("the slot height the part holds"),
    tpl_tried<kSlotWidth>("the slot width the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_4, kBounds, kFullCircle, kNodeDist};

}  // namespace rotor_4

// --- ROTOR_5: the slotted ring with holes (node chains) ---------------------------------------

namespace rotor_5 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor5;
constexpr TplField kRotorRe = tpl_field(kFields, "m.rotor_re");
constexpr TplField kRotorAe = tpl_field(kFields, "m.rotor_ae");
constexpr TplField kRotorRi = tpl_field(kFields, "m.rotor_ri");
constexpr TplField kRotorRo = tpl_field(kFields, "m.rotor_ro");
constexpr TplField kSlotBAng = tpl_field(kFields, "m.slot_b_ang");
// The same field as a radial slot's tooth angle A0 (degrees).
constexpr TplField kSlotA0 = tpl_field_read_as(kFields, "m.slot_b_ang", TplUnit::degree);
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kNumLayer = tpl_field(kFields, "m.num_layer");

using Clear = TplClearOfModel<kRotorRe, kRotorRi>;

// The winding layers as the routine counts them (the value given, cut to a whole number).
int layers(const TplCall& c) { return static_cast<int>(c.par[10] + 0.001f); }
bool radial(const TplCall& c) { return static_cast<int>(c.par[11] + 0.001f) == 1; }

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
    kOneGenerated,
    at_most_total(" Slots to generate > total slots"),
    tpl_own_check(kNodeDist, R::above, tpl_constant<0>, "", kRotor5NodeDist),
    // The four radii in their order, RE > RA > RI >= RO >= 0.
    tpl_own_check(kRotorAe, R::below, tpl_value_of<kRotorRe>, "m.rotor_re", kRotor5Radii),
    tpl_own_check(kRotorRi, R::below, tpl_value_of<kRotorAe>, "m.rotor_ae", kRotor5Radii),
    tpl_own_check(kRotorRo, R::at_most, tpl_value_of<kRotorRi>, "m.rotor_ri", kRotor5Radii),
    tpl_own_check(kRotorRo, R::at_least, tpl_constant<0>, "", kRotor5Radii),
    // One to five winding layers.
    tpl_own_check(kNumLayer, R::at_least,
                  [](const TplCall& c) { return layers(c) < 1 ? 1.0 : none(); }, "1",
                  kRotor5Layers),
    tpl_own_check(kNumLayer, R::at_most,
                  [](const TplCall& c) { return layers(c) > 5 ? 5.0 : none(); }, "",
                  kRotor5Layers),
    // A radial slot's tooth angle within the pitch, a parallel slot's width within RI.
    tpl_own_check(kSlotA0, R::at_least,
                  [](const TplCall& c) { return radial(c) ? 0.0 : none(); },
                  "0 degr (a radial slot, m.slot_ori = 1)", kRotor5AngleA0),
    tpl_own_check(kSlotA0, R::at_most,
                  [](const TplCall& c) {
                    return radial(c) && c.value(kTotal) > 0.0 ? 360.0 / c.value(kTotal) : none();
                  },
                  "360 degr / m.tot_num_sl, the slot pitch of a radial slot", kRotor5AngleA0),
    tpl_own_check(kSlotBAng, R::at_least,
                  [](const TplCall& c) { return radial(c) ? none() : 0.0; },
                  "a parallel slot's", kRotor5WidthB),
    tpl_own_check(kSlotBAng, R::below,
                  [](const TplCall& c) { return radial(c) ? none() : c.value(kRotorRi); },
                  "m.rotor_ri (a parallel slot)", kRotor5WidthB),
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kMoreSlots,
    tpl_tried<kSlotBAng>("the slot the pitch holds"),
    tpl_tried<kRotorRi, R::at_least>("the slots' bottom inside the ring"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_5, kBounds, {}, kNodeDist};

}  // namespace rotor_5

// --- ROTOR_8, ROTOR_KS2, ROTOR_KS3: rotor slots in their own terms ---------------------------

namespace rotor_8 {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotor8;
constexpr TplField kRotorDiam = tpl_field(kFields, "m.rotor_diam");
constexpr TplField kSlotRz = tpl_field(kFields, "m.slot_rz");
constexpr TplField kSlotHz = tpl_field(kFields, "m.slot_hz");
constexpr TplField kSlotWidth = tpl_field(kFields, "m.slot_width");
constexpr TplField kToothWidth = tpl_field(kFields, "m.tooth_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
using Clear = TplClearOfModel<kRotorDiam, kInsideDiam, nullptr, 2>;

constexpr TplBound kBounds[] = {
    {kRotorDiam, R::above, tpl_constant<0>, "the rotor's outer diameter"},
    // The shaft, the tooth foot RZ and the tooth head HZ within the rotor, in that order (radii
    // from the centre), and the opening no wider than the rotor.
    tpl_own_check(kInsideDiam, R::at_most, tpl_value_of<kRotorDiam>, "m.rotor_diam",
                  kRotorMsgInnerAboveRotor),
    tpl_own_check(kSlotHz, R::at_most, tpl_value_of<kRotorDiam, 2>, "m.rotor_diam/2",
                  kRotorMsgHeadAboveRotor),
    tpl_own_check(kSlotRz, R::at_least, tpl_value_of<kInsideDiam, 2>, "m.inside_diam/2",
                  kRotorMsgFootBelowInner),
    tpl_own_check(kSlotRz, R::at_most, tpl_value_of<kSlotHz>, "m.slot_hz",
                  kRotorMsgFootAboveHead),
    tpl_own_check(kSlotWidth, R::at_most, tpl_value_of<kRotorDiam>, "m.rotor_diam",
                  kRotorMsgOpeningTooWide),
    {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
    kTwoSlots,
    kOneGenerated,
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kMoreSlots,
    tpl_tried<kToothWidth>("the tooth width the pitch holds"),
    tpl_tried<kSlotWidth>("the opening the pitch holds"),
    tpl_tried<kSlotHz, R::at_least>("the tooth head inside the rotor"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_8, kBounds, kFullCircle, kNodeDist};

}  // namespace rotor_8

namespace rotor_ks {

// The two slots' bounds, the fields found in the template's own fields (the rotor's outer size
// is named differently in the two; both are diameters, as the inner one).
template <const auto& Fields, const TplField& Rotor>
struct Record {
  static constexpr TplField kInsideDiam = tpl_field(Fields, "m.inside_diam");
  static constexpr TplField kSlotHeight = tpl_field(Fields, "m.slot_height");
  static constexpr TplField kTopWidth = tpl_field(Fields, "m.slot_topwidth");
  static constexpr TplField kSlotWidth = tpl_field(Fields, "m.slot_width");
  static constexpr TplField kNodeDist = tpl_field(Fields, "m.nodedist");
  // The general slot generator lays the rotor's bore on a node step of its own.
  using Clear = TplClearOfModel<Rotor, kInsideDiam, nullptr, 2, TplPartSide::rotor, nullptr,
                                TplEdgeContact::apart>;
  // The slot between the two diameters: DI > DA, DI + 2H > DA.
  static double slot_room(const TplCall& c) {
    return (c.value(Rotor) - c.value(kInsideDiam)) / 2.0;
  }
  static constexpr TplBound kBounds[] = {
      {Rotor, R::above, tpl_constant<0>, "the rotor's outer size"},
      tpl_own_check(kInsideDiam, R::at_most, tpl_value_of<Rotor>, Rotor.name,
                    kSlotMsgInnerAboveOuter),
      tpl_own_check(kSlotHeight, R::at_most, slot_room,
                    Rotor.name == "m.rotor_diam" ? "(m.rotor_diam - m.inside_diam)/2"
                                                 : "(m.rotor_rad - m.inside_diam)/2",
                    kSlotMsgTooHigh),
      {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
      kTwoSlots,
      kOneGenerated,
      Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
      kMoreSlots,
      tpl_tried<kSlotHeight>("the slot height the part holds"),
      tpl_tried<kTopWidth>("the slot width the pitch holds"),
      tpl_tried<kSlotWidth>("the opening the pitch holds"),
  };
};

constexpr TplField kRotorDiam = tpl_field(rotor_fields::kRotorKs2, "m.rotor_diam");
constexpr TplField kRotorRad = tpl_field(rotor_fields::kRotorKs3, "m.rotor_rad");
using Ks2 = Record<rotor_fields::kRotorKs2, kRotorDiam>;
using Ks3 = Record<rotor_fields::kRotorKs3, kRotorRad>;

constexpr TemplateBounds kKs2{nodechain_rotor_ks2, Ks2::kBounds, kFullCircle,
                              Ks2::kNodeDist};
constexpr TemplateBounds kKs3{nodechain_rotor_ks3, Ks3::kBounds, kFullCircle,
                              Ks3::kNodeDist};

}  // namespace rotor_ks

// --- ROT_HSM: the salient-pole rotor with damper bars ----------------------------------------

namespace rot_hsm {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotHsm;
constexpr TplField kCoreWidth1 = tpl_field(kFields, "m.core_width1");
constexpr TplField kPoleWidth = tpl_field(kFields, "m.pole_width");
constexpr TplField kAirgap = tpl_field(kFields, "m.airgap");
constexpr TplField kRotorDiam = tpl_field(kFields, "m.rotor_diam");
constexpr TplField kShaftDiam = tpl_field(kFields, "m.inside_diam");

// The part from its shaft to the edges of its pitch, two thirds of the air gap inside the bore
// diameter's half (the air between the poles reaches there, above the pole surface, an air gap
// inside it), or where it lays the air-gap band itself (the model holds none), to the band's
// outer arc a third of the air gap inside it; without an air gap to the pole shoe's edge,
// inside the bore.
TplPartReach reach(const TplCall& c) {
  const double g = c.value(kAirgap);
  if (!(g > 0.0)) return {};
  return {(c.model.layers_laid ? -2.0 : -1.0) * g / 3.0, 0.0};
}
using Clear = TplClearOfModel<kRotorDiam, kShaftDiam, nullptr, 2, TplPartSide::rotor, reach>;

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "poles on the circle"},
    kOneGenerated,
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    // The pole surface at m.rotor_diam/2 - m.airgap.
    {kAirgap, R::above,
     [](const TplCall& c) {
       const double edge = tpl_stator_edge(c);
       return std::isnan(edge) ? none() : c.p(15) / 2.0 - edge;
     },
     "m.rotor_diam/2 less the stator's innermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kPoleWidth>("the pole shoe the pitch holds"),
    tpl_tried<kCoreWidth1>("the pole core the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_hsm, kBounds, kFullCircle, {}};

}  // namespace rot_hsm

// --- ROTOR_ASYN: the double-cage rotor ------------------------------------------------------

namespace rotor_asyn {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotorAsyn;
constexpr TplField kStatorDiam = tpl_field(kFields, "m.stator_diam");
constexpr TplField kAirgap = tpl_field(kFields, "m.airgap");
constexpr TplField kSlotBs2 = tpl_field(kFields, "m.slot_bs2");
constexpr TplField kSlotB32 = tpl_field(kFields, "m.slot_b32");
constexpr TplField kSlotB42 = tpl_field(kFields, "m.slot_b42");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {kTotal, R::at_least, tpl_constant<3>, "", " Number of teeth not defined "},
    kOneGenerated,
    at_most_total({}),
    {kStatorDiam, R::above, [](const TplCall& c) { return std::fabs(c.p(2)); },
     "above m.inside_diam"},
    // The rotor surface at m.stator_diam/2 - m.airgap, below the stator's innermost node: held
    // before the build (the bore is the stator's, the air gap the rotor's to change).
    {kAirgap, R::above,
     [](const TplCall& c) {
       const double edge = tpl_stator_edge(c);
       return std::isnan(edge) ? none() : std::fabs(c.p(1)) / 2.0 - edge;
     },
     "m.stator_diam/2 less the stator's innermost node", {}, false, true, true},
    kMoreSlots,
    tpl_tried<kSlotB32>("the bar width the pitch holds"),
    tpl_tried<kSlotB42>("the bar width the pitch holds"),
    tpl_tried<kSlotBs2>("the opening the pitch holds"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_asyn, kBounds, {}, kNodeDist};

}  // namespace rotor_asyn

// --- ROTOR_SR: the switched-reluctance rotor ------------------------------------------------

namespace rotor_sr {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotorSr;
constexpr TplField kSlotRadius = tpl_field(kFields, "m.slotradius");
constexpr TplField kRotRadius = tpl_field(kFields, "m.rotradius");
constexpr TplField kRotPolarc = tpl_field(kFields, "m.rotpolarc");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kShaftRad = tpl_field(kFields, "m.shaftrad");
constexpr TplField kLinear = tpl_field(kFields, "m.linear");
constexpr TplField kRotPolta = tpl_field(kFields, "m.rotpolta");
constexpr std::string_view kRadiiText = " Radii not defined: RA > 0, Rsh >= 0, RA <> Rsh ";

// A rotor from its shaft to its radius; a linear mover (a pole distance given) lies round no
// circle.
TplPartReach reach(const TplCall& c) {
  if (c.value(kLinear) > 0.0) return {tpl_no_bound(), tpl_no_bound()};
  return {};
}
using Clear = TplClearOfModel<kRotRadius, kShaftRad, nullptr, 1, TplPartSide::rotor, reach>;

constexpr TplBound kBounds[] = {
    {kTotal, R::at_least, [](const TplCall& c) { return c.p(11) > 0.0 ? none() : 3.0; }, "",
     " Number of poles < 3 "},
    kOneGenerated,
    tpl_own_check(kShaftRad, R::at_least, tpl_constant<0>, "", kRadiiText),
    // Its radius under a micrometre is none.
    tpl_own_check(kRotRadius, R::at_least, [](const TplCall&) { return 0.001; }, "", kRadiiText),
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    {kRotRadius, R::below, tpl_stator_edge, "the stator's innermost node", {}, true, true},
    kMoreSlots,
    tpl_tried<kRotPolarc>("the pole arc the pitch holds"),
    tpl_tried<kSlotRadius>("the slot bottom the rotor holds"),
    tpl_own_check(kRotPolta, R::at_most, tpl_constant<45>, "", " PR .GT. 45."),
};

constexpr TemplateBounds kRecord{nodechain_rsr, kBounds, kFullCircle, kNodeDist};

}  // namespace rotor_sr

// --- ROTOR_SR_ASYN: the induction-machine rotor slot ------------------------------------------

namespace rotor_sr_asyn {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotorSrAsyn;
constexpr TplField kOutsideDiam = tpl_field(kFields, "m.outside_diam");
constexpr TplField kInsideDiam = tpl_field(kFields, "m.inside_diam");
constexpr TplField kSlotBns = tpl_field(kFields, "m.slot_bns");
constexpr TplField kSlotHcuo = tpl_field(kFields, "m.slot_hcuo");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
using Clear = TplClearOfModel<kOutsideDiam, kInsideDiam, nullptr, 2>;

constexpr TplBound kBounds[] = {
    {kTotal, R::above, tpl_constant<0>, "slots on the circle"},
    kOneGenerated,
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside,
    kMoreSlots,
    tpl_tried<kSlotBns>("the slot width the pitch holds"),
    tpl_tried<kSlotHcuo>("the slot height the rotor holds"),
};

constexpr TemplateBounds kRecord{nodechain_rotor_sr_asyn, kBounds, kFullCircle,
                                 kNodeDist};

}  // namespace rotor_sr_asyn

// --- JOCH_WELLE: the yoke with cooling channels and the star shaft ---------------------------

namespace joch_welle {

constexpr std::span<const TemplateField> kFields = rotor_fields::kJochWelle;
constexpr TplField kType = tpl_field(kFields, "m.JW_typeV2");
constexpr TplField kPitches = tpl_field(kFields, "m.JW_tnSlotsJW2");
constexpr TplField kPitchesGenerated = tpl_field(kFields, "m.JW_nSlotsgJW2");
constexpr TplField kZeroAngle = tpl_field(kFields, "m.JW_zeroAngleJW2");
constexpr TplField kNodeDist = tpl_field(kFields, "m.JW_nodedistJW2");

// The routine's argument checks, in its order: channels asked for want pitches to lay them in,
// the reference angle goes round once at most, the pitch count is not 0 (either sign) and the
// node distance by magnitude lies in (0, 10].
constexpr TplBound kBounds[] = {
    tpl_own_check(kPitchesGenerated, R::at_least,
                  [](const TplCall& c) {
                    return c.value(kType) > 0.0 && c.value(kPitchesGenerated) == 0.0 ? 1.0
                                                                                     : none();
                  },
                  "1 (channels asked for, m.JW_typeV2 > 0)", kJwNoChannelPitches),
    tpl_own_check(kZeroAngle, R::at_most, tpl_constant<360>, "", kJwAngleAbove360),
    tpl_own_check(kPitches, R::at_least,
                  [](const TplCall& c) { return c.value(kPitches) == 0.0 ? 1.0 : none(); },
                  "1 (not 0)", kJwNoPitchCount),
    tpl_own_check(kNodeDist, R::above,
                  [](const TplCall& c) { return c.value(kNodeDist) == 0.0 ? 0.0 : none(); }, "0",
                  kJwNodeDist),
    tpl_own_check(kNodeDist, R::at_most,
                  [](const TplCall& c) { return c.value(kNodeDist) > 0.0 ? 10.0 : none(); },
                  "", kJwNodeDist),
    tpl_own_check(kNodeDist, R::at_least,
                  [](const TplCall& c) { return c.value(kNodeDist) < 0.0 ? -10.0 : none(); },
                  "-10 (by magnitude at most 10)", kJwNodeDist),
};

constexpr TemplateBounds kRecord{nodechain_joch_welle, kBounds, {}, kNodeDist};

}  // namespace joch_welle

// --- ROTOR_KL_ASYN: the cage rotor of an induction machine ------------------------------------

namespace rotor_kl_asyn {

constexpr std::span<const TemplateField> kFields = rotor_fields::kRotorKlAsyn;
constexpr TplField kZeroAngle = tpl_field(kFields, "m.zeroangl");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

// The routine's argument checks: slots on the circle (either sign), the reference angle once
// round at most and a node distance.
constexpr TplBound kBounds[] = {
    tpl_own_check(kTotal, R::at_least,
                  [](const TplCall& c) { return c.value(kTotal) == 0.0 ? 1.0 : none(); },
                  "1 (not 0)", kKlNoTeeth),
    tpl_own_check(kZeroAngle, R::at_most, tpl_constant<360>, "", kKlAngleAbove360),
    tpl_own_check(kNodeDist, R::above,
                  [](const TplCall& c) { return c.value(kNodeDist) == 0.0 ? 0.0 : none(); }, "0",
                  kKlNodeDistZero),
};

constexpr TemplateBounds kRecord{nodechain_rotor_kl_asyn, kBounds, {}, kNodeDist};

}  // namespace rotor_kl_asyn

// --- Rotor_FC, Rotor_FC2: pole pieces with magnets between the poles -------------------------

namespace rotor_fc {

// The rotor radius the frame fits to the registered bore.
double fitted(const TplCall& c) { return tpl_bore_fit(c, c.p(3), c.p(1)); }

// The pole-surface radius RAI is refused below a share of the rotor radius: the template looks
// at it before the frame fits the rotor to the bore, at the radius given.
template <int Share>
double least_pole_arc(const TplCall& c) {
  return std::fabs(c.p(3)) / Share;
}
constexpr std::string_view kPoleArcRule = "a share of m.rotor_rad as given";
constexpr std::string_view kPoleArcText = " Radius R_RAI too small ";

// Rotor_FC2's radius chain from the centre: the yoke radius RI, the ring HJ, the magnet HM and
// the opening H1 below the end of the pole surface (about the rotor radius), laid at the radius
// the frame fits the rotor to. The layout of a call that refuses by it (in metres); nothing
// else refused.
struct Fc2Chain {
  bool refused = false;
  double top = 0.0;  // the opening's foot below the pole surface's end: y2 - H1
  double hj = 0.0, hm = 0.0, r1 = 0.0;
  // The least radius of the magnet's foot at which the magnet's width stays within the pitch.
  double least_foot = 0.0;
};
constexpr std::string_view kFc2RingText = " Magnet reaches below the ring RI + HJ ";

Fc2Chain fc2_chain(const TplCall& c) {
  Fc2Chain chain;
  const double poles = c.ipar.at(0);
  if (!(poles > 0.0) || !(c.p(8) != 0.0) || !(c.p(7) != 0.0)) return chain;
  const double fit = fitted(c);
  TplFrameContext ctx;
  ctx.yoke_radius = c.p(1) * 0.001;
  ctx.airgap_radius = (std::isnan(fit) ? c.p(3) : fit) * 0.001;
  ctx.airgap = std::fabs(c.p(15)) * 0.001;
  if (ctx.airgap < 1e-7) ctx.airgap = 0.001;
  ctx.total = static_cast<int>(poles);
  ctx.pitch = 2.0 * std::numbers::pi / ctx.total;
  ctx.half_pitch = ctx.pitch / 2.0;
  const double q = std::max(0.5, c.p(14));
  const double step = rotor_fc2_airgap_step(ctx.airgap, q, ctx.airgap_radius, ctx.total,
                                            ndchn_state().tpl.tpl_counts[0], c.model.airgap_step);
  const RotorFc2Layout L = rotor_fc2_layout(c.par, ctx, step);
  // A yoke radius given outside the rotor's is no chain from the centre (the part's side is
  // told by the bounds against the model's part).
  if (L.ok || L.refusal != kFc2RingText || !(L.r1 > 0.0) || !(c.p(1) < c.p(3))) return chain;
  chain.refused = true;
  chain.top = L.y2 - L.h1;
  chain.hj = L.hj;
  chain.hm = L.hm;
  chain.r1 = L.r1;
  chain.least_foot = L.bm / 2.0 / std::tan(L.hp);
  return chain;
}

// A length of the chain in mm, a nanometre short of the edge (the magnet's foot
// lies strictly above the ring); NaN where no positive length of it fits.
double chain_room(double metres) {
  const double mm = metres * 1000.0 - 1e-6;
  return mm > 0.0 ? mm : tpl_no_bound();
}

// The magnet height the chain leaves above the ring as given; NaN where the ring alone reaches
// the opening (the yoke radius is the one told).
double fc2_magnet_room(const TplCall& c) {
  const Fc2Chain k = fc2_chain(c);
  if (!k.refused) return tpl_no_bound();
  return chain_room(k.top - k.r1 - k.hj);
}

// The yoke radius the chain leaves below the ring and the magnet as given; where the magnet
// leaves none, the radius that puts the ring below the magnet's foot at its least, where the
// magnet's width still lies within the pitch (the magnet height is told with it), else below
// half the room.
double fc2_yoke_room(const TplCall& c) {
  const Fc2Chain k = fc2_chain(c);
  if (!k.refused) return tpl_no_bound();
  const double below_magnet = k.top - k.hm - k.hj;
  if (below_magnet * 1000.0 > 1e-6) return chain_room(below_magnet);
  if (k.least_foot < k.top && k.least_foot > k.hj) return chain_room(k.least_foot - k.hj);
  return chain_room((k.top - k.hj) / 2.0);
}

template <const auto& Fields>
struct Record {
  static constexpr TplField kPoles = tpl_field(Fields, "m.num_poles");
  static constexpr TplField kPolesGenerated = tpl_field(Fields, "m.npols_gen");
  static constexpr TplField kRotorRad = tpl_field(Fields, "m.rotor_rad");
  static constexpr TplField kMagnWidth = tpl_field(Fields, "m.magn_width");
  static constexpr TplField kMagnHeight = tpl_field(Fields, "m.magn_height");
  static constexpr TplField kIronB = tpl_field(Fields, "m.iron_b");
  static constexpr TplField kIronShape = tpl_field(Fields, "m.iron_shape");
  static constexpr TplField kNodeDist = tpl_field(Fields, "m.nodedist");
  static constexpr TplField kYokeRad = tpl_field(Fields, "m.yoke_rad");
  using Clear = TplClearOfModel<kRotorRad, kYokeRad, fitted>;
  static constexpr TplBound kShared[] = {
      {kPoles, R::above, tpl_constant<0>, "", " Number of poles not defined "},
      {kPolesGenerated, R::at_least, tpl_constant<1>, "one pole"},
      Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
  };
  static constexpr TplBound kFailed[] = {
      Clear::kBandInside,
      kMorePoles,
      tpl_tried<kMagnWidth>("the magnet width the pitch holds"),
      tpl_tried<kIronB>("the pole piece the pitch holds"),
      tpl_tried<kMagnHeight>("the magnet height the rotor holds"),
  };
  static constexpr TplCorrection kCorrections[] = {
      kAllPoles[0], {kRotorRad, fitted, "fitted to the bore, 1.5 air gaps off"}};
};

using Fc = Record<rotor_fields::kRotorFc>;
using Fc2 = Record<rotor_fields::kRotorFc2>;

// Rotor_FC's own check: the pole-surface radius at least a twentieth of the rotor radius.
constexpr TplBound kFcOwn[] = {
    tpl_own_check(Fc::kIronShape, R::at_least, least_pole_arc<20>, kPoleArcRule, kPoleArcText),
};
// Rotor_FC2's: the pole-surface radius at least a fortieth of the rotor radius, a magnet of
// some width and height, and the radius chain within the rotor fitted to the bore (the magnet
// height told first, the yoke radius where no magnet height fits above the ring).
constexpr std::string_view kMagnetZeroText = " Magnet width or height is 0 ";
constexpr TplBound kFc2Own[] = {
    tpl_own_check(Fc2::kIronShape, R::at_least, least_pole_arc<40>, kPoleArcRule, kPoleArcText),
    tpl_own_check(Fc2::kMagnWidth, R::above, tpl_constant<0>, "", kMagnetZeroText),
    tpl_own_check(Fc2::kMagnHeight, R::above, tpl_constant<0>, "", kMagnetZeroText),
    tpl_own_check(Fc2::kMagnHeight, R::at_most, fc2_magnet_room,
                  "the fitted rotor radius less m.iron_h1, m.yoke_height and m.yoke_rad",
                  kFc2RingText),
    tpl_own_check(Fc2::kYokeRad, R::at_most, fc2_yoke_room,
                  "the fitted rotor radius less m.iron_h1, m.yoke_height and m.magn_height",
                  kFc2RingText),
};

constexpr auto kFcBounds = tpl_joined_bounds(Fc::kShared, kFcOwn, Fc::kFailed);
constexpr auto kFc2Bounds = tpl_joined_bounds(Fc2::kShared, kFc2Own, Fc2::kFailed);

constexpr TemplateBounds kFc{nodechain_rotor_fc, kFcBounds, Fc::kCorrections, Fc::kNodeDist};
constexpr TemplateBounds kFc2{nodechain_rotor_fc2, kFc2Bounds, Fc2::kCorrections,
                              Fc2::kNodeDist};

}  // namespace rotor_fc

constexpr const TemplateBounds* kRecords[] = {
    &rotor_1::kRecord,    &rotor_2::kRecord,  &rotor_3::kRecord,        &rotor_4::kRecord,
    &rotor_5::kRecord,    &rotor_8::kRecord,  &rotor_ks::kKs2,          &rotor_ks::kKs3,
    &rot_hsm::kRecord,    &rotor_asyn::kRecord, &rotor_sr::kRecord,     &rotor_sr_asyn::kRecord,
    &rotor_fc::kFc,       &rotor_fc::kFc2,   &joch_welle::kRecord,     &rotor_kl_asyn::kRecord,
};

}  // namespace
}  // namespace rotor_bounds

std::span<const TemplateBounds* const> rotor_template_bounds() { return rotor_bounds::kRecords; }

}  // namespace quelm::model
