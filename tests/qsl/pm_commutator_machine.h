// The two-pole PM commutator (brushed DC) motor of examples/pm_dc_motor.qsl as a script the
// tests run in their own state: linear iron, a diametrically magnetised magnet ring in the
// stator and a slotless armature of twelve 30-degree belts, six coils of a full pitch (coil k
// goes in belt k and returns in belt k + 6).
#pragma once

#include <string>

namespace quelm::qsl::test {

// The machine (mm, 100 mm stack): armature iron to 20, the belts 20..26 (coils "A1".."A6" of
// 20 turns), the gap 26..30 split at 28 (the torque path), the magnet ring 30..35 (Br 1.0 T,
// two halves magnetised along 0 degrees), the stator yoke 35..50 with the vector potential 0
// on its outer border. The commutator current file "pm_dc.cmm" lists the six coils, a period of
// 360 degrees and no skew.
// The slotless armature both commutator motors share, for a script that has set the radii
// r_core, r_belt, r_split, r_gap, r_stator, r_yoke (mm), the belt node distance belt_ndt and
// r_layer (nil, or the radius that splits each belt into two layers): the yoke border, twelve
// 30-degree belts on the armature iron, the gap split at r_split (the torque path) and the ring
// r_gap..r_stator in four quarters, meshed, the armature iron and the stator yoke linear
// (permeability 1000).
inline constexpr const char* kSlotlessArmature = R"(local function arc(r, a1, a2)
  local x1, y1 = pd2c(r, a1)
  local x2, y2 = pd2c(r, a2)
  nc_circle(x1, y1, x2, y2, 0)
end
local function radial(r1, r2, a)
  local x1, y1 = pd2c(r1, a)
  local x2, y2 = pd2c(r2, a)
  nc_line(x1, y1, x2, y2, 0)
end
local function at(r1, r2, a) return pd2c((r1 + r2) / 2, a) end
ndt(3)
arc(r_yoke, 0, 180)
arc(r_yoke, 180, 360)
ndt(belt_ndt)
for k = 0, 11 do
  arc(r_core, 30 * k, 30 * k + 30)
  arc(r_belt, 30 * k, 30 * k + 30)
  if r_layer then
    arc(r_layer, 30 * k, 30 * k + 30)
    radial(r_core, r_layer, 30 * k)
    radial(r_layer, r_belt, 30 * k)
  else
    radial(r_core, r_belt, 30 * k)
  end
end
for k = 0, 3 do
  radial(r_belt, r_split, 90 * k)
  arc(r_split, 90 * k, 90 * k + 90)
  arc(r_gap, 90 * k, 90 * k + 90)
  arc(r_stator, 90 * k, 90 * k + 90)
  radial(r_gap, r_stator, 90 * k)
end
create_mesh()
local x, y = at(0, r_core, 0)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(r_stator, r_yoke, 0)
def_mat_fm(x, y, "blue", 1000, 100)
)";

// The radii r_core, r_belt, r_split, r_gap, r_stator, r_yoke (mm) of the machine above.
inline constexpr const char* kPmCommutatorRadii = "20, 26, 28, 30, 35, 50";
// The same motor with its winding filling the gap as a slotless armature's normally does: a
// larger armature iron (25), the belts 25..29 up to the magnets, the air layer 29..30 split at
// 29.5 (the torque path); the flux through the path circle exceeds the flux the coils link by
// the flux leaking across the 4 mm winding only (1 %).
inline constexpr const char* kFullGapRadii = "25, 29, 29.5, 30, 35, 50";

// The armature winding in a machine's script: with `short_pitched` false the six coils
// "A1".."A6" of a full pitch (coil k goes in belt k and returns in belt k + 6), with it true the
// two-layer winding of twelve coils "A1".."A12" one belt short of the pole pitch (coil k goes
// in the outer layer of belt k and returns in the inner layer of belt k + 5); `turns` per coil.
inline std::string armature_coils(bool short_pitched, const std::string& turns) {
  // The layers of the go and the return sides, the coil count and the return's angle from the
  // go side's.
  const std::string go = short_pitched ? "r_layer, r_belt" : "r_core, r_belt";
  const std::string back = short_pitched ? "r_core, r_layer" : "r_core, r_belt";
  return std::string("for k = 1, ") + (short_pitched ? "12" : "6") + " do\n  x, y = at(" + go +
         ", 30 * k - 15)\n  def_new_wdg(x, y, \"yellow\", \"A\" .. k, " + turns +
         ", 0, \"wi\")\n  x, y = at(" + back + ", 30 * k + " + (short_pitched ? "135" : "165") +
         ")\n  add_to_wdg(x, y, \"wsamekey\", \"wo\", \"wser\")\nend\n";
}

