// What the records of the template bounds share: the records of the stator, rotor and magnet
// templates, the bounds that the model a part joins sets, and the search of a bound that only
// the template's outline knows.
#pragma once

#include <span>

#include "model/templates/template_bounds.h"

namespace quelm::model {

std::span<const TemplateBounds* const> stator_template_bounds();
std::span<const TemplateBounds* const> rotor_template_bounds();
std::span<const TemplateBounds* const> magnet_template_bounds();

// The radius (mm) below which the air-gap surface of a part inside the model's stator has to
// stay: the innermost node of a model that holds a stator and no rotor (its air-gap band, or
// its bore where another part lays the band); NaN otherwise.
double tpl_stator_edge(const TplCall& call);
// The radius (mm) above which the air-gap side of a part round the model's rotor has to stay:
// the outermost node of a model that holds a rotor and no stator; NaN otherwise.
double tpl_rotor_edge(const TplCall& call);

// Whether the outline of a call is one the template can mesh.
using TplSoundFn = bool (*)(const TplCall& call);
// The bound of a field that the outline gives: the value nearest to the call's own, on the side
// the relation asks for (at most: smaller values), at which `sound` holds; NaN when the call is
// sound as it is or no value of the field makes it so (the field is not the one at fault).
double tpl_sound_bound(const TplCall& call, const TplField& field, TplRelation relation,
                       TplSoundFn sound);

// The bound of a field found by building the template again (after a failed build, with the
// model put back after each try, silently): the nearest count on the side of the relation that
// builds, or the dimension between a value that builds and the one given, to a few hundredths;
// NaN before a failure, or when no value tried builds.
double tpl_trial_bound(const TplCall& call, const TplField& field, TplRelation relation);

// No bound (the rule passes).
double tpl_no_bound();

}  // namespace quelm::model
