// The joint compression: the contact pressure of the press-fit joints from the reaction forces
// of the joint nodes in the state of the last mechanical calculation, divided by the contact
// length each node stands for; positive (sign +1) where the joint is pressed together. The
// queries and the plot leave the model in memory as they found it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::qsl {

// Per node key: the vector and the sign (`calc_joint_compr`, N/m^2) or the vector in N/mm^2
// and the signed magnitude (`eval_joint_compr`).
struct JointCompression {
  std::vector<float> px, py, value;
  std::vector<std::int32_t> sign;
  // Per joint (from 0), N/mm^2: mean, maximum (-1e32 none), minimum (1e32 none).
  std::vector<float> mean, max, min;
};

// `calc_joint_compr`: the vectors and signs in N/m^2; `joint_force` is overwritten with the
// reaction forces of every node with equations.
void calc_joint_compr(JointCompression& c);
// `eval_joint_compr`: the vectors in N/mm^2, the values and the per-joint extremes.
void eval_joint_compr(JointCompression& c);

// `find_joint_node_near`: the press-fit node nearest to (x, y) (m), the first of equal
// distances, with its position and joint (from 1). Returns 0, or 1 when there is none.
int find_joint_node_near(float x, float y, int& node, float& nx, float& ny, int& joint);

// The five results of the queries: node position (m), value, px, py (N/mm^2).
struct JointComprRecord {
  float x = 0.0f, y = 0.0f, value = 0.0f, px = 0.0f, py = 0.0f;
};

// Statuses of the queries.
inline constexpr int kJointComprNoNode = 1;       // "No press fit node"
inline constexpr int kJointComprNoResults = 10;   // " No results, execute first calculation!!"

// `lua_get_joint_compr`, `lua_get_min_joint_compr`, `lua_get_max_joint_compr`.
int lua_get_joint_compr(float x, float y, JointComprRecord& r, std::string& message);
int lua_get_min_joint_compr(float x, float y, JointComprRecord& r, std::string& message);
int lua_get_max_joint_compr(float x, float y, JointComprRecord& r, std::string& message);

// The colour range of the plot: levels lo + i step (i = 0..25).
struct JointComprRange {
  float lo = -0.6f, hi = 0.6f, step = 0.05f;
};
JointComprRange joint_compr_range(const JointCompression& c, int joints);

// `plot_joint_compr` (arrows at every joint node, legend "Fugenpress. [N/mm^2]").
void plot_joint_compr();
// `lua_draw_joint_compr`: the plot saved under the name (nothing saved for a blank name), drawn
// from the mechanical work file without asking whether the results are still valid. Returns 0,
// or the status of a picture file not written with the reason in `message`.
int lua_draw_joint_compr(const std::string& file, std::string& message);

}  // namespace quelm::qsl
