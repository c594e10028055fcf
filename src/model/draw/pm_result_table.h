// The result table of a permanent-magnet synchronous machine's operating point: nineteen rows
// of machine quantities and a footnote on the reference of the values, written as plain texts
// at fixed places of the graphics window (label, unit, value), not through the text bar. The
// table goes into whatever segment the caller has open and is not cleared first.
#pragma once

namespace quelm::model {

// The values of the table, in the order of the callers' arguments (1 .. 20).
struct PmResultValues {
  float speed = 0.0f;            // 1: 1/min, or m/s of a linear machine
  float torque = 0.0f;           // 2: Nm, or N
  float term_voltage = 0.0f;     // 3: V
  float current = 0.0f;          // 4: A
  float power = 0.0f;            // 5: kW (from 1000 on shown in MW)
  float cos_phi = 0.0f;          // 6
  int linear = 0;                // 7: 0 a rotating machine, any other value a linear one
  float mach_voltage = 0.0f;     // 8: V
  float ld = 0.0f;               // 9: H, with the end winding
  float lq = 0.0f;               // 10: H, with the end winding
  float psip = 0.0f;             // 11: Vs, the magnet flux
  float l_end = 0.0f;            // 12: H
  float rel_turns = 0.0f;        // 13
  float cu_losses = 0.0f;        // 14: W
  float l_external = 0.0f;       // 15: H
  float length = 0.0f;           // 16: mm
  float angle_current = 0.0f;    // 17: degrees, I against Up (Uq without magnets)
  float resistance = 0.0f;       // 18: Ohm
  float angle_voltage = 0.0f;    // 19: degrees, Up against U
  float phases = 0.0f;           // 20
};

// Writes the table in colour 8 (nothing while graphics are off); flushed.
void draw_result_table(const PmResultValues& v);

}  // namespace quelm::model
