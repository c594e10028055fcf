// The bounds of the magnet templates, one record per template in a namespace of its own (see
// template_bounds_stators.cpp).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "model/chains/ndchn_state.h"
#include "model/templates/magnets/m_sector_lin_template.h"
#include "model/templates/magnets/magnet_bg_layout.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "model/templates/magnets/magnet_in_iron_template.h"
#include "model/templates/magnets/magnet_iron2_template.h"
#include "model/templates/magnets/magnet_iron3_template.h"
#include "model/templates/magnets/magnet_iron4_template.h"
#include "model/templates/magnets/magnet_iron5_layout.h"
#include "model/templates/magnets/magnet_iron5_template.h"
#include "model/templates/magnets/magnet_iron_v_template.h"
#include "model/templates/magnets/magnet_n_layout.h"
#include "model/templates/magnets/magnet_n_template.h"
#include "model/templates/magnets/magnet_reluct_layout.h"
#include "model/templates/magnets/magnet_reluct_template.h"
#include "model/templates/magnets/magnet_sector_template.h"
#include "model/templates/magnets/magnet_shell_layout.h"
#include "model/templates/magnets/magnet_shell_template.h"
#include "model/templates/magnets/magnet_vac_template.h"
#include "model/templates/magnets/magnets_emb_template.h"
#include "model/templates/magnets/surface_magnet_layout.h"
#include "model/templates/magnets/surface_magnet_template.h"
#include "model/templates/nearest_passing_value.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_bounds_records.h"
#include "model/templates/template_fields_magnets.h"
#include "model/templates/template_fields_rotors.h"

