// The templates with a default set of their own (tests/fixtures/default_sets) and what a
// designer adds to build each of them: the part it works on, create_mesh for a template that
// lays node chains only, and value zero on the boundary the template leaves to the designer.
// Shared by the tests that build every template from its default set.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_default_cases {

struct Case {
  const char* name;
  const char* before = nullptr;  // a part the template works on, built from its own set first
  bool chains_only = false;      // the template lays node chains: create_mesh meshes them
  // The boundary condition that the template leaves to the designer: value zero on the part's
  // boundary away from the air gap, as zero_arc(radius in mm, from, to in degrees) with the
  // mesh on the left of the way from `from` to `to`. None where the template sets its own.
  const char* zero = nullptr;
  // Values beside the default set: where the template works on the part before, the set as it
  // fits that part.
  const char* changes = nullptr;
};

// The holes of HOLE_TEETH in the teeth of the default STATOR_3 (bore 35 mm, slots 20 mm deep),
// on its twelve slot pitches: the default set's circle of 100 mm lies beyond that stator.
inline constexpr const char* kHolesInTheTeeth =
    "m.hole_circle = 44 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_b1 = 0 m.hole_b2 = 0 "
    "m.hole_r_dist = 4 m.tot_num_sl = 12 m.num_sl_gen = 3";

// The holes of HOLE_GENERAL and HOLE_MULTI in the yoke of that STATOR_3 (r 55 to 65 mm), on the
// 12 slot pitches from the middle of the first: the default sets' circles of 100 and 200 mm lie
// beyond it (refused as holes outside the part).
inline constexpr const char* kHolesInTheYoke =
    "m.hole_circle = 57 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_b1 = 0 m.hole_b2 = 0 "
    "m.hole_r_dist = 4 m.tot_num_holes = 12 m.num_holes_gen = 3 m.zeroangl = 15";

// The templates with a default set of their own, and the two induction-machine parts without
// one.
inline const Case kCases[] = {
    {"STATOR_1"},
    {"STATOR_2"},
    {"STATOR_3"},
    {"STA/ROT_3"},
    {"STATOR_4"},
    {"STATOR_5"},
    {"STATOR_7", nullptr, false, "zero_arc(225, 0, 90)"},
    {"STAT/ROT_7", nullptr, false, "zero_arc(15, 180, 60)"},
    {"STATOR_BG"},
    {"STATOR_KS1"},
    {"STATOR_KS2"},
    {"STATOR_KS3"},
    {"STATOR_KW"},
    {"STATOR_ASYN", nullptr, false, "zero_arc(185, 0, 15)"},
    {"STATOR_flswi", nullptr, false, "zero_arc(130, 0, 30)"},
    {"STATOR3_Linear"},
    {"Stator_OFRUN"},
    {"Stator_S41"},
    {"STATOR_SR", nullptr, true, "zero_arc(12, 0, 60)"},
    {"STATOR_6_MAGN", nullptr, true, "zero_arc(87.5, 0, 180)"},
    {"ROTOR_1", nullptr, true, "zero_arc(5.8, 90, 0)"},
    {"ROTOR_2"},
    {"ROTOR_3"},
    {"ROTOR_4"},
    {"ROTOR_5", nullptr, true, "zero_arc(50, 36, 0)"},
    {"ROTOR_8"},
    {"ROTOR_ASYN"},
    {"ROTOR_KS2"},
    {"ROTOR_KS3"},
    {"ROTOR_SR", nullptr, false, "zero_arc(12, 60, 0)"},
    {"ROTOR_SR_ASYN", nullptr, false, "zero_arc(15, 97.5, 82.5)"},
    {"JOCH_WELLE", nullptr, false, "zero_arc(16, 90, 0)"},
    {"ROT_HSM"},
    {"Rotor_FC"},
    {"Rotor_FC2"},
    {"HOLE_TEETH", "STATOR_3", true, nullptr, kHolesInTheTeeth},
    {"HOLE_GENERAL", "STATOR_3", true, nullptr, kHolesInTheYoke},
    {"HOLE_MULTI", "STATOR_3", true, nullptr, kHolesInTheYoke},
    {"MAGNET", nullptr, false, "zero_arc(76.5, 0, 60) zero_arc(40, 60, 0)"},
    {"MAGNET_N"},
    {"MAGNET_SHELL"},
    {"Magnets_EMB", nullptr, true, "zero_arc(10, 45, 0)"},
    {"Magnet-Sector"},
    {"Magnet-VAC"},
    {"Magnet_BG"},
    {"M-Sector-Lin", "STATOR3_Linear"},
    {"Magnet in Iron", nullptr, false, "zero_arc(5, 90, 0)"},
    {"Magnet Iron 2"},
    {"Magnet Iron 3"},
    {"Magnet Iron 4", nullptr, false, "zero_arc(510, 18, 0)"},
    {"Magnet Iron 5"},
    {"Magnet Iron V", nullptr, false, "zero_arc(10, 90, 0)"},
    {"Magnet+Reluct"},
};

