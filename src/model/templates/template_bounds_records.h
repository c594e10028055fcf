// What the records of the template bounds share: the records of the stator, rotor and magnet
// templates, the bounds that the model a part joins sets, and the search of a bound that only
// the template's outline knows.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "model/templates/nearest_passing_value.h"
#include "model/templates/template_bounds.h"

namespace quelm::model {

std::span<const TemplateBounds* const> stator_template_bounds();
std::span<const TemplateBounds* const> rotor_template_bounds();
std::span<const TemplateBounds* const> magnet_template_bounds();

// No bound (the rule passes).
double tpl_no_bound();

// The radius (mm) below which the air-gap surface of a part inside the model's stator has to
// stay: the innermost node of a model that holds a stator and no rotor (its air-gap band, or
// its bore where another part lays the band); NaN otherwise.
double tpl_stator_edge(const TplCall& call);
// That edge in the words of a refusal (short enough to follow the bound on the message line).
inline constexpr std::string_view kStatorBandRule = "the stator's air-gap band";
// The radius (mm) above which the air-gap side of a part round the model's rotor has to stay:
// the outermost node of a model that holds a rotor and no stator; NaN otherwise.
double tpl_rotor_edge(const TplCall& call);

// The side a part joins the model on: a rotor joins the model's stator, a stator its rotor; a
// part of either side (the embedded magnets: by their radii a rotor or a stator) joins the one
// part the model holds.
enum class TplPartSide { rotor, stator, either };

// The radii of a part as the frame lays it (in its fields' unit, mm or a diameter's mm): its
// air-gap side, fitted to the registered bore where the template fits it, and its yoke side;
// `inner`: its air-gap side as given lies outside its yoke side (a rotor inside a stator).
struct TplPartRadii {
  double gap = 0.0, yoke = 0.0;
  bool inner = true;
  TplPartSide side = TplPartSide::rotor;
  // Whether a surface of the part laid on the other part's edge meets it (the part takes the
  // nodes the model has there); else it is to leave air between it and that edge.
  bool meets_edge = true;
};

// How a part's surface on the edge of the part the model holds fares: it joins the nodes the
// model has there (the parts the template frame lays, on the model's air-gap step), or it lays
// its nodes on a step of its own (the slot generators), which cannot lie on the other part's
// nodes: the copies of its pitch fail where they meet them, and its mesh where it lies within a
// few micrometres of them.
enum class TplEdgeContact { joins, apart };

// The bound one radius of a part (its air-gap side with `on_gap`, else its yoke side) breaks where
// the part would lie across the part of the other side that the model holds (a model of that part
// alone; radii in mm). A part clear of it lies wholly inside its innermost node or wholly outside
// its outermost (a surface on the edge meets it where the part `meets_edge`; else the part leaves a
// hundredth of a millimetre of air inside the innermost node). A part with its air gap outside is
// to lie inside the other part, its air-gap side at most the other's inner edge (the stator's
// air-gap band), or where the frame drew that side into the bore, its yoke side; a part with its
// air gap inside is to lie round it, its air-gap side at least the other's outer edge (an outer
// rotor round the stator). NaN when the radius and relation are not the ones the call breaks, when
// the part lies clear, or when the model holds no part of the other side alone.
double tpl_clear_of_model_bound(const TplCall& call, const TplPartRadii& part, bool on_gap,
                                TplRelation relation);
inline constexpr std::string_view kStatorOuterEdgeRule = "the stator's outer edge";
inline constexpr std::string_view kRotorOuterEdgeRule = "the rotor's outer edge";
inline constexpr std::string_view kRotorInnerEdgeRule = "the rotor's inner edge";
inline constexpr std::string_view kModelOuterEdgeRule = "the outer edge of the model's part";
inline constexpr std::string_view kModelInnerEdgeRule = "the inner edge of the model's part";
inline constexpr std::string_view kRotorOutermostRule = "the rotor's outermost node";

// How far the shape of a part reaches beyond the radii its two fields give (mm, added to the
// radius of each side): where a side is no field's value alone (ROT_HSM's pole surface lies an
// air gap inside its bore), or where the template lays it from other fields when the field is 0.
// NaN: the call lays no part of that side (MAGNET without magnets on the rotor).
struct TplPartReach {
  double gap = 0.0, yoke = 0.0;
};
using TplReachFn = TplPartReach (*)(const TplCall& call);

// The bounds of a part with an air-gap side `Gap` and a yoke side `Yoke` against the part of the
// other side the model holds (`Side`: the part's side), checked before the build and named by
// the template: `Fit` the air-gap side the frame fits to the bore (in the fields' unit; NaN: as
// given), `Scale` 2 for fields that are diameters, `Reach` where the part's shape reaches beyond
// its fields' radii, `Contact` whether its surface may lie on the other part's edge. A record
// lists the three (the air-gap side at least the outer edge, each side at most the inner edge,
// a hundredth of a millimetre inside it for a part `apart`); a call breaks one at most. The
// bound is told as a value of the field named: the edge less the reach of that side (a fitted
// air-gap side by the value given).
template <const TplField& Gap, const TplField& Yoke, TplTakenFn Fit = nullptr, int Scale = 1,
          TplPartSide Side = TplPartSide::rotor, TplReachFn Reach = nullptr,
          TplEdgeContact Contact = TplEdgeContact::joins>
struct TplClearOfModel {
  static TplPartReach reach(const TplCall& c) {
    if constexpr (Reach != nullptr) return Reach(c);
    return {};
  }
  static bool fitted(const TplCall& c) {
    if constexpr (Fit != nullptr) return !std::isnan(Fit(c));
    return false;
  }
  static TplPartRadii radii(const TplCall& c) {
    const TplPartReach by = reach(c);
    const double gap = std::fabs(c.value(Gap)) / Scale + by.gap;
    const double yoke = std::fabs(c.value(Yoke)) / Scale + by.yoke;
    TplPartRadii r{gap, yoke, gap > yoke, Side, Contact == TplEdgeContact::joins};
    if constexpr (Fit != nullptr) {
      const double fit = Fit(c);
      if (!std::isnan(fit)) r.gap = std::fabs(fit) / Scale;
    }
    return r;
  }
  template <bool OnGap, TplRelation R>
  static double bound(const TplCall& c) {
    const TplPartRadii r = radii(c);
    if (std::isnan(r.gap) || std::isnan(r.yoke)) return tpl_no_bound();
    const TplPartReach by = reach(c);
    const double beyond = !OnGap ? by.yoke : fitted(c) ? 0.0 : by.gap;
    return Scale * (tpl_clear_of_model_bound(c, r, OnGap, R) - beyond);
  }
  static constexpr std::string_view outer_rule() {
    return Side == TplPartSide::rotor    ? kStatorOuterEdgeRule
           : Side == TplPartSide::stator ? kRotorOuterEdgeRule
                                         : kModelOuterEdgeRule;
  }
  static constexpr std::string_view inner_rule() {
    return Side == TplPartSide::rotor    ? kStatorBandRule
           : Side == TplPartSide::stator ? kRotorInnerEdgeRule
                                         : kModelInnerEdgeRule;
  }
  template <bool OnGap, TplRelation R>
  static constexpr TplBound rule() {
    return TplBound{OnGap ? Gap : Yoke,
                    R,
                    bound<OnGap, R>,
                    R == TplRelation::at_least ? outer_rule() : inner_rule(),
                    {},
                    false,
                    true,
                    true};
  }
  static constexpr TplBound kGapOutside = rule<true, TplRelation::at_least>();
  static constexpr TplBound kGapInside = rule<true, TplRelation::at_most>();
  static constexpr TplBound kYokeInside = rule<false, TplRelation::at_most>();
  // The band of the part the model holds, looked at after a failed build: the air-gap side as
  // given of a part inside below the stator's innermost node, of a part outside above the
  // rotor's outermost one. Not where the frame fits that side to the bore: the value given is
  // not the one laid, and no value of it is.
  static double band_inside(const TplCall& c) {
    if (fitted(c) || !(std::fabs(c.value(Gap)) > std::fabs(c.value(Yoke)))) return tpl_no_bound();
    return Scale * tpl_stator_edge(c);
  }
  static double band_outside(const TplCall& c) {
    if (fitted(c) || !(std::fabs(c.value(Gap)) < std::fabs(c.value(Yoke)))) return tpl_no_bound();
    return Scale * tpl_rotor_edge(c);
  }
  static constexpr TplBound kBandInside{
      Gap, TplRelation::below, band_inside, kStatorBandRule, {}, true, true};
  static constexpr TplBound kBandOutside{
      Gap, TplRelation::above, band_outside, kRotorOutermostRule, {}, true, true};
};

// Whether the outline of a call is one the template can mesh.
using TplSoundFn = bool (*)(const TplCall& call);
// The bound of a field that the outline gives: the value nearest to the call's own, on the side
// the relation asks for (at most: smaller values), at which `sound` holds; NaN when the call is
// sound as it is or no value of the field makes it so (the field is not the one at fault).
// A lower bound that no value up to 5 times the given one meets is searched further from the
// value given as `tpl_nearest_passing` steps (nearest_passing_value.h), the outline being cheap
// to ask.
// After a failed build (the call carries its routine) the bound is the value as the refusal
// shows it at which the part also builds: the outline's edge rounded inward, else the nearest
// shown value further inward that builds; NaN where none near it does.
double tpl_sound_bound(const TplCall& call, const TplField& field, TplRelation relation,
                       TplSoundFn sound);

// The bound of a field found by building the template again (after a failed build, with the
// model put back after each try, silently): the nearest count on the side of the relation that
// builds, or the dimension between a value that builds and the one given, to a few hundredths,
// as the refusal shows it (rounded inward) and built so; NaN before a failure, or when no value
// tried builds.
double tpl_trial_bound(const TplCall& call, const TplField& field, TplRelation relation);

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

// A check the template makes of its own, declared for `run_template` to make before the build
// (the routine keeps it for the roads that call it directly): refused in the template's words,
// its name before them and the field, its value and the bound after them
// (" Magnet Iron 3: Radius RI > RA: m.yoke_rad = 40 mm, at most 30 mm "), so that a designer
// reads which of the fields typed is meant. `rule` names the bound for the manual.
constexpr TplBound tpl_own_check(const TplField& field, TplRelation relation, TplBoundFn bound,
                                 std::string_view rule, std::string_view own_text) {
  return {field, relation, bound, rule, own_text, false, false, true};
}

// The value of a par field nearest to the one the call gives, on the side of `relation`, no
// farther than `limit`, at which `passes` holds for the call with that value
// (`tpl_nearest_passing`); NaN for a field of another argument list or where none passes.
template <class Passes>
double tpl_nearest_field_value(const TplCall& c, const TplField& f, TplRelation relation,
                               double limit, Passes passes) {
  if (f.arg != TplArg::par) return tpl_no_bound();
  TplPar par = c.par;
  const TplCall trial{par, c.gpar, c.ipar, c.model};
  const auto k = static_cast<std::size_t>(f.index - 1);
  const auto passes_at = [&](double v) {
    par.at(k) = static_cast<float>(v);
    return passes(trial);
  };
  const bool up = relation == TplRelation::at_least || relation == TplRelation::above;
  return tpl_nearest_passing(c.value(f), up, limit, passes_at);
}

// The value of a field, in its unit, as the bound of another (m.inside_diam at most
// m.rotor_diam); `Div` divides it (a diameter's radius).
template <const TplField& F, int Div = 1>
double tpl_value_of(const TplCall& call) {
  return call.value(F) / Div;
}

// Lists of bounds joined in their order (a template's own checks between the bounds a family of
// templates shares).
template <std::size_t... N>
constexpr std::array<TplBound, (N + ... + 0)> tpl_joined_bounds(const TplBound (&... lists)[N]) {
  std::array<TplBound, (N + ... + 0)> all{};
  std::size_t k = 0;
  ((std::copy(std::begin(lists), std::end(lists), all.begin() + static_cast<std::ptrdiff_t>(k)),
    k += N),
   ...);
  return all;
}

// A bound given as a constant.
template <int N>
double tpl_constant(const TplCall&) {
  return N;
}

}  // namespace quelm::model