// The machine with the node distance `belt_ndt` (mm) on the belts and in the gap and the radii
// `radii` (mm, in the order of kPmCommutatorRadii); `short_pitched`: the two-layer armature of
// armature_coils, its belts split at 23 mm. The current file lists first the coils whose go
// sides lie between 90 and 270 degrees (they carry the positive current).
inline std::string pm_commutator_machine(const char* belt_ndt,
                                         const char* radii = kPmCommutatorRadii,
                                         bool short_pitched = false) {
  const std::string cmm = short_pitched ? R"(12\n4\n5\n6\n7\n8\n9\n10\n11\n12\n1\n2\n3\n360\n0\n0\n)"
                                        : R"(6\n4\n5\n6\n1\n2\n3\n360\n0\n0\n)";
  return std::string(R"(
new_model_force('pm_dc', 'two-pole PM commutator motor')
global_unit('mm')
cosys('polar')
set_dev_data("arm_length", 100)
local r_core, r_belt, r_split, r_gap, r_stator, r_yoke = )") +
         radii + "\nlocal belt_ndt = " + belt_ndt + "\nlocal r_layer = " +
         (short_pitched ? "23" : "nil") + "\n" + kSlotlessArmature + R"(for k = 0, 3 do
  x, y = at(r_gap, r_stator, 90 * k + 45)
  def_mat_pm(x, y, "red", 1.0, 1.05, 0, "parallel", 100)
end
)" + armature_coils(short_pitched, "20") + R"(def_bcond_vpo(r_yoke, 0, -r_yoke, 0)
def_bcond_vpo(-r_yoke, 0, r_yoke, 0)
local cmm = assert(io.open('pm_dc.cmm', 'w'))
cmm:write(")" + cmm + R"(")
cmm:close()
)";
}

inline const std::string kPmCommutatorMachine = pm_commutator_machine("1.5");
// The same motor with the short-pitched two-layer armature.
inline const std::string kPmShortPitchedMachine =
    pm_commutator_machine("1.5", kPmCommutatorRadii, true);

// The run: 24 V, 5 A, 0.5 Ohm, 1 V brushes, no brush shift, the torque path at 28 mm.
inline constexpr const char* kPmMotorSimRun = R"(
m.voltage = 24      m.current = 5       m.arm_resist = 0.5  m.fc_radius = 28
m.arm_length = 100  m.brush_angle = 0   m.brush_volt = 1    m.arm_wgd_key = 0
m.num_poles = 2     m.npols_gen = 2     m.brush_width = 0
m.min_speed = 0     m.max_speed = 5000  m.sim_steps = 20
m.cmmfilename = 'pm_dc.cmm'
st_pm = run_models('pm-motor_sim')
)";

// A two-pole universal motor: the slotless armature of the machine above (60 mm stack, coils
// "A1".."A6" of 50 turns, belts of 2 mm node distance), a series field coil "F" of 2000 turns in
// the ring 30..35 mm (go sides at 45 and 135 degrees, returns at 225 and 315: the field axis at
// 0 degrees), linear iron; the current file "uni.cmm" lists the coils with their phase angles
// (180 for the coils whose go sides lie between 90 and 270 degrees, else 0). `short_pitched`:
// the two-layer armature of armature_coils, its belts split at 23 mm.
inline std::string universal_motor_machine(bool short_pitched) {
  const std::string cmm =
      short_pitched
          ? R"(12\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n0\n0\n0\n180\n180\n180\n180\n180\n180\n0\n0\n0\n360\n0\n0\n)"
          : R"(6\n1\n2\n3\n4\n5\n6\n0\n0\n0\n180\n180\n180\n360\n0\n0\n)";
  return std::string(R"(
new_model_force('uni_mot', 'two-pole universal motor')
global_unit('mm')
cosys('polar')
set_dev_data("arm_length", 60)
local r_core, r_belt, r_split, r_gap, r_stator, r_yoke = 20, 26, 28, 30, 35, 50
local belt_ndt = 2
local r_layer = )") + (short_pitched ? "23" : "nil") + "\n" + kSlotlessArmature +
         armature_coils(short_pitched, "50") + R"(x, y = at(r_gap, r_stator, 45)
def_new_wdg(x, y, "green", "F", 2000, 0, "wo")
for _, a in ipairs({135, 225, 315}) do
  x, y = at(r_gap, r_stator, a)
  add_to_wdg(x, y, "wsamekey", a < 180 and "wo" or "wi", "wser")
end
def_bcond_vpo(r_yoke, 0, -r_yoke, 0)
def_bcond_vpo(-r_yoke, 0, r_yoke, 0)
local cmm = assert(io.open('uni.cmm', 'w'))
cmm:write(")" + cmm + R"(")
cmm:close()
)";
}

inline const std::string kUniversalMotorMachine = universal_motor_machine(false);

// Its run on direct supply: 230 V, 5 A, 3 + 2 Ohm, 2 V brushes, the torque path at 28 mm, five
// current steps.
inline constexpr const char* kUniMotorSimRun = R"(
m.voltage = 230     m.frequency = 0     m.current = 5       m.arm_resist = 3
m.fld_resist = 2    m.ext_react = 0     m.brush_angl = 0    m.brush_volt = 2
m.fc_radius = 28    m.arm_length = 60   m.num_par_wd = 1    m.num_poles = 2
m.npoles_gen = 2    m.arm_wd_key = 0    m.fld_wd_key = 0
m.min_speed = 100   m.max_speed = 60000 m.sim_steps = 25
m.cmmfilename = 'uni.cmm'
st_uni = run_models('uni-motor_sim')
)";

}  // namespace quelm::qsl::test
