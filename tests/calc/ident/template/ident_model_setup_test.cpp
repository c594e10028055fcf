// The model set-up of the identification: currents for an amplitude and angle, magnets,
// turns and winding factors, flux linkages on the axes, saved reluctivities, frozen harmonics.
#include "calc/ident/template/ident_model_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/ident/ldlqide_models.h"
#include "calc/ident/template/freeze_airgap_field_vp.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::calc {
namespace ident_model_setup_test {

using namespace ldlqide_test;

TEST(DqCurrents, EachWindingTheProjectionOnItsAxisAndAllWindingsListed) {
  state().base.machine->num_pol_pair = 1;
  model::test::three_phase_ring();
  std::vector<std::int32_t> keys;  // empty: all windings
  float axis_1 = 0.0f;
  calc_wdg_axis(1, axis_1);
  // gamma is set relative to the computed axis of winding 1, so the expected current does not
  // depend on where the ring places that winding.
  const float amplitude = 20.0f, gamma = axis_1 + 0.4f;
  EXPECT_EQ(set_wdg_currents_dq(amplitude, gamma, keys), 3);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 2, 3}));
  float sum_re = 0.0f, sum_im = 0.0f;
  for (int wb : keys) {
    float axis = 0.0f;
    calc_wdg_axis(wb, axis);
    const model::WbFields w = model::read_wb_fields(wb);
    // The real part is the projection on the winding axis, the imaginary part the same with the
    // sine. For winding 1 the difference axis - gamma is -0.4, which gives 20 cos(0.4) = 18.42 as
    // real part.
    EXPECT_NEAR(w.cur_re, amplitude * std::cos(axis - gamma), 1e-4f);
    EXPECT_NEAR(w.cur_im, amplitude * std::sin(axis - gamma), 1e-4f);
    sum_re += w.cur_re;
    sum_im += w.cur_im;
  }
  EXPECT_NEAR(sum_re, 0.0f, 1e-3f);  // a balanced three-phase winding
  EXPECT_NEAR(sum_im, 0.0f, 1e-3f);
  EXPECT_NEAR(model::read_wb_fields(1).cur_re, amplitude * std::cos(0.4f), 1e-4f);
  // The coil sides carry the new current: their density follows it.
  std::vector<std::int32_t> ses;
  int first = keys[0];
  model::get_wb_se(model::kByKey, first, ses);
  ASSERT_FALSE(ses.empty());
  // Must be read before the second call, which overwrites the density with the one of the doubled
  // current.
  const float before = model::read_se_fields(ses[0]).curd_re;
  // A list that is not empty limits the call to the windings in it, here winding 1, the owner of
  // the coil side just read.
  std::vector<std::int32_t> one{1};
  set_wdg_currents_dq(2.0f * amplitude, gamma, one);
  EXPECT_NEAR(model::read_se_fields(ses[0]).curd_re, 2.0f * before, 1e-3f * std::fabs(before));
}

// A superelement of one triangle per magnetisation pair.
int magnet_se(const std::vector<std::pair<float, float>>& m) {
  const int se = model::test::add_se();
  // Starting at x = key keeps the superelements apart: the triangles are 0.1 wide and 0.2 apart,
  // so up to five of them fit before the next whole number.
  float x = static_cast<float>(se);
  for (const auto& [m1, m2] : m) {
    const int a = model::test::add_node(x, 0), b = model::test::add_node(x + 0.1f, 0),
              c = model::test::add_node(x, 0.1f);
    model::test::add_element(1, se, {a, b, c}, 1.0f, m1, m2);
    x += 0.2f;
  }
  return se;
}

std::vector<std::pair<float, float>> magnetisation(int se) {
  const model::EleTable& t = model::db().ele_table;
  std::vector<std::pair<float, float>> out;
  // The pairs come out in the order of the superelement's element keys. The comparisons with the
  // input lists rely on this being the order in which magnet_se created the triangles.
  for (std::int32_t e : model::se_element_keys(se)) {
    out.emplace_back(t.mag_1[static_cast<std::size_t>(e)], t.mag_2[static_cast<std::size_t>(e)]);
  }
  return out;
}

using Mag = std::vector<std::pair<float, float>>;

