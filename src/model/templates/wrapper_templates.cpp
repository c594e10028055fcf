// The templates that rewrite their dimensions for one of the two general slot generators, and
// the empty cone-system entries.
#include "model/templates/wrapper_templates.h"

#include <cmath>
#include <string>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "model/templates/slot_generators.h"

namespace quelm::model {

namespace {

// Parameter k (counted from 1) of a list.
float& p(TplPar& list, int k) { return list.at(static_cast<std::size_t>(k - 1)); }

// STATOR_2 and ROTOR_2: radius at the air gap (1), radius at the yoke (2), slot heights T1, T2,
// T3, HS (3..6), slot width SW (7), corner width KW (8), node distance (9), air gap (10) and
// layers (11) become the list of `nodechain_s4` for the call; afterwards the caller's values
// are back, with at least 1 layer.
void run_layered_slot(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  template_prologue();
  const TplPar given = par;
  auto g = [&](int k) { return given.at(static_cast<std::size_t>(k - 1)); };
  p(par, 1) = 2.0f * g(2);
  p(par, 2) = g(3) + g(4) + g(5) + g(6);
  p(par, 3) = g(3);
  p(par, 4) = g(3) + g(4);
  p(par, 5) = g(3) + g(4);
  p(par, 6) = g(3) + g(4) + g(5);
  p(par, 7) = 2.0f * g(1);
  p(par, 8) = 0.0f;
  p(par, 9) = g(7);
  p(par, 10) = g(8);
  p(par, 11) = g(7);
  p(par, 12) = g(7);
  p(par, 13) = g(11);
  p(par, 14) = g(9);
  p(par, 15) = g(10);

  nodechain_s4(par, gpar, ipar, ierr);

  for (int k = 1; k <= 10; ++k) p(par, k) = g(k);
  p(par, 11) = g(11) > 0.0f ? g(11) : 1.0f;
  for (int k = 12; k <= 15; ++k) p(par, k) = 0.0f;
}

// The inner radius RI below the outer radius RA (mm) of a part given by both, else the refusal
// by the two parameters' names (ierr 1).
bool radii_in_order(float ri, float ra, const char* ri_name, const char* ra_name, int& ierr) {
  if (ri < ra) return true;
  write_mess(std::string(" ") + ri_name + " = " + number_text(ri) + " mm not below " + ra_name +
             " = " + number_text(ra) + " mm (RI < RA) ");
  ierr = 1;
  return false;
}

}  // namespace

// STATOR_1: radii RI, RH2, RH1, RF2, RF1, RA2, RA1, slot width, tooth width, air gap become the
// diameters and heights of `nodechain_s3`; a foot radius RF2 above RF1 asks for a straight
// slot top. RA2 is not used.
TplPar stator_1_slot_par(const TplPar& par) {
  TplPar q{};
  const auto g = [&par](int k) { return par.at(static_cast<std::size_t>(k - 1)); };
  p(q, 1) = 2.0f * g(7);
  p(q, 2) = 2.0f * g(1);
  p(q, 3) = g(5) - g(1);
  p(q, 4) = g(3) - g(1);
  p(q, 5) = g(2) - g(1);
  p(q, 6) = g(8);
  p(q, 11) = 1.0f;
  p(q, 13) = g(9);
  p(q, 14) = g(4) > g(5) ? 1.0f : 0.0f;
  p(q, 15) = g(10);
  return q;
}

void nodechain_stator_1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplPar q = stator_1_slot_par(par);
  nodechain_s3(q, gpar, ipar, ierr);
}

void nodechain_stator_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  if (!radii_in_order(p(par, 1), p(par, 2), "m.inside_rad", "m.yoke_rad", ierr)) return;
  run_layered_slot(par, gpar, ipar, ierr);
}

void nodechain_rotor_2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  if (!radii_in_order(p(par, 2), p(par, 1), "m.inside_rad", "m.rotor_rad", ierr)) return;
  run_layered_slot(par, gpar, ipar, ierr);
}

// ROTOR_3: inner diameter DI1 (1), DI2 (2, not used), slot heights (3..5), rotor diameter DR
// (6), slot radii (7, 8), slot width (9), B1, B2 (10, 11), node distance (12), centre line
// (13), slot only (14: 0 slot only, 1 all) and air gap (15). An inner diameter above the rotor
// diameter is refused; without slot counts nothing is built.
void nodechain_rotor_3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  if (std::fabs(p(par, 1)) > p(par, 6)) {
    write_mess(" Inner Diameter .GT.  Diameter Rotor ");
    ierr = 1;
    return;
  }
  if (ipar[0] == 0 || ipar[1] == 0) return;
  TplPar q = rotor_3_slot_par(par);
  nodechain_s3(q, gpar, ipar, ierr);
}

TplPar rotor_3_slot_par(const TplPar& par) {
  TplPar q{};
  const auto g = [&par](int k) { return par.at(static_cast<std::size_t>(k - 1)); };
  // A negative yoke diameter makes the generator build the slot only.
  p(q, 1) = g(14) < 1.0f ? -g(1) : g(1);
  p(q, 2) = g(6);
  p(q, 3) = g(3);
  p(q, 4) = g(4);
  p(q, 5) = g(5);
  p(q, 6) = g(9);
  p(q, 7) = g(7);
  p(q, 8) = g(8);
  p(q, 9) = g(10);
  p(q, 10) = g(11);
  p(q, 11) = g(12);
  p(q, 12) = g(13);
  p(q, 15) = g(15);
  return q;
}

// ROTOR_4 takes the list of `nodechain_s4` as it is (inner diameter first, rotor diameter
// seventh).
void nodechain_rotor_4(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  nodechain_s4(par, gpar, ipar, ierr);
}

void nodechain_rot_motor_1(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_stat_motor_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rot_motor_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_stat_motor_3(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rot_motor_3(TplPar&, TplGpar&, TplIpar&, int&) {}

}  // namespace quelm::model
