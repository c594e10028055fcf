// The picture rows of the template preview table on the window device without a display: each
// name shows its own stored picture at its size with its corner at pixel (100, 25).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grf/gd_device.h"
#include "grf/window/gd_picture.h"
#include "grf/window/gd_window.h"
#include "model/previews/template_previews.h"
#include "picture_pixels.h"

namespace quelm::grf {
namespace {

constexpr platform::Rgba kBackground{0, 0, 150};  // a new window's

class TemplatePictures : public testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<GdWindow>(GdWindow::Options{});
    dev = device.get();
    gd_install(std::move(device));
    float aspect = 0;
    gd_init(aspect);
  }
  int misplaced(const std::string& picture) const {
    std::lock_guard lock(dev->canvas()->mutex());
    return misplaced_pixels(*dev->canvas(), decode_picture(gd_find_picture(picture).png), 100, 25,
                            kBackground);
  }
  GdWindow* dev = nullptr;
};

TEST_F(TemplatePictures, EachPictureRowShowsItsOwnPictureAtItsSize) {
  struct Case {
    const char* name;
    const char* picture;
    int width, height;
  } cases[] = {
      {"Magnet_BG", "img_magbg", 600, 443},
      {"Magnet+Reluct", "img_magreluctance", 574, 600},
      {"Rotor_FC", "img_magrotorfc", 600, 583},
      {"Rotor_FC2", "img_magrotorfc2", 600, 508},
      {"STAT/ROT_7", "img_rotor7", 600, 541},
      {"Magnet_ebm1       ", "img_magsingle", 600, 551},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd_clear();
    model::previews::draw_template_preview(c.name);
    EXPECT_EQ(misplaced(c.picture), 0);
    const DecodedPicture d = decode_picture(gd_find_picture(c.picture).png);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
  }
  // The forwarding counts the length given: a name cut short is another name.
  gd_clear();
  model::previews::show_preview_picture("img_magrotorfc2", 14);
  EXPECT_EQ(misplaced("img_magrotorfc"), 0);
}

}  // namespace
}  // namespace quelm::grf
