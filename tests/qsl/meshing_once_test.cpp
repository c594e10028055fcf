// A build that takes the kept mesh of its drawing ends with the model of one that meshes it: the
// same model file to the byte and the same answers of the searches in the mesh; a build of
// another drawing meshes its own.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "meshing_once.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "qsl_fixture.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace meshing_once_test {

class MeshingOnce : public QslFixture {
 protected:
  // The model the fixture's four-pole sector (slots `slot_width` degrees wide, 0 for none)
  // builds, meshed by the program or through meshing_once: its model file and the elements
  // found at a few points of the gap, the magnet and the stator.
  struct Built {
    std::string image;
    std::array<int, 3> found{};
    int elements = 0;
  };
  Built build(bool kept, int slot_width) {
    reset_state();
    SetUp();
    const std::string code = "exit_on_error = true\ndofile(\"" +
                             quelm::test::fixture("airgap/airgap_machines.qsl") + "\")\n" +
                             "poles_slot_width = " + std::to_string(slot_width) +
                             "\npm_poles(0, true)";
    EXPECT_EQ(kept ? meshing_once(L, [&] { return run(code); }) : run(code), "");
    Built b;
    EXPECT_EQ(call([&] {
                // Written from a copy: the writer's cursor moves do not reach the model.
                const std::unique_ptr<model::ModelDb> current = model::db().clone();
                store::write_model_file_old_version(file("image.I7"));
                model::db().assign(*current);
                const std::array<std::array<float, 2>, 3> points{
                    {{0.0186f, 0.0186f}, {0.0150f, 0.0100f}, {0.0300f, 0.0150f}}};
                for (std::size_t k = 0; k < points.size(); ++k) {
                  int status = 1;
                  model::find_ele_at_xy(points[k][0], points[k][1], b.found[k], status);
                  EXPECT_EQ(status, 0) << k;
                }
                b.elements = model::get_numel();
              }),
              "");
    b.image = quelm::test::read_file(file("image.I7"));
    return b;
  }
};

TEST_F(MeshingOnce, AKeptMeshIsTheMeshingsToTheByte) {
  const Built meshed = build(false, 0);
  ASSERT_GT(meshed.elements, 100);
  ASSERT_FALSE(meshed.image.empty());
  // The first build through meshing_once meshes (or takes a mesh an earlier test kept), the
  // second takes the copy: both are the program's meshing.
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Built b = build(true, 0);
    EXPECT_EQ(b.elements, meshed.elements);
    EXPECT_EQ(b.found, meshed.found);
    EXPECT_TRUE(b.image == meshed.image) << "the model file differs";
  }
  // Another drawing (slotted teeth) is meshed as its own, not given the kept copy.
  const Built slotted = build(false, 10);
  const Built slotted_kept = build(true, 10);
  EXPECT_NE(slotted.elements, meshed.elements);
  EXPECT_EQ(slotted_kept.elements, slotted.elements);
  EXPECT_TRUE(slotted_kept.image == slotted.image) << "the model file differs";
}

}  // namespace meshing_once_test
}  // namespace quelm::qsl::test