// Value zero on the stretch of the boundary between the points of radius r (mm) at two angles
// (degrees); a whole turn in two halves.
inline constexpr const char* kZeroArc =
    "function zero_arc(r, from, to) "
    "  if math.abs(to - from) > 359 then "
    "    zero_arc(r, from, (from + to) / 2) zero_arc(r, (from + to) / 2, to) return end "
    "  global_unit('mm') "
    "  def_bcond_vpo(r * math.cos(math.rad(from)), r * math.sin(math.rad(from)), "
    "                r * math.cos(math.rad(to)), r * math.sin(math.rad(to))) "
    "end";

// What the readers need beyond the default sets: curve names ("dummy": linear iron), the shaft
// conductivity, the values of the induction-machine readers and the hole counts under the
// names the hole readers read.
inline constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0 "
    "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerCase = 1 m.muerKeil = 1 "
    "m.lfedivliS = 1 m.tot_num_holes = m.tot_num_sl m.num_holes_gen = m.num_sl_gen "
    "m.el_order_ag = m.el_order_ag or 1";

// ROTOR_SR_ASYN and JOCH_WELLE have no default set: a set within their checks.
inline constexpr const char* kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.lfedivliR = 0.95 m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 82.5\n";
inline constexpr const char* kJochWelleSet =
    "m.JW_typeV2 = 1 m.JW_raJ2 = 100 m.JW_riJ2 = 40 m.JW_raVo2 = 85 m.JW_raVu2 = 60 "
    "m.JW_bVo2 = 8 m.JW_bVi2 = 12 m.JW_bVu2 = 6 m.JW_hVo2 = 10 m.JW_hVu2 = 8 m.JW_bSWo2 = 10 "
    "m.JW_bSWu2 = 14 m.JW_hSW2 = 10 m.JW_nodedistJW2 = 1 m.JW_tnSlotsJW2 = 8 "
    "m.JW_nSlotsgJW2 = 2 m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500 "
    "m.lfedivliR = 1\n";

inline std::string variables(const std::string& name) {
  if (name == "ROTOR_SR_ASYN") return std::string(kRotorSrAsynSet) + kBeyondTheSets + "\n";
  if (name == "JOCH_WELLE") return std::string(kJochWelleSet) + kBeyondTheSets + "\n";
  return default_set(name) + "\n" + kBeyondTheSets + "\n";
}

// The test name of a case: its template name, other signs than letters and digits as "_".
inline std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

// A fixture that builds a case as the designer does: the part before, the template from its
// set, create_mesh where it lays chains only, and the boundary condition left to the designer.
class TemplateDefaultBuild : public PreModelsFixture {
 protected:
  void build(const Case& c) {
    if (c.before != nullptr) {
      ASSERT_EQ(run(variables(c.before)), "");
      ASSERT_EQ(pre_models(c.before), "");
    }
    ASSERT_EQ(run(variables(c.name)), "");
    if (c.changes != nullptr) {
      ASSERT_EQ(run(c.changes), "");
    }
    ASSERT_EQ(pre_models(c.name), "");
    if (c.chains_only) {
      ASSERT_EQ(logged("create_mesh()"), "");
    }
    if (c.zero != nullptr) {
      ASSERT_EQ(run(kZeroArc), "");
      ASSERT_EQ(logged(c.zero), "");
    }
  }
};

}  // namespace template_default_cases
}  // namespace quelm::qsl::test
