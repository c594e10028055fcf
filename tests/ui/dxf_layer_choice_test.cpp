// The layer choice of a DXF import with a keyboard: each pick of the layer menu starts next to
// the pick before, on its page, and the picking ends by itself after the last layer.
#include "ui/dxf_layer_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/template_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace dxf_layer_choice_test {
namespace {

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

std::string repeat(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

model::DxfLayerList layers(int n) {
  model::DxfLayerList list;
  for (int i = 1; i <= n; ++i) list.names.push_back("LAYER" + std::to_string(i));
  return list;
}

class LayerChoice : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    term = quelm::test::install_fake_terminal();
    control().batch_mode = 0;
    msk::open_mask("MFMENU", 0);
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(LayerChoice, EachPickStartsNextToThePickBefore) {
  struct Case {
    const char* what;
    int count;
    std::string keys;
    int status;
    std::vector<int> flags;
  };
  const Case cases[] = {
      // Enter twice takes the first two layers; three steps up reach " => exit".
      {"first two", 9, "\r\r" + repeat(kUp, 3) + "\r", 0, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
      // The seventh layer; then the light stands on DOWN, which leads to FILE1 of the next
      // page: the eighth and the ninth, the last, after which the choice ends by itself.
      {"across a page", 9, repeat(kDown, 6) + "\r\r\r\r", 0, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
      // The last layer first: nothing is next to it, the choice ends after one pick.
      {"the last first", 3, repeat(kDown, 2) + "\r", 0, {0, 0, 1}},
      // Leaving before the first pick stops the import.
      {"none", 3, repeat(kUp, 1) + "\r", 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    term->type(c.keys);
    model::DxfLayerList list = layers(c.count);
    int status = -1;
    select_dxf_layers(list, 0, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(list.flags, c.flags);
    if (c.status == 0) {
      EXPECT_EQ(state().model.cad_exchange->dxf_layer_text, "LAYER1");
    }
  }
}

}  // namespace
}  // namespace dxf_layer_choice_test
}  // namespace quelm::ui
