// An interactive mask library on a fake terminal, started with one mask.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"

namespace quelm::test {

class MaskScreen : public testing::Test {
 protected:
  void start(const char* mask) {
    term = install_fake_terminal();
    msk::mskinit(mask);
    state().msk.masks->out_copy = &sent;
    sent.clear();
  }
  void SetUp() override { start("MFBCON"); }

  static std::string screen_row(int row) { return test::screen_row(row); }

  std::shared_ptr<FakeTerminalData> term;
  std::string sent;  // every byte the mask library sent since the start
};

}  // namespace quelm::test
