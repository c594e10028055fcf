// What the records of the template bounds share: the records of the stator, rotor and magnet
// templates, the bounds that the model a part joins sets, and the search of a bound that only
// the template's outline knows.
#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "model/templates/template_bounds.h"

namespace quelm::model {

std::span<const TemplateBounds* const> stator_template_bounds();
std::span<const TemplateBounds* const> rotor_template_bounds();
std::span<const TemplateBounds* const> magnet_template_bounds();

// The radius (mm) below which the air-gap surface of a part inside the model's stator has to
// stay: the innermost node of a model that holds a stator and no rotor (its air-gap band, or
// its bore where another part lays the band); NaN otherwise.
double tpl_stator_edge(const TplCall& call);
// That edge in the words of a refusal (short enough to follow the bound on the message line).
inline constexpr std::string_view kStatorBandRule = "the stator's air-gap band";
// The radius (mm) above which the air-gap side of a part round the model's rotor has to stay:
// the outermost node of a model that holds a rotor and no stator; NaN otherwise.
double tpl_rotor_edge(const TplCall& call);

// Whether the outline of a call is one the template can mesh.
using TplSoundFn = bool (*)(const TplCall& call);
// The bound of a field that the outline gives: the value nearest to the call's own, on the side
// the relation asks for (at most: smaller values), at which `sound` holds; NaN when the call is
// sound as it is or no value of the field makes it so (the field is not the one at fault).
// A lower bound that no value up to 5 times the given one meets is searched further by
// doubling the value (from 0.001 mm for a field given as 0), the outline being cheap to ask.
double tpl_sound_bound(const TplCall& call, const TplField& field, TplRelation relation,
                       TplSoundFn sound);

// The bound of a field found by building the template again (after a failed build, with the
// model put back after each try, silently): the nearest count on the side of the relation that
// builds, or the dimension between a value that builds and the one given, to a few hundredths;
// NaN before a failure, or when no value tried builds.
double tpl_trial_bound(const TplCall& call, const TplField& field, TplRelation relation);

// No bound (the rule passes).
double tpl_no_bound();

// The same edges as diameters.
double tpl_stator_edge_diam(const TplCall& call);
double tpl_rotor_edge_diam(const TplCall& call);

// The air-gap radius (mm) the template frame fits a part to beside a stator the model holds: a
// part inside 1.5 model air gaps inside the registered bore, a part outside as far outside it;
// NaN when the frame leaves the radius as given.
double tpl_bore_fit(const TplCall& call, double airgap_radius, double yoke_radius);

// The generated count a template takes in place of one above the total: the full circle.
double tpl_full_circle_taken(const TplCall& call, const TplField& total,
                             const TplField& generated);

// A bound found by building the template again after a failure (see tpl_trial_bound).
template <const TplField& F, TplRelation R>
double tpl_trial(const TplCall& call) {
  return tpl_trial_bound(call, F, R);
}
template <const TplField& F, TplRelation R = TplRelation::at_most>
constexpr TplBound tpl_tried(std::string_view rule) {
  return TplBound{F, R, tpl_trial<F, R>, rule, {}, true};
}

// The model's band edge for a part that lies inside (air-gap side `Gap` above its yoke side
// `Yoke`) or outside; `Scale` 2 for fields that are diameters. NaN for the other side.
template <const TplField& Gap, const TplField& Yoke, int Scale = 1>
double tpl_inner_edge(const TplCall& call) {
  if (!(std::fabs(call.value(Gap)) > std::fabs(call.value(Yoke)))) return tpl_no_bound();
  return Scale * tpl_stator_edge(call);
}
template <const TplField& Gap, const TplField& Yoke, int Scale = 1>
double tpl_outer_edge(const TplCall& call) {
  if (!(std::fabs(call.value(Gap)) < std::fabs(call.value(Yoke)))) return tpl_no_bound();
  return Scale * tpl_rotor_edge(call);
}

// The generated count taken as the total (see tpl_full_circle_taken).
template <const TplField& Total, const TplField& Generated>
double tpl_full_circle(const TplCall& call) {
  return tpl_full_circle_taken(call, Total, Generated);
}

// A bound given as a constant.
template <int N>
double tpl_constant(const TplCall&) {
  return N;
}

}  // namespace quelm::model