TEST(Magnets, SwitchedOffKeptAndWrittenBack) {
  const Mag m1{{1.0f, 0.5f}, {0.8f, -0.2f}}, m2{{-1.1f, 0.0f}};
  const Mag not_magnet{{0.0f, 0.0f}, {0.7f, 0.7f}};  // its first element decides
  // The superelement that is no magnet is created between the two magnets, so the save has to step
  // over it without shifting the values of s2.
  const int s1 = magnet_se(m1), iron = magnet_se(not_magnet), s2 = magnet_se(m2);
  MagnetSave save;
  switch_magnets(kMagnetsOff, save);
  EXPECT_EQ(save.se_keys, (std::vector<std::int32_t>{s1, s2}));
  // The kept values lie flat, one entry per element in the order of se_keys: 1.0 and 0.8 belong to
  // s1, -1.1 to s2. The magnet s2 counts although its second component is 0, so one component
  // other than 0 is enough.
  EXPECT_EQ(save.save_1, (std::vector<float>{1.0f, 0.8f, -1.1f}));
  EXPECT_EQ(save.save_2, (std::vector<float>{0.5f, -0.2f, 0.0f}));
  EXPECT_EQ(magnetisation(s1), (Mag{{0, 0}, {0, 0}}));
  EXPECT_EQ(magnetisation(s2), (Mag{{0, 0}}));
  EXPECT_EQ(magnetisation(iron), not_magnet);
  switch_magnets(kMagnetsOn, save);
  EXPECT_EQ(magnetisation(s1), m1);
  EXPECT_EQ(magnetisation(s2), m2);
}

TEST(Magnets, NoMagnetsNothingHappens) {
  // The 0.7 of the second element must survive: with a first element of 0 the superelement is no
  // magnet and is neither saved nor cleared.
  const Mag air{{0.0f, 0.0f}, {0.7f, 0.7f}};
  const int se = magnet_se(air);
  MagnetSave save;
  switch_magnets(kMagnetsOff, save);
  EXPECT_TRUE(save.se_keys.empty());
  EXPECT_TRUE(save.save_1.empty());
  EXPECT_EQ(magnetisation(se), air);
}

TEST(Magnets, WritingBackWithoutKeptValuesIsRefused) {
  const Mag m{{1.0f, 0.5f}};
  const int se = magnet_se(m);
  MagnetSave save;
  // An empty save is an error rather than a silent no-op, so switching on must follow a switching
  // off that filled the same MagnetSave. The exception comes before the model is touched.
  EXPECT_THROW(switch_magnets(kMagnetsOn, save), IllegalArgumentException);
  EXPECT_EQ(magnetisation(se), m);
}

TEST(Magnets, ScaledByTheFactor) {
  const Mag m{{1.0f, 0.5f}, {0.8f, -0.2f}}, not_magnet{{0.0f, 0.0f}, {0.7f, 0.7f}};
  const int se = magnet_se(m), other = magnet_se(not_magnet);
  change_mag(1.0f);
  EXPECT_EQ(magnetisation(se), m);
  change_mag(-1.0f);
  EXPECT_EQ(magnetisation(se), (Mag{{-1.0f, -0.5f}, {-0.8f, 0.2f}}));
  EXPECT_EQ(magnetisation(other), not_magnet);
  // The factor 0 has to come last: it leaves only zeros, and with a first element of 0 the
  // superelement no longer counts as a magnet.
  change_mag(0.0f);
  EXPECT_EQ(magnetisation(se), (Mag{{0, 0}, {0, 0}}));
}

