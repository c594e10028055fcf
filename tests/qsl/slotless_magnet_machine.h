// The slotless two-pole magnet machine of examples/airgap_rotate.qsl as a script the tests run
// in their own state: linear iron and a diametrically magnetised magnet ring make an isotropic
// rotor (Ld = Lq), whose air-gap field is a pure fundamental.
#pragma once

#include <string>
#include <utility>

namespace quelm::qsl::test {

// The machine (mm, 100 mm stack): rotor iron to 20, the magnet ring 20..25 (Br 1.1 T, two
// halves magnetised along 0 degrees), the gap 25..30 split at 27.5 with four radial chains
// across its inner ring, six 60-degree winding belts 30..36 (three phases of 100 turns), the
// yoke 36..50 with the vector potential 0 on its outer border.
inline constexpr const char* kSlotlessMagnetMachine = R"(

new_model_force('ldlq_iso', 'isotropic two-pole magnet machine')
global_unit('mm')
cosys('polar')
set_dev_data("arm_length", 100)
local r_rotor, r_magnet, r_split, r_gap, r_winding, r_yoke = 20, 25, 27.5, 30, 36, 50
local function arc(r, a1, a2)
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
ndt(1.5)
arc(r_rotor, -90, 90)
arc(r_rotor, 90, 270)
radial(r_rotor, r_magnet, -90)
radial(r_rotor, r_magnet, 90)
for k = 0, 5 do
  arc(r_winding, 60 * k, 60 * k + 60)
  radial(r_gap, r_winding, 60 * k)
end
arc(r_yoke, 0, 180)
arc(r_yoke, 180, 360)
ndt(0.5)
for k = 0, 3 do
  arc(r_magnet, 90 * k, 90 * k + 90)
  arc(r_split, 90 * k, 90 * k + 90)
  radial(r_magnet, r_split, 90 * k)
end
for k = 0, 5 do arc(r_gap, 60 * k, 60 * k + 60) end
create_mesh()
local x, y = at(0, r_rotor, 0)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(r_winding, r_yoke, 0)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(r_rotor, r_magnet, 0)
def_mat_pm(x, y, "red", 1.1, 1.05, 0, "parallel", 100)
x, y = at(r_rotor, r_magnet, 180)
def_mat_pm(x, y, "green", 1.1, 1.05, 0, "parallel", 100)
local phases = {{"A", -90, 10}, {"B", 30, -5}, {"C", 150, -5}}
for _, p in ipairs(phases) do
  x, y = at(r_gap, r_winding, p[2])
  def_new_wdg(x, y, "yellow", p[1], 100, p[3], "wi")
  x, y = at(r_gap, r_winding, p[2] + 180)
  add_to_wdg(x, y, "wsamekey", "wo", "wser")
end
def_bcond_vpo(r_yoke, 0, -r_yoke, 0)
def_bcond_vpo(-r_yoke, 0, r_yoke, 0)
)";

// The machine's script with coarser meshes, for tests whose tolerances allow them: the node
// distance `gap` (mm) in the air gap (the script's 0.5) and `iron` elsewhere (its 1.5).
inline std::string coarse_slotless_machine(const char* gap, const char* iron) {
  std::string script = kSlotlessMagnetMachine;
  for (const auto& [from, to] : {std::pair{"ndt(0.5)", gap}, std::pair{"ndt(1.5)", iron}}) {
    const std::size_t at = script.find(from);
    if (at != std::string::npos) script.replace(at, 8, std::string("ndt(") + to + ")");
  }
  return script;
}

}  // namespace quelm::qsl::test
