// A batch run that winds a 12-slot two-layer stator by hand, shifts the winding twice by one
// slot and prints the winding key and current direction of every coil side after each step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quelm::test {
namespace winding_shift_run_test {
namespace {

// Slots of 15 degrees between teeth of 15 degrees, slot k centred on 30 k + 15 degrees; the
// inner layer from 30 to 36 mm, the outer from 36 to 42, the yoke to 50 mm. Phases A, B, C:
// the inner layer in the order A+ A+ C- C- B+ B+ A- A- C+ C+ B- B-, the outer layer one slot
// behind it (a short-pitched double-layer winding).
constexpr const char* kScript = R"(
exit_on_error = true
new_model_force('stator12', 'Twelve-slot two-layer stator wound by hand')
verbosity = 1
global_unit('mm')
cosys('polar')
ndt(2)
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
for k = 0, 11 do
  local a = 30 * k
  arc(30, a - 7.5, a + 7.5)
  arc(30, a + 7.5, a + 22.5)
  arc(36, a + 7.5, a + 22.5)
  arc(42, a - 7.5, a + 7.5)
  arc(42, a + 7.5, a + 22.5)
  for _, e in ipairs({a + 7.5, a + 22.5}) do
    radial(30, 36, e)
    radial(36, 42, e)
  end
end
arc(50, 0, 180)
arc(50, 180, 360)
create_mesh()
local pattern = {1, 1, -3, -3, 2, 2, -1, -1, 3, 3, -2, -2}
local function side(k, layer)
  local r = layer == 1 and 33 or 39
  return pd2c(r, 30 * k + 15)
end
local function phase_of(k, layer)
  local j = layer == 1 and k or (k + 11) % 12
  return pattern[j + 1]
end
local first = {}
for p = 1, 3 do
  for k = 0, 11 do
    for layer = 1, 2 do
      local ph = phase_of(k, layer)
      if math.abs(ph) == p then
        local x, y = side(k, layer)
        local dir = ph > 0 and 'wi' or 'wo'
        if not first[p] then
          def_new_wdg(x, y, 'red', 'P' .. p, 10, 5, dir)
          first[p] = true
        else
          add_to_wdg(x, y, 'wsamekey', dir, 'wser')
        end
      end
    end
  end
end
local function keys(label)
  local line = label
  for k = 0, 11 do
    for layer = 1, 2 do
      local x, y = side(k, layer)
      local wb = get_wdg_key(x, y)
      local dir = get_sreg_data('curdir', x, y)
      line = line .. string.format(' %d%s', wb, dir > 0 and '+' or '-')
    end
  end
  print(line)
end
keys('KEYS start')
local a, r = shift_windings(28)
print(string.format('SHIFT %d %.1f', a, r))
keys('KEYS shift1')
shift_windings(28)
keys('KEYS shift2')
)";

// The keys of one line: "<winding><sign>" per coil side, slot by slot, inner layer first.
std::vector<std::string> line_of(const std::string& log, const std::string& label) {
  std::vector<std::string> out;
  const std::size_t at = log.find(label + " ");
  if (at == std::string::npos) return out;
  std::istringstream in(log.substr(at + label.size(), log.find('\n', at) - at - label.size()));
  for (std::string item; in >> item;) out.push_back(item);
  return out;
}

TEST(WindingShiftRun, TwelveSlotStatorShiftedTwice) {
  ScratchDir dir;
  write_file(dir.file("stator12.qsl"), kScript);
  const RunResult run = run_quelm({"-b", "stator12.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  ASSERT_EQ(run.status, 0) << run.err << log;
  EXPECT_NE(log.find("SHIFT 1 28.0"), std::string::npos) << log;
  const std::vector<std::string> start = line_of(log, "KEYS start");
  const std::vector<std::string> once = line_of(log, "KEYS shift1");
  const std::vector<std::string> twice = line_of(log, "KEYS shift2");
  ASSERT_EQ(start.size(), 24u) << log;
  ASSERT_EQ(once.size(), 24u) << log;
  ASSERT_EQ(twice.size(), 24u) << log;
  // Each shift moves every coil side on by one slot (two coil-side positions): slot k holds
  // what slot k + 1 held, the balanced phases keep their directions.
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(once[i], start[(i + 2) % 24]) << i;
    EXPECT_EQ(twice[i], start[(i + 4) % 24]) << i;
  }
}

}  // namespace
}  // namespace winding_shift_run_test
}  // namespace quelm::test