TEST(WindingTurns, OwnTurnsOrTheMeanOfTheCoilSidesOrRefused) {
  // Turns of the winding other than 0 take precedence and the coil sides are ignored: 12 stays 12
  // beside sides of 10 and 20. Only an own value of 0 leads to the mean, (10 + 20) / 2 = 15. Sides
  // whose turns are all 0 are refused with a text of their own.
  struct Case {
    const char* what;
    float own;
    std::vector<int> sides;  // the coil sides' turns
    int status;
    float turns;
    const char* message;
  } cases[] = {
      {"the winding's own", 12.0f, {10, 20}, 0, 12.0f, ""},
      {"own 0: the mean of 10 and 20", 0.0f, {10, 20}, 0, 15.0f, ""},
      {"own 0, no coil sides", 0.0f, {}, kIdentUndefined, 0.0f,
       "Winding 1 has no turns and no coil sides"},
      {"own 0, coil sides without turns", 0.0f, {0, 0}, kIdentUndefined, 0.0f,
       "Winding 1 has no turns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reset makes the new winding number 1 again, the number the expected messages name.
    reset_state();
    const int wb = add_winding(c.own);
    float phi = 0.0f;
    for (int t : c.sides) {
      add_coil_side(wb, 0.05f, phi, kDirCode8, t);
      phi += 0.5f;
    }
    // The start value -1 shows that the result is written on a refusal too, as 0.
    float turns = -1.0f;
    std::string message;
    EXPECT_EQ(get_wdg_turns(wb, turns, message), c.status);
    EXPECT_EQ(turns, c.turns);
    EXPECT_EQ(message, c.message);
  }
}

TEST(WindingFactor, PitchFactorOfACoilAndTurnsPerPole) {
  // The factor is the sine of half the pitch. Five sixths of a pole pitch is pi/6 short, half of
  // that is pi/12, so the factor is cos(pi/12) = 0.966. The turns per pole are the turns of both
  // coil sides over the poles: (4 + 6) / 2 = 5, and with 10 turns of the winding's own (10 + 10) /
  // 2 = 10. Without poles the result is 0 instead of a division by zero.
  struct Case {
    const char* what;
    float own;
    std::pair<int, int> side_turns;
    float pitch;  // of the coil, electrical
    int poles;
    float factor, turns_per_pole;
  } cases[] = {
      {"full pitch", 10.0f, {0, 0}, kPi, 2, 1.0f, 10.0f},
      {"five sixths", 10.0f, {0, 0}, 5.0f * kPi / 6.0f, 2, std::cos(kPi / 12.0f), 10.0f},
      {"the coil sides' turns", 0.0f, {4, 6}, kPi, 2, 1.0f, 5.0f},
      {"no poles in the model", 10.0f, {0, 0}, kPi, 0, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    MachineParam& mp = *state().base.machine;
    // With one pole pair mechanical and electrical angles are equal, so the electrical pitch can
    // serve directly as the position of the second coil side.
    mp.num_pol_pair = 1;
    mp.npols_gen = c.poles;
    const int wb = add_winding(c.own);
    add_coil_side(wb, 0.05f, 0.0f, kDirCode8, c.side_turns.first);
    // The return side needs the other direction code. Two sides of the same direction half a turn
    // apart would cancel in the fundamental.
    add_coil_side(wb, 0.05f, c.pitch, kDirCode6, c.side_turns.second);
    float factor = -1.0f, per_pole = -1.0f;
    calc_wdg_factor(wb, factor, per_pole);
    EXPECT_NEAR(factor, c.factor, 1e-5f);
    EXPECT_NEAR(per_pole, c.turns_per_pole, 1e-5f);
  }
}

// Windings whose flux linkage is their stored flux (coil sides of no current kind).
std::vector<std::int32_t> flux_windings(const std::vector<float>& fluxes) {
  std::vector<std::int32_t> keys;
  float phi = 0.0f;
  for (float f : fluxes) {
    // One turn and the stored flux f, so the linkage calc_psi_dq reads for this winding is f
    // itself. The keys are returned in the order of the fluxes, which lets the callers pair
    // keys[i] with axes[i].
    const int wb = add_winding(1.0f, f);
    add_coil_side(wb, 0.05f, phi, kDirCode8);
    phi += 1.0f;
    keys.push_back(wb);
  }
  return keys;
}

TEST(FluxLinkageDq, ProjectionsOnTheAxesInTheRotorFrame) {
  const float psi = 0.8f, alpha = 0.5f;
  const std::vector<float> axes{0.3f, 0.3f + 2 * kPi / 3, 0.3f + 4 * kPi / 3};
  struct Case {
    const char* what;
    float d_axis, rotor;
    // A flux vector of length psi at the angle alpha, seen from a d axis at d_axis + rotor. With
    // 0.8 and 0.5 the first case gives d = 0.702 and q = 0.384. Turning the rotor by pi/2 puts the
    // vector at alpha - pi/2 in the rotor frame, hence d = 0.384 and q = -0.702.
    float psi_d, psi_q;
  } cases[] = {
      {"d axis 0, rotor 0", 0.0f, 0.0f, psi * std::cos(alpha), psi * std::sin(alpha)},
      {"d axis at alpha", alpha, 0.0f, psi, 0.0f},
      {"rotor turned by pi/2", 0.0f, kHalfPi, psi * std::sin(alpha), -psi * std::cos(alpha)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    std::vector<float> fluxes;
    // A winding links the projection of the flux vector on its axis. The three axes are 120
    // degrees apart, so the vector can be recovered from the three projections.
    for (float a : axes) fluxes.push_back(psi * std::cos(a - alpha));
    const std::vector<std::int32_t> keys = flux_windings(fluxes);
    float d = -1.0f, q = -1.0f;
    std::string message;
    EXPECT_EQ(calc_psi_dq(d, q, keys, axes, c.d_axis, c.rotor, message), 0);
    EXPECT_NEAR(d, c.psi_d, 1e-5f);
    EXPECT_NEAR(q, c.psi_q, 1e-5f);
    EXPECT_EQ(message, "");
  }
}

TEST(FluxLinkageDq, AxesLeavingAProjectionUndefinedAreRefused) {
  struct Case {
    const char* what;
    // With axes at pi/2 and 3 pi/2 the cosines to the d axis vanish, with axes at 0 and pi the
    // sines. In single precision cos(pi/2) is about -4e-8 and not 0, so the refusal cannot rest on
    // a comparison with exactly 0.
    std::vector<float> axes;
    const char* message;
  } cases[] = {
      {"axes perpendicular to d", {kHalfPi, 3 * kHalfPi},
       "Windings 1, 2: the winding axes give no d-axis flux linkage"},
      {"axes along d", {0.0f, kPi}, "Windings 1, 2: the winding axes give no q-axis flux linkage"},
      {"one winding along d", {0.0f}, "Winding 1: the winding axes give no q-axis flux linkage"},
      {"no windings", {}, "No windings to project on the d and q axes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    // One flux per axis keeps the two lists equally long; for the case without windings both are
    // empty.
    const std::vector<std::int32_t> keys = flux_windings(std::vector<float>(c.axes.size(), 1.0f));
    float d = -1.0f, q = -1.0f;
    std::string message;
    EXPECT_EQ(calc_psi_dq(d, q, keys, c.axes, 0.0f, 0.0f, message), kIdentUndefined);
    EXPECT_EQ(message, c.message);
    // Both results are 0 after a refusal, even where one of them could be formed: axes along d
    // still define the d part. The status has to be looked at, since 0 alone is also a valid flux
    // linkage.
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(q, 0.0f);
  }
}

TEST(Reluctivities, BothComponentsSavedAndWrittenBack) {
  const int se = model::test::add_se();
  std::vector<int> elements;
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i);
    elements.push_back(model::test::add_element(
        1, se,
        {model::test::add_node(x, 0), model::test::add_node(x + 0.5f, 0),
         model::test::add_node(x, 0.5f)},
        0.001f * static_cast<float>(i + 1)));
  }
  model::EleTable& t = model::db().ele_table;
  // The middle element becomes anisotropic, 0.002 against 0.5. A save that kept one component for
  // both would write back a wrong value here.
  t.reluc_2[static_cast<std::size_t>(elements[1])] = 0.5f;
  EleReluctSave save;
  save_ele_reluct(save);
  EXPECT_EQ(save.keys, (std::vector<std::int32_t>{elements[0], elements[1], elements[2]}));
  for (int e : elements) {
    t.reluc_1[static_cast<std::size_t>(e)] = 1.0f;  // a solution changed them
    t.reluc_2[static_cast<std::size_t>(e)] = 1.0f;
  }
  rest_ele_reluct(save);
  for (int i = 0; i < 3; ++i) {
    const auto u = static_cast<std::size_t>(elements[static_cast<std::size_t>(i)]);
    // Exact comparison, as the values are only copied out and back and never computed with.
    EXPECT_EQ(t.reluc_1[u], 0.001f * static_cast<float>(i + 1));
    EXPECT_EQ(t.reluc_2[u], i == 1 ? 0.5f : 0.001f * static_cast<float>(i + 1));
  }
  // The save refers to elements by key. Once one of them is deleted the save no longer fits the
  // model, and writing back throws instead of setting the reluctivity of a key without an element.
  model::del_ele(elements[2]);
  EXPECT_THROW(rest_ele_reluct(save), IllegalArgumentException);
}

// The air-gap field of a four-pole machine analysed, the potentials cleared and the harmonics
// imposed again: the ring's potentials come back, in electrical orders from a list the
// analysis builds and in mechanical orders from the list given to it. On a ring whose nodes lie
// at two radii (the first node outside the last, as on a free mesh) the potentials come back
// all the same: analysis and imposition take the one ring radius.
TEST(FrozenHarmonics, ImposedHarmonicsGiveBackTheAnalysedPotentials) {
  struct Case {
    float jag;
    RingAngles kind;
  };
  for (const Case c : {Case{0.0f, RingAngles::Electrical}, Case{0.05f, RingAngles::Electrical},
                       Case{0.0f, RingAngles::Mechanical}, Case{0.05f, RingAngles::Mechanical}}) {
    const bool mech = c.kind == RingAngles::Mechanical;
    SCOPED_TRACE(std::string(mech ? "mechanical" : "electrical") + " jag " + std::to_string(c.jag));
    reset_state();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = 4;
    // The wave has the mechanical orders 2 and 6, which are the electrical orders 1 and 3 with two
    // pole pairs. It has no constant term: the mean is not handed to the imposition, so a constant
    // could not come back.
    auto f = [](float phi) {
      return 0.01f * std::cos(2.0f * phi - 0.3f) + 0.002f * std::sin(6.0f * phi);
    };
    const GapRing g = gap_ring(0.05f, 0.0f, 2 * kPi, 48, f, c.jag);
    // Six mechanical orders just reach the wave's order 6. The electrical call gets its limit as a
    // negative number; m is passed by reference and afterwards holds the count of orders that the
    // imposition must return.
    int n = 0, m = mech ? 6 : -5;
    std::vector<std::int32_t> keys;
    std::vector<float> amp, phase, angles, pots;
    float mean, offset;
    if (mech) {
      keys = g.inner;
      n = static_cast<int>(keys.size());
      ASSERT_EQ(calc_airgap_harmonics_mech(0.05f, n, keys, m, mean, amp, phase, angles, pots,
                                           offset),
                0);
    } else {
      ASSERT_EQ(calc_airgap_harmonics(0.05f, n, keys, m, mean, amp, phase, angles, pots, offset),
                0);
    }
    model::NodTable& t = model::db().nod_table;
    // Without clearing, the comparison below would pass on the old potentials even if the
    // imposition wrote nothing.
    for (int k : keys) t.vp_re[static_cast<std::size_t>(k)] = 0.0f;
    std::vector<std::int32_t> saved;
    EXPECT_EQ(freeze_airgap_harmonics(keys, m, amp, phase, angles, c.kind, saved, 0), m);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto u = static_cast<std::size_t>(keys[i]);
      float x, y, r, phi;
      model::node_xy(keys[i], x, y);
      model::cart_to_pol(x, y, r, phi);
      // f depends on the angle alone, so the nodes moved to another radius by jag are held to the
      // same formula as the others.
      EXPECT_NEAR(t.vp_re[u], f(phi), 1e-4f) << "node " << keys[i];
      EXPECT_EQ(t.bc[u], 2);
    }
    // saved runs parallel to keys and holds the constraints from before the imposition, so both
    // must come from the same call.
    rest_node_constraints(keys, saved);
    for (int k : keys) EXPECT_EQ(t.bc[static_cast<std::size_t>(k)], 0);
  }
}

// A potential wave A0 cos(nu phi) of the mechanical angle imposed on the ring at radius r has
// the radial flux density (1/r) dA/dphi of amplitude nu A0 / r, whatever the pole pairs: the
// mechanical analysis gives it at order nu, the electrical one at order nu / p, and imposing
// the analysed harmonic again (mechanical orders) gives back the wave. Whole machine, one-pole
// (antiperiodic) and two-pole (periodic) sectors; the sector ends are periodic partners.
TEST(FrozenHarmonics, MechanicalOrderOfAPotentialWaveHasFluxDensityNuA0OverR) {
  // The sector covers poles out of 2 p: the whole machine, one pole of four, two poles of four,
  // one pole of six. The orders fit the sectors: nu = 9 over pi/3 makes one and a half waves,
  // which changes the sign from end to end as one pole requires.
  struct Case {
    int p, nu, poles, steps;
  };
  constexpr double kA0 = 0.01, kR = 0.05, kRing = 0.9 * kR;  // gap_ring's inner nodes
  for (const Case c : {Case{1, 1, 2, 48}, Case{2, 2, 1, 24}, Case{2, 6, 2, 24},
                       Case{3, 9, 1, 24}}) {
    SCOPED_TRACE("p " + std::to_string(c.p) + ", nu " + std::to_string(c.nu));
    reset_state();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = c.p;
    mp.npols_gen = c.poles;
    // The mechanical angle of the modelled poles: one pole with p = 2 spans pi/2, two poles span
    // pi, one pole with p = 3 spans pi/3.
    const float span = kTwoPi * static_cast<float>(c.poles) / static_cast<float>(2 * c.p);
    const GapRing g = gap_ring(static_cast<float>(kR), 0.0f, span, c.steps);
    model::NodTable& t = model::db().nod_table;
    if (c.poles < 2 * c.p) {
      const auto first = static_cast<std::size_t>(g.inner.front());
      const auto last = static_cast<std::size_t>(g.inner.back());
      // The two end nodes name each other as partners, while the periodic constraint is set on the
      // first one only. An odd number of poles takes the negative kind, since the field reverses
      // from one pole to the next.
      t.per_nd[first] = g.inner.back();
      t.per_nd[last] = g.inner.front();
      t.bc[first] = static_cast<std::int16_t>(c.poles % 2 != 0 ? model::kBcPeriodicNeg
                                                               : model::kBcPeriodicPos);
    }
    // The ring as the analysis collects it, then the wave on it.
    int n = 0, m = 3 * c.nu;
    std::vector<std::int32_t> keys;
    std::vector<float> amp, phase, angles, pots;
    float mean = 0.0f, offset = 0.0f;
    // This call is made for the list of ring nodes and their angles; its harmonics are overwritten
    // by the second analysis.
    ASSERT_EQ(calc_airgap_harmonics_mech(static_cast<float>(kR), n, keys, m, mean, amp, phase,
                                         angles, pots, offset),
              0);
    ASSERT_EQ(keys.size(), g.inner.size());
    std::vector<float> at(keys.size());
    // The analysis returns angles relative to an offset. Adding it gives the angle in the
    // machine's coordinates, in which wave() is defined.
    for (std::size_t i = 0; i < keys.size(); ++i) at[i] = angles[i] + offset;
    // Entry k belongs to order k + 1, so the last of nu entries is order nu and the lower orders
    // stay 0. These are amplitudes of the potential, whereas freeze_airgap_harmonics takes flux
    // densities.
    std::vector<float> a(static_cast<std::size_t>(c.nu), 0.0f), phi(a.size(), 0.0f);
    a.back() = static_cast<float>(kA0);
    std::vector<std::int32_t> saved;
    freeze_airgap_field_vp(keys, c.nu, a, phi, at, saved, 0);
    auto wave = [&](int key) {
      float x, y, r, ang;
      model::node_xy(key, x, y);
      model::cart_to_pol(x, y, r, ang);
      return kA0 * std::cos(c.nu * static_cast<double>(ang));
    };
    for (int k : keys) {
      // Checked with ASSERT because what follows means nothing unless the ring really carries the
      // wave.
      ASSERT_NEAR(t.vp_re[static_cast<std::size_t>(k)], wave(k), 1e-8) << k;
    }

    // n and m are passed by reference and may have been changed by the first call, so both are set
    // again.
    n = static_cast<int>(keys.size());
    m = 3 * c.nu;
    ASSERT_EQ(calc_airgap_harmonics_mech(static_cast<float>(kR), n, keys, m, mean, amp, phase,
                                         angles, pots, offset),
              0);
    // The radius that counts is that of the ring nodes, 0.045, and not the 0.05 passed in: for nu
    // = 2 the amplitude is 2 * 0.01 / 0.045 = 0.444, where 0.05 would give 0.4.
    const double expected = c.nu * kA0 / kRing;
    const auto at_nu = static_cast<std::size_t>(c.nu - 1);
    EXPECT_NEAR(amp[at_nu], expected, 1e-6 * expected);
    for (std::size_t k = 0; k < amp.size(); ++k) {
      if (k == at_nu) continue;
      EXPECT_NEAR(amp[k], 0.0, 1e-5 * expected) << "order " << k + 1;
    }
    // The electrical analysis sees the same flux density at order nu / p.
    int n_el = static_cast<int>(keys.size()), m_el = -(c.nu / c.p + 1);
    // A copy, so that the list used for the imposition further down stays as it is.
    std::vector<std::int32_t> keys_el = keys;
    std::vector<float> amp_el, phase_el;
    EXPECT_EQ(get_airgap_harmonics(static_cast<float>(kR), n_el, keys_el, m_el, mean, amp_el, phase_el), 0);
    // Guards the index in the next check: p = 2 and nu = 6 ask for order 3, which is entry 2.
    ASSERT_GE(m_el, c.nu / c.p);
    EXPECT_NEAR(amp_el[static_cast<std::size_t>(c.nu / c.p - 1)], expected, 1e-6 * expected);

    // The analysed harmonics imposed again in mechanical orders: the wave comes back (within
    // the rounding of single-precision potentials and phases).
    for (int k : keys) t.vp_re[static_cast<std::size_t>(k)] = 0.0f;
    // The old constraints go back before the next imposition, which fills saved anew. Otherwise it
    // would record the frozen state as the former one, and the periodic constraint of the first
    // node would be lost.
    rest_node_constraints(keys, saved);
    std::vector<float> phase_0(phase.size());
    // The harmonics have the form cos(nu * angle - phase) with the full angle, but the imposition
    // gets angles without the offset. As nu * (angle + offset) - phase equals nu * angle - (phase
    // - nu * offset), order nu = k + 1 loses nu times the offset.
    for (std::size_t k = 0; k < phase.size(); ++k)
      phase_0[k] = phase[k] - static_cast<float>(k + 1) * offset;
    EXPECT_EQ(freeze_airgap_harmonics(keys, m, amp, phase_0, angles, RingAngles::Mechanical,
                                      saved, 0),
              m);
    for (int k : keys) {
      EXPECT_NEAR(t.vp_re[static_cast<std::size_t>(k)], wave(k), 1e-5 * kA0) << k;
    }
  }
}

TEST(FrozenHarmonics, AtMostOneHundredOrders) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 1;
  mp.npols_gen = 2;
  const GapRing g = gap_ring(0.05f, 0.0f, 2 * kPi, 8);
  std::vector<float> amp(250, 0.0f), phase(250, 0.0f), angles;
  // Eight steps of pi/4 around the circle, in the order of the inner nodes. With one pole pair
  // they are electrical angles as well.
  for (std::size_t i = 0; i < g.inner.size(); ++i) angles.push_back(kPi * static_cast<float>(i) / 4);
  amp[150] = 1.0f;  // order 151: beyond the cut
  std::vector<std::int32_t> saved;
  std::vector<std::int32_t> ring(g.inner.begin(), g.inner.end());
  // The arrays offer 250 orders, but the return value is the number imposed, 100. If order 151
  // were let through, it would leave potentials of up to 0.045 / 151, about 3e-4, so the exact
  // zeros below show the cut.
  EXPECT_EQ(freeze_airgap_harmonics(ring, 250, amp, phase, angles, RingAngles::Electrical,
                                    saved, 0),
            100);
  const model::NodTable& t = model::db().nod_table;
  for (int k : ring) EXPECT_EQ(t.vp_re[static_cast<std::size_t>(k)], 0.0f);
  amp[99] = 1.0f;  // order 100: A = B r0 / (100 p) at the phase + pi/2
  freeze_airgap_harmonics(ring, 250, amp, phase, angles, RingAngles::Electrical, saved, 0);
  // The radius of gap_ring's inner nodes, 0.9 times the 0.05 passed to it.
  const float r0 = 0.045f;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_NEAR(t.vp_re[static_cast<std::size_t>(ring[i])],
                r0 / 100.0f * std::cos(100.0f * angles[i] - kHalfPi), 1e-6f);
  }
  // A count of 0 imposes nothing and returns 0. So does a negative count, which unlike in the
  // analysis calls has no meaning of its own here.
  EXPECT_EQ(freeze_airgap_harmonics(ring, 0, amp, phase, angles, RingAngles::Electrical,
                                    saved, 0),
            0);
  EXPECT_EQ(freeze_airgap_harmonics(ring, -3, amp, phase, angles, RingAngles::Electrical,
                                    saved, 0),
            0);
}

}  // namespace ident_model_setup_test
}  // namespace quelm::calc
