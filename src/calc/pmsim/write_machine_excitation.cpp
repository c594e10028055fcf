/*
 * Writes which source excites the rotor, and finds the magnet figures for that section from the
 * mesh. The element count and peak magnetisation from the model scan fit the writer's magnet
 * arguments; a count of 0 lets the other sources have their turn.
 */
#include "calc/pmsim/write_machine_excitation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/fe/element_nodes.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Magnetisation components below this (T) count as none.
constexpr float kMagnetFloor = 1e-5f;

}  // namespace

void write_machine_excitation(int unit, int magnet_count, float remanence,
                              int rotor_winding_flag, int reluctance_flag, int se_current_flag,
                              float se_current, float excitation_current) {
  constexpr const char* kValueLine = "( A31, A1, F12.2 )";
  const std::string tab = "\t";
  io::write_fmt(unit, "(A)", std::string(100, ' '));
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*') + " ");
  io::write_fmt(unit, "(A)", "Machine excitation:");
  // The order is a ranking: a rotor with both magnets and a winding is reported by its magnets
  // alone.
  if (magnet_count != 0) {
    io::write_fmt(unit, kValueLine, "Magnets:                Br[T] :", tab, remanence);
  } else if (rotor_winding_flag != 0) {
    io::write_fmt(unit, kValueLine, "Excurrent in rotor winding [A]:", tab, excitation_current);
  } else if (reluctance_flag != 0) {
    io::write_fmt(unit, "(A)", "Rotor with reluctance:");
  } else if (se_current_flag != 0) {
    io::write_fmt(unit, kValueLine, "Current in Superelement   [AW]:", tab, se_current);
  }
}

void model_magnets(int& count, float& remanence) {
  count = 0;
  remanence = 0.0f;
  const model::ModelDb& d = model::db();
  for (int e = 1; e <= d.ele_table.hwm; ++e) {
    EleData el;
    if (!gather_element_shared(e, el)) continue;
    // The magnitude of both components counts, whatever the direction: 0.6 T and 0.8 T give 1.0 T.
    // Elements for which the gathering returns false are passed over.
    const float m = std::hypot(el.m1, el.m2);
    if (m <= kMagnetFloor) continue;
    ++count;
    remanence = std::max(remanence, m);
  }
}

}  // namespace quelm::calc
