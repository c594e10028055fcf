/*
 * Shows the built-in pictures through the installed window device and compares the canvas with
 * what the decoder gives for the same PNG data. The gd_ calls reach the device through gd_install,
 * while the fixture's raw pointer reads its canvas directly. A misplaced count of 0 covers both
 * the picture at its fixed corner and the plain background around it, so a canvas is cleared
 * before a new picture is judged.
 */
#include "grf/window/gd_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grf/gd_device.h"
#include "grf/window/gd_window.h"
#include "picture_pixels.h"

namespace quelm::grf {
namespace {

constexpr platform::Rgba kBlue{0, 0, 150};  // the background of a new window
// Index of "img_stub", the last of the 13 table entries and the placeholder for a name that is not
// found.
constexpr std::size_t kStub = 12;

// The window device without a display (a canvas of 1024 by 768), installed and started.
class GdPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<GdWindow>(GdWindow::Options{});
    // Taken before the move, which empties the unique_ptr; the pointer is good only while the
    // device stays alive.
    dev = device.get();
    gd_install(std::move(device));
    float aspect = 0;
    gd_init(aspect);
  }

  // The canvas pixels that do not show the picture at (100, 25) on the background.
  int misplaced(const DecodedPicture& picture) const {
    std::lock_guard lock(dev->canvas()->mutex());
    return misplaced_pixels(*dev->canvas(), picture, 100, 25, kBlue);
  }

  GdWindow* dev = nullptr;
};

TEST_F(GdPictureTest, EveryPictureDecodesAtItsNominalSizeAndIsFoundByItsName) {
  const std::vector<std::string> names = {
      "img_magbg",       "img_magemb",     "img_magnet",        "img_magreluctance",
      "img_magrotorfc2", "img_magrotorfc", "img_magsingle",     "img_magstator6",
      "img_rotor7",      "img_rotorsr",    "img_statorfluxswi", "img_statorsr",
      "img_stub"};
  const auto table = gd_pictures();
  ASSERT_EQ(table.size(), names.size());
  for (std::size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(table[k].name, names[k]);
    // Addresses are compared, so the lookup must return the table's own entry and not an equal
    // copy.
    EXPECT_EQ(&gd_find_picture(names[k]), &table[k]);
    const DecodedPicture d = decode_picture(table[k].png);
    EXPECT_EQ(d.width, table[k].width);
    EXPECT_EQ(d.height, table[k].height);
    EXPECT_LT(table[k].png.size(), 30000u);
  }
}

TEST_F(GdPictureTest, TheWholeNameChoosesThePictureAndAnyOtherShowsThePlaceholder) {
  // The near misses differ by one step each: "img_magrotorf" is the beginning of entries 4 and 5
  // and "img_magrotorfc22" runs on past entry 4, yet neither may match.
  struct Case {
    std::string name;
    std::size_t entry;
  } cases[] = {
      {"img_magrotorfc", 5},    {"img_magrotorfc2", 4},      {"img_magbg", 0},
      {"img_statorsr", 11},     {"img_stub", kStub},         {"", kStub},
      {"img_magrotorf", kStub}, {"img_magrotorfc22", kStub}, {"IMG_MAGBG", kStub},
      {"img_magbg ", kStub},    {"no picture", kStub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.name + "\"");
    gd_clear();
    gd_show_picture(c.name);
    EXPECT_EQ(misplaced(decode_picture(gd_pictures()[c.entry].png)), 0);
  }
}

TEST_F(GdPictureTest, ThePictureCornerStaysAtPixel100By25WhateverTheWindowAndViewport) {
  const DecodedPicture stub = decode_picture(gd_pictures()[kStub].png);
  struct Case {
    float wx0, wx1, wy0, wy1, vx0, vx1, vy0, vy1;
  } cases[] = {{0, 1, 0, 1, -1, 1, -1, 1},
               {-500, 20, 3, -7, 0.2f, 0.4f, -0.9f, -0.1f},
               {1e6f, 2e6f, 0, 1e-3f, -1, 1.6f, -1, 1}};
  for (const Case& c : cases) {
    gd_set_window(c.wx0, c.wx1, c.wy0, c.wy1);
    gd_set_viewport(c.vx0, c.vx1, c.vy0, c.vy1);
    gd_clear();
    gd_show_picture("img_stub");
    EXPECT_EQ(misplaced(stub), 0);
  }
}

TEST_F(GdPictureTest, DataThatDoesNotDecodeDrawsNothing) {
  const auto png = gd_pictures()[5].png;
  std::vector<unsigned char> flipped(png.begin(), png.end());
  flipped[flipped.size() / 2] ^= 0x5a;  // the chunk's check sum no longer fits
  const std::vector<unsigned char> half(png.begin(),
                                        png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // Eight bytes are just the PNG signature, with no chunk after it.
  const std::vector<unsigned char> header(png.begin(), png.begin() + 8);
  const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'};
  const std::vector<std::vector<unsigned char>> cases = {flipped, half, header, text, {}};
  for (const auto& data : cases) {
    SCOPED_TRACE(std::to_string(data.size()) + " bytes");
    gd_clear();
    gd_show_png(data);
    // An empty picture as the expected one means that every canvas pixel must still be background.
    EXPECT_EQ(misplaced(DecodedPicture{}), 0);
  }
}

TEST_F(GdPictureTest, SwitchedOffOrWithAnotherDeviceNothingIsDrawn) {
  gd_disable();
  gd_show_picture("img_magrotorfc");
  gd_show_png(gd_pictures()[0].png);
  EXPECT_EQ(misplaced(DecodedPicture{}), 0);

  // Switched on again, so that what follows depends on the other device and not on the switch.
  gd_state().switched_off = false;
  // The returned pointer keeps the window device and its canvas alive while the plain device takes
  // the call; it is put back before the canvas is read.
  std::unique_ptr<GdDevice> window = gd_install(std::make_unique<GdDevice>());
  gd_show_picture("img_magrotorfc");
  gd_install(std::move(window));
  EXPECT_EQ(misplaced(DecodedPicture{}), 0);
}

}  // namespace
}  // namespace quelm::grf
