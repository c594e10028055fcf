// The picture rows of the template preview table on the window device without a display: each
// name shows its own stored picture at its size with its corner at pixel (100, 25).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The window device that notes, for every text it draws, what it was drawn with.
class NotingWindow final : public GdWindow {
 public:
  struct Text {
    int colour = 0;
    float width = 0, height = 0, x = 0, y = 0;
    int hjust = 0, vjust = 0;
    std::string text;
  };
  NotingWindow() : GdWindow(Options{}) {}
  void color(int index) override {
    colour_ = index;
    GdWindow::color(index);
  }
  void text_attributes(float width, float height, int hjust, int vjust) override {
    width_ = width, height_ = height, hjust_ = hjust, vjust_ = vjust;
    GdWindow::text_attributes(width, height, hjust, vjust);
  }
  void move(float x, float y) override {
    x_ = x, y_ = y;
    GdWindow::move(x, y);
  }
  void text(std::string_view t) override {
    texts.push_back({colour_, width_, height_, x_, y_, hjust_, vjust_, std::string(t)});
    GdWindow::text(t);
  }
  std::vector<Text> texts;

 private:
  int colour_ = 0, hjust_ = 0, vjust_ = 0;
  float width_ = 0, height_ = 0, x_ = 0, y_ = 0;
};

// The pixels a text covers: it is drawn again alone on the cleared canvas.
platform::PixelRect text_pixels(NotingWindow& w, const NotingWindow::Text& t) {
  w.clear();
  platform::Rgba ground;
  {
    std::lock_guard lock(w.canvas()->mutex());
    ground = w.canvas()->pixel(0, 0);
  }
  w.color(t.colour);
  w.text_attributes(t.width, t.height, t.hjust, t.vjust);
  w.move(t.x, t.y);
  w.GdWindow::text(t.text);
  std::lock_guard lock(w.canvas()->mutex());
  platform::PixelRect r{w.canvas()->width(), w.canvas()->height(), 0, 0};
  for (int y = 0; y < w.canvas()->height(); ++y)
    for (int x = 0; x < w.canvas()->width(); ++x)
      if (!(w.canvas()->pixel(x, y) == ground))
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
  return r;
}

// Texts of a preview that stood on each other, the label of the air-gap band on a note line
// and a dimension's label on a note beside it: each keeps a pixel's gap to every other text of
// its preview.
TEST(TemplatePreviewTexts, TextsThatStoodOnEachOtherKeepApartFromEveryText) {
  struct Case {
    const char* preview;
    std::vector<std::string> moved;
  } cases[] = {
      {"Magnet-Sector", {"2/3 AIRGAP", "Magnet types: Arc:1, Rectangle:3, Rectangle with curve: 4"}},
      {"STATOR_3", {"B1", "groove with Diameter SW", " if SW < 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview);
    auto device = std::make_unique<NotingWindow>();
    NotingWindow* w = device.get();
    auto before = gd_install(std::move(device));
    float aspect = 0;
    gd_init(aspect);
    model::previews::draw_template_preview(c.preview);
    const std::vector<NotingWindow::Text> texts = w->texts;
    std::vector<platform::PixelRect> boxes;
    for (const auto& t : texts) boxes.push_back(text_pixels(*w, t));
    for (const std::string& name : c.moved) {
      const auto at = std::find_if(texts.begin(), texts.end(),
                                   [&](const NotingWindow::Text& t) { return t.text == name; });
      ASSERT_NE(at, texts.end()) << name;
      const platform::PixelRect a = boxes[static_cast<std::size_t>(at - texts.begin())];
      for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].text == name) continue;
        const platform::PixelRect& b = boxes[k];
        const bool apart = a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
        EXPECT_TRUE(apart) << '"' << name << "\" " << a.x0 << ".." << a.x1 << " x " << a.y0
                           << ".." << a.y1 << ", \"" << texts[k].text << "\" " << b.x0 << ".."
                           << b.x1 << " x " << b.y0 << ".." << b.y1;
      }
    }
    gd_install(std::move(before));
  }
}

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
