// A locked cage rotor (the rotor at rest, the stator fed by sine currents of 50 Hz) in the
// current formulation of the time stepping, against the time-harmonic solution: the cage with
// its end rings of 20 micro-ohm a segment, and in the time-harmonic solution the bars as
// conductors of the plane whose conductivity carries the rings too (the bar's resistance plus
// R_ring / (2 sin^2(pi p / N)), N bars, p pole pairs). The phase voltage with its angle to the
// current, the bar currents and the rotor losses agree within a few per cent; the rows of the
// cage took the rings 1000 times too conductive and the star meshes' resistances without the
// iron length, and reported the current of one element of each bar (some 30 A of 450 A).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace cage_locked_rotor_test {
namespace {

// The four-pole cage motor of examples/cage_start.qsl on a coarse mesh (6 mm, the air gap at
// half of it), linear steel; arguments: the solution ('ac' or 'dcur'), the bar conductivity
// (S/m) and the end-ring segment (ohm).
constexpr const char* kLockedRotor = R"QSL(exit_on_error = true
verbosity = 0
local mode = arg[1]                     -- 'ac' or 'dcur'
local sigma = tonumber(arg[2])          -- bar conductivity, S/m
local ring = tonumber(arg[3])           -- end-ring segment, ohm (each side)
local spacing, gap_division, steps, periods = 6, 2, 24, 4
local r_bar, r_rotor, r_split, r_bore, r_tip, r_bottom, r_yoke = 39, 44, 44.5, 45, 45.5, 60, 75
local poles, slots, bars = 4, 36, 28
local slot_pitch, bar_pitch = 360 / slots, 360 / bars
local open_half, slot_half, bar_half = 1, 3, 2.5
local frequency, amp, turns = 50, 20, 20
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

new_model_force('locked', 'Locked cage rotor')
global_unit('mm')
cosys('polar')
ndt(spacing)
for k = 0, bars - 1 do
  local c = (k + 0.5) * bar_pitch
  radial(r_bar, r_rotor, c - bar_half)
  radial(r_bar, r_rotor, c + bar_half)
  arc(r_bar, c - bar_half, c + bar_half)
end
for k = 0, slots - 1 do
  local c = (k + 0.5) * slot_pitch
  radial(r_tip, r_bottom, c - slot_half)
  radial(r_tip, r_bottom, c + slot_half)
  arc(r_bottom, c - slot_half, c + slot_half)
end
-- The yoke's outer circle, far from the gap, at three times the node distance; the air gap,
-- the rotor surface, the slot openings and the tooth tips, where the leakage field of the start
-- runs, at a sixth of it (the gap division).
ndt(spacing * 3)
arc(r_yoke, 0, 180)
arc(r_yoke, 180, 360)
ndt(spacing / gap_division)
for k = 0, bars - 1 do
  local c = (k + 0.5) * bar_pitch
  arc(r_rotor, c - bar_half, c + bar_half)
  arc(r_rotor, c + bar_half, c + bar_pitch - bar_half)
end
arc(r_split, 0, 180)
arc(r_split, 180, 360)
for k = 0, slots - 1 do
  local c = (k + 0.5) * slot_pitch
  radial(r_bore, r_tip, c - open_half)
  radial(r_bore, r_tip, c + open_half)
  arc(r_tip, c - slot_half, c - open_half)
  arc(r_tip, c + open_half, c + slot_half)
  arc(r_bore, c - open_half, c + open_half)
  arc(r_bore, c + open_half, c + slot_pitch - open_half)
end
create_mesh()

local x, y = at(0, r_bar, 0)
def_mat_fm(x, y, "blue", 1000, 100)
x, y = at(r_bottom, r_yoke, 0)
def_mat_fm(x, y, "blue", 1000, 100)
def_bcond_vpo(r_yoke, 0, -r_yoke, 0)
def_bcond_vpo(-r_yoke, 0, r_yoke, 0)



local phases, key_of = {'A', 'C', 'B'}, {}
for k = 0, slots - 1 do
  local group = math.floor(k / 3) % 6
  local phase = phases[group % 3 + 1]
  local dir = group % 2 == 0 and 'wi' or 'wo'
  x, y = pd2c((r_tip + r_bottom) / 2, (k + 0.5) * slot_pitch)
  if key_of[phase] then
    add_to_wdg(x, y, key_of[phase], dir, 'wser')
  else
    key_of[phase] = def_new_wdg(x, y, 'yellow', phase, turns, 0, dir)
  end
end
-- The phase angles the field turns with (A, B, C): the same in both solutions.
local shift = {A = 0, B = 120, C = -120}
m.num_poles = poles   m.npols_gen = poles   m.tot_num_slot = slots   m.num_slots = slots
m.arm_length = 100    m.fc_radius = (r_rotor + r_split) / 2          m.skew_angle = 0
m.nu_skew_steps = 0   m.num_par_wdgs = 1    m.sl_radius = r_split + 0.05
pre_models("basic_modpar")
m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 1  m.num_nonl_it = 300
m.perm_mode = 0     m.error_perm = 0.0001 m.allow_demagn = 0
m.maenergy = 0      m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
pre_models("FE-contr-data")
local w = 2 * math.pi * frequency
local bar_xy = {}
for k = 0, bars - 1 do bar_xy[k + 1] = {at(r_bar, r_rotor, (k + 0.5) * bar_pitch)} end
local function report(v, phi, bar_mean)
  printf("phase voltage A %.4f V", v)
  printf("its angle to the current %.3f deg", phi)
  printf("mean bar current %.3f A", bar_mean)
  printf("rotor losses %.3f W", 1.5 * amp * v * math.cos(math.rad(phi)))
end
if mode == 'ac' then
  -- The time-harmonic solution: I e^(j phase) in each phase, the bars conductors of the plane.
  for _, ph in ipairs({'A', 'B', 'C'}) do
    local a = math.rad(shift[ph])
    def_curr_wdg(key_of[ph], amp * math.cos(a), amp * math.sin(a))
  end
  for k = 1, bars do set_mat_cond(bar_xy[k][1], bar_xy[k][2], sigma) end
  state_of_problem("mag_dynamic")
  calc_field_single(frequency)
  local sum = 0
  for k = 1, bars do
    local re, im = get_spel_data("ecur", bar_xy[k][1], bar_xy[k][2])
    sum = sum + math.sqrt(re * re + im * im)
  end
  local pr, pi = flux_winding_wk(key_of.A)
  local er, ei = -w * 100 * pi, w * 100 * pr     -- e = j w psi, 100 mm of stack
  report(math.sqrt(er * er + ei * ei), math.deg(math.atan(ei, er)), sum / bars)
  return
end
-- The current formulation: the same currents in time, the bars a cage with its end rings, the
-- rotor at rest.
for _, ph in ipairs({'A', 'B', 'C'}) do
  change_wdg_type(key_of[ph], 'wire', 'current')
  def_ext_source(key_of[ph], 'current', amp, 'cosinus', -shift[ph], frequency)
end
local stator = def_new_grp('stator', 0, 0)
for _, ph in ipairs({'A', 'B', 'C'}) do add_wdg_to_grp(stator, key_of[ph]) end
local bar_keys = {}
for k = 1, bars do
  bar_keys[k] = def_new_bar(bar_xy[k][1], bar_xy[k][2], 'red', 'bar' .. k, 0, 0, 'wi', sigma)
end
local cage = def_new_grp('cage', 2, 0)
for k, key in ipairs(bar_keys) do
  add_wdg_to_grp(cage, key)
  change_wdg_type(key, 'bar', 'voltage')
  def_cage_resist(key, bar_keys[k % bars + 1], ring, 0, ring, 0)
end
set_speed(0)
set_calc_mode(0, 0, 0)
local dt = 1 / frequency / steps
calc_field_ts_dcur(0, periods * steps * dt, dt * 0.999, dt, dt)
-- The fundamentals over the last period: phase A's voltage, each bar's current.
local function records(name)
  local rows, seen = {}, {}
  for line in io.lines(name) do
    local v = {}
    for field in line:gmatch('%S+') do v[#v + 1] = tonumber(field) end
    if #v >= 2 and #v == select(2, line:gsub('%S+', '')) and not seen[v[1]] then
      seen[v[1]] = true
      rows[#rows + 1] = v
    end
  end
  return rows
end
local function fundamental(rows, c)
  local re, im = 0, 0
  for k = #rows - steps + 1, #rows do
    re = re + rows[k][c] * math.cos(w * rows[k][1])
    im = im + rows[k][c] * math.sin(w * rows[k][1])
  end
  return 2 * re / steps, -2 * im / steps
end
local volts, currents = records('locked.stv'), records('locked.stc')
local vr, vi = fundamental(volts, 2)
local sum = 0
for k = 1, bars do
  local re, im = fundamental(currents, 4 + k)
  sum = sum + math.sqrt(re * re + im * im)
end
report(math.sqrt(vr * vr + vi * vi), math.deg(math.atan(vi, vr)), sum / bars)
)QSL";

struct Figures {
  double volts, angle, bar, losses;
};

Figures run(const std::vector<std::string>& arguments) {
  ScratchDir dir;
  const ExampleRun r = run_script(dir, "locked.qsl", kLockedRotor, arguments);
  EXPECT_EQ(r.result.status, 0) << r.result.err << r.log;
  return {printed(r.log, "phase voltage A"), printed(r.log, "its angle to the current"),
          printed(r.log, "mean bar current"), printed(r.log, "rotor losses")};
}

TEST(CageLockedRotor, TheCurrentFormulationGivesTheTimeHarmonicCageWithItsRings) {
  const SerialRun serial;
  // 28 bars of 18.11 mm^2, 100 mm: 157.8 micro-ohm; the rings add 2 x 20 micro-ohm over
  // 4 sin^2(pi 2 / 28): 0.4386 of the bars' conductivity.
  const double sigma = 3.5e7, ring = 2e-5;
  const double area = (44.0 * 44.0 - 39.0 * 39.0) / 2.0 * 5.0 * 3.14159265358979 / 180.0 * 1e-6;
  const double r_bar = 0.1 / (sigma * area);
  const double s = std::sin(3.14159265358979 * 2.0 / 28.0);
  const double sigma_eq = sigma * r_bar / (r_bar + 2.0 * ring / (4.0 * s * s));
  const Figures ac = run({"ac", std::to_string(sigma_eq), "0"});
  const Figures ts = run({"dcur", std::to_string(sigma), std::to_string(ring)});
  ASSERT_GT(ac.volts, 30.0);  // the rings double the rotor's resistance: about 41 V
  EXPECT_NEAR(ts.volts, ac.volts, 0.03 * ac.volts);
  EXPECT_NEAR(ts.angle, ac.angle, 3.0);
  EXPECT_NEAR(ts.bar, ac.bar, 0.05 * ac.bar);
  EXPECT_NEAR(ts.losses, ac.losses, 0.03 * ac.losses);
}

}  // namespace
}  // namespace cage_locked_rotor_test
}  // namespace quelm::test