namespace quelm::model {

namespace magnet_bounds {
namespace {

using R = TplRelation;

// The pole bounds on the pole counts of a template's fields: one pole built at least, the poles
// the geometry holds, and a generated count above the total taken as the full circle.
template <const auto& Fields>
struct Poles {
  static constexpr TplField kPoles = tpl_field(Fields, "m.num_poles");
  static constexpr TplField kGenerated = tpl_field(Fields, "m.npols_gen");
  static constexpr TplBound kOnePole{kGenerated, R::at_least, tpl_constant<1>, "one pole"};
  static constexpr TplBound kMorePoles =
      tpl_tried<kPoles, R::at_least>("the poles the geometry holds");
  static constexpr TplCorrection kAllPoles[] = {
      {kGenerated, tpl_full_circle<kPoles, kGenerated>, "the full circle"}};
};

// A field the template takes by its size whatever its sign (a negative width is one in
// millimetres): 0 refused, as "above 0" (NaN for any other value).
template <const TplField& F>
double not_zero(const TplCall& c) {
  return c.value(F) == 0.0 ? 0.0 : tpl_no_bound();
}
// A height the template takes by its size: under a micrometre it is none.
template <const TplField& F>
double least_size(const TplCall& c) {
  return std::fabs(c.value(F)) < 0.001 ? 0.001 : tpl_no_bound();
}
constexpr std::string_view kNotZeroRule = "0, its size of either sign";
constexpr std::string_view kLeastSizeRule = "0.001 mm, its size of either sign";

// --- The embedded magnets: Magnet in Iron, Magnet Iron 2, 3, 4, 5, V and Magnet+Reluct ----------
// The air-gap radius first, the yoke radius second (an air-gap radius below the yoke's builds
// the part outside the air gap, where the template can).

// The fields the bounds look at besides the poles, height and node distance, by name: the
// air-gap radius, the yoke radius and the magnet's width.
struct EmbeddedNames {
  std::string_view gap, yoke, width;
};

// The air-gap radius the frame fits to the registered bore (NaN: as given), for a template whose
// frame fits it.
template <const TplField& Gap, const TplField& Yoke>
double fitted_gap(const TplCall& c) {
  return tpl_bore_fit(c, c.value(Gap), c.value(Yoke));
}

// No checks of a template's own beside the shared ones.
constexpr TplBound kNoOwnChecks[1] = {};

// `Own` (a template's own checks, in the order it makes them; `OwnCount` of them) go after the
// poles and the air-gap radius.
template <const auto& Fields, const EmbeddedNames& Names, int LeastPoles, bool Fits = false,
          const auto& Own = kNoOwnChecks, std::size_t OwnCount = 0>
struct Embedded {
  using Pole = Poles<Fields>;
  static constexpr TplField kGap = tpl_field(Fields, Names.gap);
  static constexpr TplField kYoke = tpl_field(Fields, Names.yoke);
  // A rotor or, with its air gap inside, a stator: against the part the model holds.
  using Clear = TplClearOfModel<kGap, kYoke, Fits ? fitted_gap<kGap, kYoke> : nullptr, 1,
                                TplPartSide::either>;
  static constexpr TplField kHeight = tpl_field(Fields, "m.magn_height");
  static constexpr TplField kWidth = tpl_field(Fields, Names.width);
  static constexpr TplField kNodeDist = tpl_field(Fields, "m.nodedist");
  static constexpr TplBound kShared[] = {
      {Pole::kPoles, R::at_least, tpl_constant<LeastPoles>, "",
       LeastPoles == 3 ? " Number of poles < 3 " : " Number of poles < 2 "},
      Pole::kOnePole,
      {kGap, R::above, tpl_constant<0>, "the air-gap radius"},
      Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
      Clear::kBandInside, Clear::kBandOutside,
      Pole::kMorePoles,
      tpl_tried<kHeight>("the magnet height the pole holds"),
      tpl_tried<kWidth>("the magnet width the pole holds"),
  };
  static constexpr std::size_t kSharedFirst = 3;  // the poles and the air-gap radius
  static constexpr auto kAll = [] {
    std::array<TplBound, std::size(kShared) + OwnCount> all{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < kSharedFirst; ++i) all[k++] = kShared[i];
    for (std::size_t i = 0; i < OwnCount; ++i) all[k++] = Own[i];
    for (std::size_t i = kSharedFirst; i < std::size(kShared); ++i) all[k++] = kShared[i];
    return all;
  }();
  static constexpr std::span<const TplBound> kBounds{kAll};
  static constexpr TemplateBounds record(TemplateRoutine routine) {
    return {routine, kBounds, Pole::kAllPoles, kNodeDist};
  }
};

constexpr EmbeddedNames kMagnetRadius{"m.magn_rad", "m.yoke_rad", "m.magn_width"};
constexpr EmbeddedNames kIronBottom{"m.magn_rad", "m.yoke_rad", "m.iron_bfe"};
constexpr EmbeddedNames kRotorRadius{"m.rotor_rad", "m.yoke_rad", "m.magn_width"};
constexpr EmbeddedNames kInsideRadius{"m.rotor_rad", "m.inside_rad", "m.magn_width"};

// The templates' own checks of their radii and magnet, by the fields of their lists.
template <const auto& Fields, const EmbeddedNames& Names>
struct OwnFields {
  static constexpr TplField kGap = tpl_field(Fields, Names.gap);
  static constexpr TplField kYoke = tpl_field(Fields, Names.yoke);
  static constexpr TplField kHeight = tpl_field(Fields, "m.magn_height");
  static constexpr TplField kWidth = tpl_field(Fields, Names.width);
  // The frame's yoke radius "too small" below a micrometre.
  static double least_yoke(const TplCall&) { return 0.001; }
  static constexpr TplBound kYokeGiven =
      tpl_own_check(kYoke, R::at_least, least_yoke, "", " Radius RI too small ");
};

using InIronOwn = OwnFields<magnet_fields::kMagnetInIron, kMagnetRadius>;
constexpr TplBound kInIronOwn[] = {InIronOwn::kYokeGiven};
using Iron2Own = OwnFields<magnet_fields::kMagnetIron2, kMagnetRadius>;
constexpr TplBound kIron2Own[] = {
    Iron2Own::kYokeGiven,
    tpl_own_check(Iron2Own::kYoke, R::below, tpl_value_of<Iron2Own::kGap>, "m.magn_rad",
                  " Radius RI not below RA: Magnet Iron 2 builds a rotor "),
    tpl_own_check(Iron2Own::kHeight, R::above, tpl_constant<0>, "", " Magnet height HM <= 0 "),
    tpl_own_check(Iron2Own::kWidth, R::above, tpl_constant<0>, "", " Magnet width BM <= 0 "),
};
using Iron3Own = OwnFields<magnet_fields::kMagnetIron3, kIronBottom>;
constexpr TplBound kIron3Own[] = {
    tpl_own_check(Iron3Own::kYoke, R::at_most, tpl_value_of<Iron3Own::kGap>, "m.magn_rad",
                  " Radius RI > RA "),
    tpl_own_check(Iron3Own::kHeight, R::above, tpl_constant<0>, "", " Magnet height HM <= 0 "),
};
// The reader's refusal of a magnet of no width (its words, the field after them).
using Iron4Own = OwnFields<magnet_fields::kMagnetIron4, kMagnetRadius>;
constexpr TplBound kIron4Own[] = {
    {Iron4Own::kWidth, R::above, tpl_constant<0>, "", " Magnet width  = 0 "},
};
// A template's own refusal of the part its dimensions lay ("" where it lays it), as the pure
// layout of the template makes it: a refusal in its words is told by the field whose nearest
// value lays the part (NaN where the call's refusal is another one, or no value of the field
// lays it).
using OwnLayoutFn = std::string (*)(const TplCall& call);
// The search asks the layout alone (not the other bounds, some of which search in turn), as
// `tpl_nearest_passing` steps: upwards up to four times the value (of 1 below 1) further on,
// downwards to 0.
double nearest_laid(const TplCall& c, const TplField& f, R relation, OwnLayoutFn layout) {
  const double given = c.value(f);
  const bool up = relation == R::at_least || relation == R::above;
  const double limit =
      up ? given + 4.0 * std::max(std::fabs(given), 1.0) : given - std::fabs(given);
  return tpl_nearest_field_value(c, f, relation, limit,
                                 [&](const TplCall& trial) { return layout(trial).empty(); });
}
template <OwnLayoutFn Layout, const auto& Text, const TplField& F, R Relation>
double layout_bound(const TplCall& c) {
  if (Layout(c) != std::string_view(Text)) return tpl_no_bound();
  return nearest_laid(c, F, Relation, Layout);
}

using Iron5Own = OwnFields<magnet_fields::kMagnetIron5, kMagnetRadius>;
constexpr TplField kIron5Distance = tpl_field(magnet_fields::kMagnetIron5, "m.magn_di_ra");
constexpr TplField kIron5Pocket = tpl_field(magnet_fields::kMagnetIron5, "m.air_space_h");
constexpr TplField kIron5PocketWidth = tpl_field(magnet_fields::kMagnetIron5, "m.air_space_b");
constexpr TplField kIron5Rib = tpl_field(magnet_fields::kMagnetIron5, "m.iron_bfe");
// The layout Magnet Iron 5 makes of the call once its frame has passed the poles and radii.
std::string iron5_layout(const TplCall& c) {
  MagnetIron5Input in;
  in.par = c.par;
  in.poles = c.ipar.at(0);
  // (The frame's refusals before the layout, told by the bounds above.)
  if (in.poles < 2) return " Number of poles < 2 ";
  if (c.p(2) < 0.001) return " Radius RI too small ";
  if (c.p(1) <= c.p(2)) return " Radius RI >= RA ";
  if (in.par[5] < 0.01f) in.par[5] = 0.0f;
  in.airgap_step = c.model.airgap_step > 0.0 ? c.model.airgap_step : 0.01;
  in.nodes = false;
  return magnet_iron5_layout(in).refusal;
}
template <const TplField& F, R Relation>
constexpr TplBound iron5_fit(std::string_view rule) {
  return tpl_own_check(F, Relation, layout_bound<iron5_layout, kMi5PoleFit, F, Relation>, rule,
                       kMi5PoleFit);
}
constexpr TplBound kIron5Own[] = {
    Iron5Own::kYokeGiven,
    tpl_own_check(Iron5Own::kYoke, R::below, tpl_value_of<Iron5Own::kGap>, "m.magn_rad",
                  " Radius RI >= RA "),
    // The magnet and its pockets as the layout lays them: the magnet's distance from RA, its
    // height, the pockets' height, its width (narrowed to the chord its pockets and ribs leave
    // it at mid-depth), then the pole that holds them.
    tpl_own_check(kIron5Distance, R::above, tpl_constant<0>, "", kMi5NoDistance),
    tpl_own_check(Iron5Own::kHeight, R::above, tpl_constant<0>, "", kMi5NoHeight),
    tpl_own_check(kIron5Pocket, R::above, not_zero<kIron5Pocket>, kNotZeroRule, kMi5NoPocket),
    tpl_own_check(Iron5Own::kWidth, R::above, tpl_constant<0>, "", kMi5NoWidth),
    tpl_own_check(kIron5Distance, R::at_most,
                  layout_bound<iron5_layout, kMi5NoWidth, kIron5Distance, R::at_most>,
                  "the depth whose chord holds the pockets and ribs", kMi5NoWidth),
    // Where no depth leaves the magnet a width, the pockets or the ribs that take the chord.
    tpl_own_check(kIron5PocketWidth, R::at_most,
                  layout_bound<iron5_layout, kMi5NoWidth, kIron5PocketWidth, R::at_most>,
                  "the pocket width the chord holds beside the magnet", kMi5NoWidth),
    tpl_own_check(kIron5Rib, R::at_most,
                  layout_bound<iron5_layout, kMi5NoWidth, kIron5Rib, R::at_most>,
                  "the rib width the chord holds beside the magnet", kMi5NoWidth),
    iron5_fit<Iron5Own::kHeight, R::at_most>("the magnet height the pole holds"),
    iron5_fit<kIron5Pocket, R::at_most>("the pocket height the pole holds"),
    iron5_fit<kIron5Distance, R::at_most>("the magnet depth the pole holds"),
};
using IronVOwn = OwnFields<magnet_fields::kMagnetIronV, kRotorRadius>;
constexpr TplBound kIronVOwn[] = {
    IronVOwn::kYokeGiven,
    tpl_own_check(IronVOwn::kHeight, R::above, tpl_constant<0>, "",
                  " Magnet height HM too small "),
    tpl_own_check(IronVOwn::kWidth, R::above, tpl_constant<0>, "", " Magnet width BM too small "),
};

// Magnet+Reluct's: its frame's radii and magnet, then the stack of layers its layout lays from
// RI out to the rotor radius the frame fits to the bore.
using ReluctOwn = OwnFields<magnet_fields::kMagnetReluct, kInsideRadius>;
constexpr TplField kReluctCircle = tpl_field(magnet_fields::kMagnetReluct, "m.corner_rad");
constexpr TplField kReluctDistance = tpl_field(magnet_fields::kMagnetReluct, "m.magn_dm");
// The rotor radius the frame lays (mm): fitted to the bore, else as given.
double reluct_radius(const TplCall& c) {
  const double fit = fitted_gap<ReluctOwn::kGap, ReluctOwn::kYoke>(c);
  return std::isnan(fit) ? c.p(1) : fit;
}
constexpr std::string_view kReluctMagnetText =
    " Magnet height HM and circle radius R1 must be positive ";
std::string reluct_layout(const TplCall& c) {
  MagnetReluctInput in;
  in.par = c.par;
  in.ra = 0.001 * reluct_radius(c);
  in.poles = c.ipar.at(0);
  // (The frame's refusals before the layout, told by the bounds above.)
  if (in.ra < 0.001 * std::fabs(c.p(2))) return " Radius RI larger than RA ";
  if (in.poles < 2) return " Number of poles < 2 ";
  if (c.p(3) <= 0.0 || c.p(9) == 0.0) return std::string(kReluctMagnetText);
  if (in.par[6] < 0.01f) in.par[6] = 0.0f;
  in.poles_stored = std::max(4, in.poles);
  in.airgap_step = c.model.airgap_step > 0.0 ? c.model.airgap_step : 0.01;
  in.band = false;
  in.nodes = false;
  switch (magnet_reluct_layout(in).stop) {
    case MrStop::no_room: return kMrNoRoom;
    case MrStop::ri_too_large: return kMrRiTooLarge;
    case MrStop::leg_too_short: return kMrLegTooShort;
    default: return {};
  }
}
template <const auto& Text, const TplField& F>
constexpr TplBound reluct_stack(std::string_view rule) {
  return tpl_own_check(F, R::at_most, layout_bound<reluct_layout, Text, F, R::at_most>, rule,
                       Text);
}
constexpr TplBound kReluctOwn[] = {
    tpl_own_check(ReluctOwn::kYoke, R::at_most, reluct_radius, "m.rotor_rad, fitted to the bore",
                  " Radius RI larger than RA "),
    tpl_own_check(ReluctOwn::kHeight, R::above, tpl_constant<0>, "", kReluctMagnetText),
    tpl_own_check(kReluctCircle, R::above, not_zero<kReluctCircle>, kNotZeroRule,
                  kReluctMagnetText),
    reluct_stack<kMrNoRoom, ReluctOwn::kYoke>("the inner radius one layer fits above"),
    reluct_stack<kMrNoRoom, ReluctOwn::kHeight>("the magnet height one layer fits with"),
    reluct_stack<kMrNoRoom, kReluctDistance>("the magnet distance one layer fits with"),
    reluct_stack<kMrRiTooLarge, ReluctOwn::kYoke>("the inner radius the layers' legs clear"),
    reluct_stack<kMrLegTooShort, kReluctCircle>("the end circle the first leg clears"),
    reluct_stack<kMrLegTooShort, kReluctDistance>("the leg distance its circle leaves"),
};

using InIron = Embedded<magnet_fields::kMagnetInIron, kMagnetRadius, 2, false, kInIronOwn,
                        std::size(kInIronOwn)>;
using Iron2 =
    Embedded<magnet_fields::kMagnetIron2, kMagnetRadius, 3, false, kIron2Own, std::size(kIron2Own)>;
using Iron3 =
    Embedded<magnet_fields::kMagnetIron3, kIronBottom, 2, false, kIron3Own, std::size(kIron3Own)>;
using Iron4 =
    Embedded<magnet_fields::kMagnetIron4, kMagnetRadius, 2, false, kIron4Own, std::size(kIron4Own)>;
using Iron5 =
    Embedded<magnet_fields::kMagnetIron5, kMagnetRadius, 2, false, kIron5Own, std::size(kIron5Own)>;
using IronV =
    Embedded<magnet_fields::kMagnetIronV, kRotorRadius, 2, false, kIronVOwn, std::size(kIronVOwn)>;
using Reluct = Embedded<magnet_fields::kMagnetReluct, kInsideRadius, 2, true, kReluctOwn,
                        std::size(kReluctOwn)>;

constexpr TemplateBounds kInIron = InIron::record(nodechain_magnet_eb1);
constexpr TemplateBounds kIron2 = Iron2::record(nodechain_magnet_eb11);
constexpr TemplateBounds kIron3 = Iron3::record(nodechain_magnet_eb13);
constexpr TemplateBounds kIron4 = Iron4::record(nodechain_magnet_eb14);
constexpr TemplateBounds kIron5 = Iron5::record(nodechain_magnet_eb16);
// (Magnet Iron V says itself what its outline cuts: the magnet to its pocket, the yoke radius
// below the V, the V angle.)
constexpr TemplateBounds kIronV = IronV::record(nodechain_magnet_v);
constexpr TemplateBounds kReluct = Reluct::record(nodechain_magnet_eb15);

// --- Magnet-Sector: surface magnets as ring sectors ---------------------------------------------

namespace sector {

constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnetSector;
using Pole = Poles<magnet_fields::kMagnetSector>;
constexpr TplField kMagnRad = tpl_field(kFields, "m.magn_rad");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
constexpr TplField kMagnWidth = tpl_field(kFields, "m.magn_width");
constexpr TplField kMagnHeight = tpl_field(kFields, "m.magn_height");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");
constexpr TplField kAirgap = tpl_field(kFields, "m.airgap");

// The template fits its magnet radius (given an air gap) into the bore of the part the model
// holds, 1.5 of the model's air gaps off: a rotor inside a stator's bore inwards, a stator round
// a rotor outwards.
double fitted(const TplCall& c) {
  const TplModelSides& m = c.model;
  if (c.value(kAirgap) == 0.0 || m.elements <= 2 || m.bore_diameter <= 0.0)
    return tpl_no_bound();
  const double ra = c.value(kMagnRad), ri = c.value(kYokeRad), g = 1.5 * m.airgap;
  double fit = ra;
  if (ra < ri && m.rotor) fit = std::max(ra, m.bore_diameter / 2.0 + g);
  if (ra > ri && m.stator) fit = std::min(ra, m.bore_diameter / 2.0 - g);
  return std::fabs(fit - ra) > 1e-3 ? fit : tpl_no_bound();
}
// By its radii a rotor (its magnets outside its yoke radius), held against the stator the model
// holds, or a stator, held against its rotor; laid on a part of its own side it is not held here.
TplPartReach own_side(const TplCall& c) {
  const bool rotor = c.value(kMagnRad) > c.value(kYokeRad);
  if (rotor ? c.model.rotor && !c.model.stator : c.model.stator && !c.model.rotor)
    return {tpl_no_bound(), tpl_no_bound()};
  return {};
}
using Clear = TplClearOfModel<kMagnRad, kYokeRad, fitted, 1, TplPartSide::either, own_side>;

constexpr TplBound kBounds[] = {
    {Pole::kPoles, R::above, tpl_constant<0>, "", " Number of poles  = 0 "},
    Pole::kOnePole,
    {kMagnRad, R::above, tpl_constant<0>, "", " Magnet Radius magn_rad = 0 "},
    {kMagnHeight, R::above, tpl_constant<0>, "", " Magnet height  = 0 "},
    {kMagnWidth, R::above, not_zero<kMagnWidth>, kNotZeroRule, " Magnet width  = 0 "},
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    Clear::kBandInside, Clear::kBandOutside,
    Pole::kMorePoles,
    tpl_tried<kMagnHeight>("the magnet height the part holds"),
};

constexpr TemplateBounds kRecord{nodechain_magnet_sector, kBounds, Pole::kAllPoles, kNodeDist};

}  // namespace sector

// --- MAGNET, MAGNET_N: the magnet rows of stator and rotor -----------------------------------

namespace surface {

// The bounds of both, on the fields of each.
template <const auto& Fields>
struct Rows {
  using Pole = Poles<Fields>;
  static constexpr TplField kRoMaHeight = tpl_field(Fields, "m.ro_ma_height");
  static constexpr TplField kRoMaWidth = tpl_field(Fields, "m.ro_ma_width");
  static constexpr TplField kRoDrr = tpl_field(Fields, "m.ro_drr");
  static constexpr TplField kNodeDist = tpl_field(Fields, "m.nodedist");
  static constexpr TplBound kPolesOnCircle{Pole::kPoles, R::above, tpl_constant<0>,
                                           "poles on the circle"};
  static constexpr TplBound kBand{
      kRoDrr, R::below, tpl_stator_edge_diam, kStatorBandRule, {}, true, true};
  static constexpr TplBound kWidth = tpl_tried<kRoMaWidth>("the magnet width the pole holds");
  static constexpr TplBound kHeight = tpl_tried<kRoMaHeight>("the magnet height the rotor holds");
  static constexpr TplBound kBounds[] = {
      kPolesOnCircle, Pole::kOnePole, kBand, Pole::kMorePoles, kWidth, kHeight,
  };
  static constexpr TemplateBounds record(TemplateRoutine routine) {
    return {routine, kBounds, Pole::kAllPoles, kNodeDist};
  }
};

// MAGNET lays the rotor's magnets (from m.ro_dir to m.ro_drr) and the stator's (from m.st_drs
// to m.st_diam) in one call: the side the model holds no part of joins the part it holds, and
// is held clear of it. A side without magnets is not laid.
namespace ma {

using Ma = Rows<magnet_fields::kMagnet>;
constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnet;
constexpr TplField kRoDir = tpl_field(kFields, "m.ro_dir");
constexpr TplField kRoIron = tpl_field(kFields, "m.ro_bmr");
constexpr TplField kRoMagnets = tpl_field(kFields, "m.ro_ma_num");
constexpr TplField kStDiam = tpl_field(kFields, "m.st_diam");
constexpr TplField kStDrs = tpl_field(kFields, "m.st_drs");
constexpr TplField kStMagnets = tpl_field(kFields, "m.st_ma_num");

// The rotor side as the template lays it (radii, mm): with magnets on it, down to its inner
// diameter, or where that is 0, to a tenth of its iron radius (itself a tenth of the air-gap
// radius where its diameter is 0).
TplPartReach rotor_reach(const TplCall& c) {
  const double drr = c.value(Ma::kRoDrr) / 2.0, dir = c.value(kRoDir) / 2.0;
  const double iron = c.value(kRoIron) > 0.0 ? c.value(kRoIron) / 2.0 : drr / 10.0;
  const double inner = dir > 0.0 ? dir : iron / 10.0;
  if (static_cast<int>(c.value(kRoMagnets)) <= 0 || drr <= 0.0 || inner <= 0.0)
    return {tpl_no_bound(), tpl_no_bound()};
  return {0.0, inner - std::fabs(dir)};
}
// The stator side: with magnets on it, from its inner to its outer diameter.
TplPartReach stator_reach(const TplCall& c) {
  if (static_cast<int>(c.value(kStMagnets)) <= 0 || c.value(kStDiam) <= 0.0 || c.value(kStDrs) <= 0.0)
    return {tpl_no_bound(), tpl_no_bound()};
  return {};
}
using RotorSide =
    TplClearOfModel<Ma::kRoDrr, kRoDir, nullptr, 2, TplPartSide::rotor, rotor_reach>;
using StatorSide =
    TplClearOfModel<kStDrs, kStDiam, nullptr, 2, TplPartSide::stator, stator_reach>;

// A stator pole of one magnet lays no chains of the stator (only the air-gap layers, from its
// bore): a call without rotor magnets lays nothing beside a part that laid those layers, and in
// a new model the two layers alone, open-ended chains no region closes. The stator magnets a
// pole needs to lay its chains, where the call's plan lays no rotor side either.
double stator_magnets(const TplCall& c) {
  const double ns = c.value(kStMagnets);
  if (!(ns >= 1.0 && ns < 2.0)) return tpl_no_bound();
  const bool fresh = c.model.elements <= 2;  // the template starts the model afresh
  const SmModelWords words{!fresh && c.model.layers_laid,
                           fresh ? 0.0f : static_cast<float>(c.model.airgap_step)};
  const SmPlan plan = sm_plan(c.par, c.gpar, c.ipar, words);
  return plan.refusal.empty() && !plan.rotor_side ? 2.0 : tpl_no_bound();
}

constexpr TplBound kBounds[] = {
    Ma::kPolesOnCircle,
    Ma::Pole::kOnePole,
    RotorSide::kGapOutside, RotorSide::kGapInside, RotorSide::kYokeInside,
    StatorSide::kGapOutside, StatorSide::kGapInside, StatorSide::kYokeInside,
    {kStMagnets, R::at_least, stator_magnets, "the two magnets a stator pole lays chains with",
     {}, false, false, true},
    Ma::kBand,
    Ma::Pole::kMorePoles,
    Ma::kWidth,
    Ma::kHeight,
};

constexpr TemplateBounds kRecord{nodechain_ma, kBounds, Ma::Pole::kAllPoles, Ma::kNodeDist};

}  // namespace ma

// MAGNET_N lays the rotor's magnets (from m.ro_dir, or a shaft inside it, to m.ro_drr) and the
// stator's (from m.st_dss to m.st_diam); held as MAGNET is, by the side that joins the part the
// model holds.
namespace ma_n {

using MaN = Rows<magnet_fields::kMagnetN>;
constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnetN;
constexpr TplField kRoDir = tpl_field(kFields, "m.ro_dir");
constexpr TplField kShaft = tpl_field(kFields, "m.shaft_diam");
constexpr TplField kRoMagnets = tpl_field(kFields, "m.ro_ma_num");
constexpr TplField kStDiam = tpl_field(kFields, "m.st_diam");
constexpr TplField kStDss = tpl_field(kFields, "m.st_dss");
constexpr TplField kStMagnets = tpl_field(kFields, "m.st_ma_num");

// The rotor side with magnets on it, down to its inner diameter or the shaft inside it.
TplPartReach rotor_reach(const TplCall& c) {
  if (static_cast<int>(c.value(kRoMagnets)) <= 0 || c.value(MaN::kRoDrr) <= 0.0)
    return {tpl_no_bound(), tpl_no_bound()};
  const double dir = std::fabs(c.value(kRoDir)), shaft = std::fabs(c.value(kShaft));
  return {0.0, shaft > 0.0 && shaft < dir ? (shaft - dir) / 2.0 : 0.0};
}
// The stator side: with magnets on it, from its air-gap to its outer diameter.
TplPartReach stator_reach(const TplCall& c) {
  if (static_cast<int>(c.value(kStMagnets)) <= 0 || c.value(kStDiam) <= 0.0 ||
      c.value(kStDss) <= 0.0)
    return {tpl_no_bound(), tpl_no_bound()};
  return {};
}
using RotorSide =
    TplClearOfModel<MaN::kRoDrr, kRoDir, nullptr, 2, TplPartSide::rotor, rotor_reach>;
using StatorSide =
    TplClearOfModel<kStDss, kStDiam, nullptr, 2, TplPartSide::stator, stator_reach>;

// The template's own checks, in its order: a diameter and a count of magnets on either side,
// the stator's outer diameter against its magnets' row, each side's magnets, and, once the
// widths are fitted to the pitch, the rotor's magnets clear of its inner diameter and the
// stator's of its outer one (lengths in mm, as given).
constexpr TplField kStHeight = tpl_field(kFields, "m.st_ma_height");
constexpr TplField kStWidth = tpl_field(kFields, "m.st_ma_width");
MaNDims dims(const TplCall& c) {
  return magnet_n_dims(c.par, c.ipar.at(0), c.ipar.at(1), c.gpar.at(2));
}
double no_diameter(const TplCall& c) {
  const MaNDims d = dims(c);
  return d.rr <= 0.0 && d.rs <= 0.0 ? 0.0 : tpl_no_bound();
}
double no_magnets(const TplCall& c) {
  const MaNDims d = dims(c);
  return d.ns <= 0 && d.nr <= 0 ? 1.0 : tpl_no_bound();
}
double row_inside_das(const TplCall& c) {
  const MaNDims d = dims(c);
  return d.ns > 0 ? 2000.0 * 1.3 * (d.rs + d.hms) : tpl_no_bound();
}
// A length above the template's zero length (mm; `Scale` 2 for a diameter) on the side that
// lays magnets.
template <bool Rotor, int Scale = 1>
double magnet_length(const TplCall& c) {
  const MaNDims d = dims(c);
  return (Rotor ? d.nr : d.ns) > 0 ? 1000.0 * Scale * d.tol : tpl_no_bound();
}
// The fitted rows: the rotor's magnet bases above its inner radius, the stator's outer corners
// inside its outer radius.
MaNDims fitted(const TplCall& c) {
  MaNDims d = dims(c);
  if (!magnet_n_refusal(d).empty()) d.nr = d.ns = 0;
  magnet_n_fit(d);
  return d;
}
double dir_below_bases(const TplCall& c) {
  const MaNDims d = fitted(c);
  return d.nr > 0 ? 2000.0 * (d.ib - d.tol) : tpl_no_bound();
}
double das_above_corners(const TplCall& c) {
  const MaNDims d = fitted(c);
  if (d.ns <= 0) return tpl_no_bound();
  return 2000.0 * (std::hypot(d.rs + d.hms, d.bms / 2.0) + d.tol);
}
constexpr TplBound kOwn[] = {
    tpl_own_check(MaN::kRoDrr, R::above, no_diameter, "0, with m.st_dss not above 0",
                  kMaNNoDiameter),
    tpl_own_check(kRoMagnets, R::at_least, no_magnets, "1, with m.st_ma_num under 1",
                  kMaNNoMagnets),
    tpl_own_check(kStDiam, R::at_least, row_inside_das, "1.3 (m.st_dss + 2 m.st_ma_height)",
                  kMaNDasTooSmall),
    tpl_own_check(MaN::kRoDrr, R::above, magnet_length<true, 2>, "the template's zero length",
                  kMaNRotorMagnets),
    tpl_own_check(MaN::kRoMaHeight, R::above, magnet_length<true>, "the template's zero length",
                  kMaNRotorMagnets),
    tpl_own_check(MaN::kRoMaWidth, R::above, magnet_length<true>, "the template's zero length",
                  kMaNRotorMagnets),
    tpl_own_check(kStDss, R::above, magnet_length<false, 2>, "the template's zero length",
                  kMaNStatorMagnets),
    tpl_own_check(kStHeight, R::above, magnet_length<false>, "the template's zero length",
                  kMaNStatorMagnets),
    tpl_own_check(kStWidth, R::above, magnet_length<false>, "the template's zero length",
                  kMaNStatorMagnets),
    tpl_own_check(kRoDir, R::below, dir_below_bases, "twice the radius of the magnets' bases",
                  kMaNDirTooLarge),
    tpl_own_check(kStDiam, R::above, das_above_corners,
                  "twice the radius of the magnets' outer corners", kMaNDasMagnets),
};

constexpr TplBound kPoles[] = {MaN::kPolesOnCircle, MaN::Pole::kOnePole};
constexpr TplBound kModel[] = {
    RotorSide::kGapOutside, RotorSide::kGapInside, RotorSide::kYokeInside,
    StatorSide::kGapOutside, StatorSide::kGapInside, StatorSide::kYokeInside,
    MaN::kBand,
    MaN::Pole::kMorePoles,
    MaN::kWidth,
    MaN::kHeight,
};
constexpr auto kBounds = tpl_joined_bounds(kPoles, kOwn, kModel);

constexpr TemplateBounds kRecord{nodechain_ma_n, kBounds, MaN::Pole::kAllPoles, MaN::kNodeDist};

}  // namespace ma_n

}  // namespace surface

// --- MAGNET_SHELL: magnet shells of a stator --------------------------------------------------

namespace shell {

constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnetShell;
using Pole = Poles<magnet_fields::kMagnetShell>;
constexpr TplField kMagnR1 = tpl_field(kFields, "m.magn_r1");
constexpr TplField kMagnB1 = tpl_field(kFields, "m.magn_b1");
constexpr TplField kMagnH1 = tpl_field(kFields, "m.magn_h1");

constexpr TplField kMagnR2 = tpl_field(kFields, "m.magn_r2");
constexpr TplField kMagnR4 = tpl_field(kFields, "m.magn_r4");
constexpr TplField kMagnH2 = tpl_field(kFields, "m.magn_h2");
constexpr TplField kMagnRp = tpl_field(kFields, "m.magn_rp");
constexpr TplField kMagnA4 = tpl_field(kFields, "m.magn_a4");
constexpr TplField kHousing = tpl_field(kFields, "m.yoke_height");

// The template's own checks, in its order: the housing radius, the magnet's inner radius and
// width, the housing's height, then the shell its dimensions and the pitch lay (lengths in mm).
std::string layout(const TplCall& c) {
  const ShellDimsResult d = shell_dims(c.par);
  if (!d.refusal.empty()) return std::string(d.refusal);
  if (c.ipar.at(0) <= 0) return " Number of poles not defined ";
  return std::string(shell_points(d.dims, 2.0 * std::numbers::pi / c.ipar.at(0)).refusal);
}
template <const auto& Text, const TplField& F, R Relation>
constexpr TplBound shell(std::string_view rule) {
  return tpl_own_check(F, Relation, layout_bound<layout, Text, F, Relation>, rule, Text);
}
// The housing at most 1.5 times its radius high.
double housing_height(const TplCall& c) { return 1.5 * c.p(10); }
// The outer height H2 of a shell whose outer arc meets the housing at the angle A4.
double outer_height(const TplCall& c) { return c.p(11) != 0.0 ? 0.0 : tpl_no_bound(); }
constexpr TplBound kOwn[] = {
    tpl_own_check(kMagnRp, R::above, tpl_constant<0>, "", kShellNoHousing),
    tpl_own_check(kMagnR1, R::above, tpl_constant<0>, "", kShellNoMagnet),
    tpl_own_check(kMagnB1, R::above, not_zero<kMagnB1>, kNotZeroRule, kShellNoMagnet),
    tpl_own_check(kHousing, R::above, tpl_constant<0>, "", kShellNoYoke),
    tpl_own_check(kHousing, R::below, housing_height, "1.5 m.magn_rp", kShellNoYoke),
    shell<kShellTooWide, kMagnB1, R::at_most>("the width the pole pitch holds"),
    tpl_own_check(kMagnH2, R::above, outer_height, "0, with m.magn_a4 given", kShellNoHeight),
    shell<kShellNoArc, kMagnR2, R::at_least>("the outer radius that meets the housing"),
    shell<kShellNoArc, kMagnR2, R::at_most>("the outer radius that meets the housing"),
    shell<kShellNoArc, kMagnH2, R::at_least>("the outer height that meets the housing"),
    shell<kShellNoArc, kMagnA4, R::at_most>("the angle the outer arc meets the housing at"),
    shell<kShellChordHigh, kMagnH1, R::at_least>("m.magn_rp less m.magn_r1"),
    shell<kShellNoBack, kMagnR4, R::at_least>("the back radius the side meets"),
    shell<kShellNoBack, kMagnR4, R::at_most>("the back radius the side meets"),
};

constexpr TplBound kPoles[] = {
    {Pole::kPoles, R::above, tpl_constant<0>, "poles on the circle"},
    Pole::kOnePole,
};
constexpr TplBound kShared[] = {
    {kMagnR1, R::above, tpl_rotor_edge, "the rotor's outermost node", {}, true, true},
    tpl_tried<kMagnB1>("the magnet width the pole pitch holds"),
    tpl_tried<Pole::kPoles, R::at_most>("the poles whose pitch holds the magnet"),
    tpl_tried<kMagnH1>("the magnet height the part holds"),
};
constexpr auto kBounds = tpl_joined_bounds(kPoles, kOwn, kShared);

constexpr TemplateBounds kRecord{nodechain_magnet_shell, kBounds, Pole::kAllPoles,
                                 {}};

}  // namespace shell

// --- Magnets_EMB: the outline of a rotor with embedded magnets (node chains) ------------------

namespace emb {

constexpr std::span<const TemplateField> kFields = rotor_fields::kMagnetsEmb;
using Pole = Poles<rotor_fields::kMagnetsEmb>;
constexpr TplField kRotorRadEmb = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kYokeRadEmb = tpl_field(kFields, "m.yoke_rad");
using Clear = TplClearOfModel<kRotorRadEmb, kYokeRadEmb>;
constexpr TplField kMagnWidthEmb = tpl_field(kFields, "m.magn_width");
constexpr TplField kMagnHeightEmb = tpl_field(kFields, "m.magn_height");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {Pole::kPoles, R::above, tpl_constant<0>, "poles on the circle", " TOT_TOOTH = 0 "},
    Pole::kOnePole,
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    {kRotorRadEmb, R::below, tpl_stator_edge, kStatorBandRule, {}, true, true},
    Pole::kMorePoles,
    tpl_tried<kMagnHeightEmb>("the magnet height the rotor holds"),
    tpl_tried<kMagnWidthEmb>("the magnet width the pole holds"),
};

constexpr TemplateBounds kRecord{nodechain_magnets_emb, kBounds, Pole::kAllPoles, kNodeDist};

}  // namespace emb

// --- Magnet-VAC -------------------------------------------------------------------------------

namespace vac {

constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnetVac;
using Pole = Poles<magnet_fields::kMagnetVac>;
constexpr TplField kRotorRad = tpl_field(kFields, "m.rotor_rad");
constexpr TplField kYokeRad = tpl_field(kFields, "m.yoke_rad");
using Clear = TplClearOfModel<kRotorRad, kYokeRad>;
constexpr TplField kVacWidth = tpl_field(kFields, "m.magn_width");
constexpr TplField kVacHeight = tpl_field(kFields, "m.magn_height");
constexpr TplField kVacHm5 = tpl_field(kFields, "m.magn_hm5");
constexpr TplField kVacLength = tpl_field(kFields, "m.magn_len");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {Pole::kPoles, R::at_least, tpl_constant<4>, "", " Number of poles should be 4 or more "},
    Pole::kOnePole,
    // The magnet's relative length (%), the radii (not both under a micrometre), the magnet's
    // heights and width, in the order the template checks them.
    tpl_own_check(kVacLength, R::at_most, tpl_constant<115>, "",
                  " Length of Magnet too large "),
    tpl_own_check(kRotorRad, R::at_least,
                  [](const TplCall& c) {
                    return c.p(1) < 0.001 && c.p(2) < 0.001 ? 0.001 : tpl_no_bound();
                  },
                  "0.001 mm, with m.yoke_rad under it too", " Radius not defined "),
    // The magnet's heights and width, in the order the template checks them.
    tpl_own_check(kVacHm5, R::at_least, least_size<kVacHm5>, kLeastSizeRule,
                  " Magnet height HM5 not defined "),
    tpl_own_check(kVacHeight, R::at_least, least_size<kVacHeight>, kLeastSizeRule,
                  " Magnet height HM not defined "),
    tpl_own_check(kVacWidth, R::above, not_zero<kVacWidth>, kNotZeroRule,
                  " Magnet width is zero "),
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    {kRotorRad, R::below, tpl_stator_edge, kStatorBandRule, {}, true, true},
    Pole::kMorePoles,
    tpl_tried<kVacHeight>("the magnet height the pole holds"),
    tpl_tried<kVacWidth>("the magnet width the pole holds"),
};

constexpr TemplateBounds kRecord{nodechain_magnet_vac, kBounds, Pole::kAllPoles,
                                 kNodeDist};

}  // namespace vac

// --- M-Sector-Lin: the magnets of a linear mover ------------------------------------------------

namespace lin {

constexpr std::span<const TemplateField> kFields = magnet_fields::kMSectorLin;
using Pole = Poles<magnet_fields::kMSectorLin>;
constexpr TplField kMagnHeight = tpl_field(kFields, "m.magn_height");
constexpr TplField kPoleWidth = tpl_field(kFields, "m.pole_width");
constexpr TplField kNodeDist = tpl_field(kFields, "m.nodedist");

constexpr TplBound kBounds[] = {
    {Pole::kPoles, R::above, tpl_constant<0>, "poles on the strip"},
    Pole::kOnePole,
    tpl_tried<kMagnHeight>("the magnet height the mover holds"),
    tpl_tried<kPoleWidth, R::at_least>("the pole width the magnets need"),
};

constexpr TemplateBounds kRecord{nodechain_m_sect_linear, kBounds, Pole::kAllPoles,
                                 kNodeDist};

}  // namespace lin

// --- Magnet_BG: V magnets with holes ------------------------------------------------------------

namespace bg {

constexpr std::span<const TemplateField> kFields = magnet_fields::kMagnetBg;
using Pole = Poles<magnet_fields::kMagnetBg>;
constexpr TplField kIronDa = tpl_field(kFields, "m.iron_da");
constexpr TplField kMaAngle = tpl_field(kFields, "m.iron_ma_angle");
constexpr TplField kBgHeight = tpl_field(kFields, "m.magn_height");
constexpr TplField kBgWidth = tpl_field(kFields, "m.magn_width");
constexpr TplField kIronDi = tpl_field(kFields, "m.iron_di");
using Clear = TplClearOfModel<kIronDa, kIronDi, nullptr, 2>;

constexpr TplField kIronDb = tpl_field(kFields, "m.iron_db");
constexpr TplField kHoleDiam = tpl_field(kFields, "m.hole_diam");
constexpr TplField kHoleCircle = tpl_field(kFields, "m.hole_circle");
constexpr TplField kMagnRad = tpl_field(kFields, "m.magn_rad");
constexpr TplField kMagnDispl = tpl_field(kFields, "m.magn_displ");
constexpr TplField kMagnDbm = tpl_field(kFields, "m.magn_dbm");
constexpr TplField kCornerRad = tpl_field(kFields, "m.magn_rmc");

// The template's own checks are those of the call that starts the machine: the calls after it
// build its further poles with the V that call laid.
bool starts_machine(const TplCall& c) {
  return c.gpar.at(2) < 1e-6 || magnet_bg_progress().counter == 0;
}
// Both diameters under the template's zero length (a micrometre of radius).
double no_diameters(const TplCall& c) {
  const bool none = std::fabs(c.p(1)) < 0.002 && std::fabs(c.p(2)) < 0.002;
  return none && starts_machine(c) ? 0.002 : tpl_no_bound();
}
// The V of the first pole and the pole it lays, at the model's air-gap step (else the one the
// template takes for the radius and the pitch).
std::string layout(const TplCall& c) {
  const int poles = c.ipar.at(0);
  if (!starts_machine(c)) return {};
  if (poles <= 0 || c.ipar.at(1) <= 0) return kMbgCounts;
  const MagnetBgMachine m = magnet_bg_machine_of(c.par, poles);
  if (m.ra < 1e-6 && m.ri < 1e-6) return kMbgRadius;
  const MagnetBgMagnet g = magnet_bg_magnet_of(c.par);
  std::string refusal;
  const MagnetBgRays rays = magnet_bg_rays(m, g, refusal);
  if (!refusal.empty()) return refusal;
  auto step = static_cast<float>(c.model.airgap_step);
  if (step == 0.0f) {
    float width = ndchn_state().tpl.airgap_mesh_width;
    calc_airgap_mesh_step(width, static_cast<float>(m.ra), step);
    const double pitch = 2.0 * std::numbers::pi / poles;
    const long n = std::lround(pitch / step);
    if (c.model.elements <= 2 && n > 0) step = static_cast<float>(pitch / static_cast<double>(n));
  }
  return magnet_bg_pole(m, g, step, rays).refusal;
}
template <const auto& Text, const TplField& F, R Relation>
constexpr TplBound own(std::string_view rule) {
  return tpl_own_check(F, Relation, layout_bound<layout, Text, F, Relation>, rule, Text);
}
// The diameters in their order: DI below DB, DB below DA (as the template takes them, by size).
double di_below(const TplCall& c) {
  if (layout(c) != kMbgRadii || !(std::fabs(c.p(2)) >= std::fabs(c.p(3)))) return tpl_no_bound();
  return std::fabs(c.p(3));
}
double db_below(const TplCall& c) {
  if (layout(c) != kMbgRadii || !(std::fabs(c.p(2)) < std::fabs(c.p(3)))) return tpl_no_bound();
  return std::fabs(c.p(1));
}
// The V angle (deg) between the pole pitch and a straight angle, a micro-radian inside each.
constexpr double kTinyAngleDeg = 2e-6 * 180.0 / std::numbers::pi;
double angle_above(const TplCall& c) {
  if (layout(c) != kMbgAngle || c.ipar.at(0) <= 0) return tpl_no_bound();
  return 360.0 / c.ipar.at(0) + kTinyAngleDeg;
}
double angle_below(const TplCall& c) {
  if (layout(c) != kMbgAngle || !(std::fabs(c.p(4)) > 90.0)) return tpl_no_bound();
  return 180.0 - kTinyAngleDeg;
}
// Each half of the magnet, BM/2 + DBM and BM/2 - DBM, wider than a micrometre.
double width_above(const TplCall& c) {
  if (layout(c) != kMbgWidth) return tpl_no_bound();
  return 2.0 * std::fabs(c.p(10)) + 0.002;
}
constexpr TplBound kOwn[] = {
    tpl_own_check(kIronDa, R::at_least, no_diameters, "0.002 mm, with m.iron_di under it too",
                  kMbgRadius),
    tpl_own_check(kIronDi, R::below, di_below, "m.iron_db", kMbgRadii),
    tpl_own_check(kIronDb, R::below, db_below, "m.iron_da", kMbgRadii),
    tpl_own_check(kMaAngle, R::above, angle_above, "the pole pitch", kMbgAngle),
    tpl_own_check(kMaAngle, R::below, angle_below, "180 degr", kMbgAngle),
    own<kMbgFaceInside, kMaAngle, R::at_most>("the V angle whose faces reach m.iron_da"),
    own<kMbgFaceInside, kIronDb, R::at_most>("the diameter whose V faces reach m.iron_da"),
    tpl_own_check(kBgHeight, R::above, least_size<kBgHeight>, kLeastSizeRule, kMbgHeight),
    own<kMbgHeight, kBgHeight, R::at_least>("the height that reaches beyond the horns"),
    tpl_own_check(kBgWidth, R::above, width_above, "twice m.magn_dbm, by size", kMbgWidth),
    own<kMbgWidth, kMagnDbm, R::at_most>("the offset the magnet's halves hold"),
    own<kMbgTop, kMagnRad, R::at_least>("the top radius that closes the magnet"),
    own<kMbgTop, kMagnDispl, R::at_most>("the top's offset that closes the magnet"),
    own<kMbgHole, kHoleDiam, R::at_most>("the hole the yoke holds"),
    own<kMbgHole, kHoleCircle, R::at_most>("the hole circle the yoke holds"),
    own<kMbgHole, kHoleCircle, R::at_least>("the hole circle the yoke holds"),
    own<kMbgRounding, kCornerRad, R::at_most>("the corner radius the magnet holds"),
};

constexpr TplBound kPoles[] = {
    {Pole::kPoles, R::above, tpl_constant<0>, "poles on the circle"},
    Pole::kOnePole,
};
constexpr TplBound kShared[] = {
    Clear::kGapOutside, Clear::kGapInside, Clear::kYokeInside,
    {kIronDa, R::below, tpl_stator_edge_diam, kStatorBandRule, {}, true, true},
    Pole::kMorePoles,
    tpl_tried<kBgWidth>("the magnet width the pole holds"),
    tpl_tried<kBgHeight, R::at_least>("the magnet height the V needs"),
    tpl_tried<kMaAngle, R::at_least>("the V angle the pitch needs"),
};
constexpr auto kBounds = tpl_joined_bounds(kPoles, kOwn, kShared);

constexpr TemplateBounds kRecord{nodechain_magnet_bg, kBounds, Pole::kAllPoles, {}};

}  // namespace bg

constexpr const TemplateBounds* kRecords[] = {
    &kInIron,        &kIron2,         &kIron3,          &kIron4,        &kIron5,
    &kIronV,         &kReluct,        &sector::kRecord, &surface::ma::kRecord,
    &surface::ma_n::kRecord,  &shell::kRecord, &emb::kRecord,    &vac::kRecord,  &lin::kRecord,
    &bg::kRecord,
};

}  // namespace
}  // namespace magnet_bounds

std::span<const TemplateBounds* const> magnet_template_bounds() { return magnet_bounds::kRecords; }

}  // namespace quelm::model
