// Two steel plates turned in the stage Transformations: the model, the input log that opens
// it and asks for a turn of 30 degrees about the origin, and the check of the saved nodes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace quelm::test {

// Two steel plates meshed by a script, 10 mm square, one right of the origin (x 10 to 20 mm), one
// left of it (x -30 to -20 mm).
inline constexpr const char* kPlatesScript = R"(exit_on_error = true
global_unit('mm')
new_model_force('plates', 'two plates')
ndt(2)
nc_rec(10, 0, 20, 10, '----', 0)
nc_rec(-30, 0, -20, 10, '----', 0)
create_mesh()
save_model('close')
)";
// Every node's key and coordinates in mm into the file named by the argument.
inline constexpr const char* kPlateNodesScript = R"(load_model('plates')
global_unit('mm')
local f = io.open(arg[1], "w")
for k = 1, get_mod_data("node_hidx") do
  local ok, x, y = pcall(get_node_data, "xy", k)
  if ok then f:write(string.format("%d %.9g %.9g\n", k, x, y)) end
end
f:close()
)";

struct NodeAt {
  int key = 0;
  double x = 0.0, y = 0.0;
};
inline std::vector<NodeAt> node_list(const std::string& text) {
  std::vector<NodeAt> nodes;
  std::istringstream in(text);
  NodeAt n;
  while (in >> n.key >> n.x >> n.y) nodes.push_back(n);
  return nodes;
}

// The input log that opens the model from the main menu (the file menu, the name typed); the
// session goes on in the main menu.
inline std::string open_model_log(const std::string& name) {
  char file_name[300];
  std::snprintf(file_name, sizeof file_name, "  FILNAM %-255s <RETURN>    0\n", name.c_str());
  return std::string("MFMENU  1 22  1 80\n"
                     "  MENUE:  1 <RETURN> \n"
                     "  MENUE:  5 <RETURN> \n"
                     "  INPDIR ./                                       <RETURN>    0\n"
                     "  OUTDIR ./                                       <RETURN>    0\n") +
         file_name;
}

// The input log that opens the model and, in the stage Transformations, asks for ROTATE (move)
// by 30 degrees; the range round the right plate follows, drawn with the locator (`picks`: its
// event records, or nothing, when the locator goes on in the window after the log).
inline std::string plate_turn_log(const std::string& picks) {
  return open_model_log("plates") +
         "  MENUE: 10 <RETURN> \n"
         "  MENUE:  3 <RETURN> \n"
         "  ACTION        1 <RETURN>    0\n"
         "  ROTANG  3.0000E+01 <RETURN>    0\n" +
         picks;
}

// The corners of a range round the right plate (mm), drawn in this order, then the end.
inline constexpr double kRangeCorners[4][2] = {{5, -5}, {25, -5}, {25, 15}, {5, 15}};

// The right plate turned by 30 degrees about the origin, the left one where it was. The model
// file holds 4-byte reals: a few nanometres at 20 mm.
inline void expect_right_plate_turned(const std::vector<NodeAt>& before,
                                      const std::vector<NodeAt>& after) {
  ASSERT_GT(before.size(), 50u);
  ASSERT_EQ(after.size(), before.size());
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  int turned = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const NodeAt& b = before[i];
    const NodeAt& a = after[i];
    ASSERT_EQ(a.key, b.key);
    const bool in_range = b.x > 0.0;
    const double x = in_range ? b.x * c - b.y * s : b.x, y = in_range ? b.x * s + b.y * c : b.y;
    EXPECT_NEAR(a.x, x, 1e-5) << "node " << b.key << " at " << b.x << ", " << b.y;
    EXPECT_NEAR(a.y, y, 1e-5) << "node " << b.key << " at " << b.x << ", " << b.y;
    turned += in_range ? 1 : 0;
  }
  EXPECT_EQ(turned * 2, static_cast<int>(before.size())) << "both plates have the same nodes";
  EXPECT_EQ(turned, 36) << "the nodes of one plate";
}

}  // namespace quelm::test
