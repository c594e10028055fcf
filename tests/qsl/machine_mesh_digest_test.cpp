// The mesh of a small surface-magnet machine in the polar co-system (magnet arcs, air gap,
// twelve slots with openings, outer circle) and the picture drawn while it is made, against
// digests of what the mesher made before its searches and its drawing were made cheaper: the
// node coordinates, every element's type, superelement and node list in key order, and the
// bytes of the saved picture must stay the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// The machine at node distances of 0.3 S mm in the gap; S = 2.5 gives 1,689 nodes since a
// script's millimetre is exact in double precision (1,680 with the 4-byte one, whose lengths
// lay a rounding step longer; 1,885 before the front generator sized a region's fill from its
// own border; 1,676 before create_mesh divided the coarse sides of the tooth tips: the sides
// and tops of the openings and the slot tops beside them).
constexpr const char* kMachine = R"(
new_model_force('digest', 'mesh digest')
global_unit('mm')
cosys('polar')
local S = 2.5
local d_gap, d_tip, d_mag, d_slot, d_out = 0.3 * S, 0.6 * S, 1.0 * S, 1.5 * S, 3.0 * S
local function nodes(len, d) return math.max(2, math.floor(len / d + 0.5) + 1) end
local function arc(r, a1, a2, d)
  local x1, y1 = pd2c(r, a1)
  local x2, y2 = pd2c(r, a2)
  nc_circle(x1, y1, x2, y2, math.max(3, nodes(math.rad(a2 - a1) * r, d)))
end
local function seg(r1, a1, r2, a2, d)
  local x1, y1 = pd2c(r1, a1)
  local x2, y2 = pd2c(r2, a2)
  nc_line(x1, y1, x2, y2, nodes(math.sqrt((x2 - x1) ^ 2 + (y2 - y1) ^ 2), d))
end
for k = 0, 3 do
  local a1, a2 = 90 * k - 37.5, 90 * k + 52.5
  arc(25, a1, a2, d_mag)
  arc(29, a1, a2, d_gap)
  seg(25, a1, 29, a1, d_mag)
end
local a_mouth, a_top = math.deg(math.asin(1 / 30)), math.deg(math.asin(1 / 31))
for k = 0, 11 do
  local al = 30 * k
  arc(30, al - a_mouth, al + a_mouth, d_gap)
  arc(30, al + a_mouth, al + 30 - a_mouth, d_gap)
  seg(30, al - a_mouth, 31, al - a_top, d_gap)
  seg(30, al + a_mouth, 31, al + a_top, d_gap)
  arc(31, al - a_top, al + a_top, d_tip)
  arc(31, al - 6, al - a_top, d_mag)
  arc(31, al + a_top, al + 6, d_mag)
  seg(31, al - 6, 43, al - 6, d_slot)
  seg(31, al + 6, 43, al + 6, d_slot)
  arc(43, al - 6, al + 6, d_slot)
end
arc(56, 0, 180, d_out)
arc(56, 180, 360, d_out)
create_mesh()
save_metafile('mesh_picture')
)";

struct Digest {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
};

class MachineMeshDigest : public QslFixture {};

TEST_F(MachineMeshDigest, NodesElementsAndPictureAreThoseTheMesherAlwaysMade) {
  ASSERT_EQ(run(kMachine), "") << log();
  const model::ModelDb& d = model::db();
  Digest nodes, elements, picture;
  int node_count = 0, element_count = 0;
  for (int k = 1; k <= d.nod_table.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!d.nod_table.in_use(k)) continue;
    ++node_count;
    nodes.add(static_cast<std::uint64_t>(k));
    nodes.add(std::bit_cast<std::uint32_t>(d.nod_table.x[u]));
    nodes.add(std::bit_cast<std::uint32_t>(d.nod_table.y[u]));
  }
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!d.ele_table.in_use(k)) continue;
    ++element_count;
    elements.add(static_cast<std::uint64_t>(k));
    elements.add(static_cast<std::uint64_t>(d.ele_table.type[u]));
    elements.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(d.ele_table.sekey[u])));
    model::EleNodes list{};
    int key = k;
    const int n = model::read_ele_nd(model::kByKey, key, list);
    for (int i = 0; i < n; ++i) {
      elements.add(static_cast<std::uint64_t>(list[static_cast<std::size_t>(i)]));
    }
  }
  const std::string bytes = quelm::test::read_file(file("mesh_picture"));
  ASSERT_FALSE(bytes.empty());
  for (char c : bytes) picture.add(static_cast<unsigned char>(c));

  EXPECT_EQ(node_count, 1689);
  EXPECT_EQ(element_count, 3330);
  EXPECT_EQ(nodes.h, 5146207690822576926u);
  EXPECT_EQ(elements.h, 4726464212111218866u);
  // The picture with the label block of a model without movement data yet: the current of its
  // windings, no speed; one block, drawn afresh for the view written, beside the model area.
  EXPECT_EQ(bytes.size(), 756249u);
  EXPECT_EQ(picture.h, 11651529844137490192u);
}

}  // namespace
}  // namespace quelm::qsl::test
