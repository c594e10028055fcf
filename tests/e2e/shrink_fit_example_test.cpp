// examples/shrink_fit.qsl under `quelm -b`: a hub shrunk into a ring by both press-fit methods
// against the thick-cylinder solution, the eigenfrequencies of a free ring against the thin
// ring, and the pictures of both models, which show the coloured parts and not the legend
// alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "example_runs.h"

namespace quelm::test {
namespace shrink_fit_example_test {
namespace {

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ShrinkFitExample, PressuresStressesFrequenciesAndPicturesOfBothModels) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "shrink_fit.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "shrink_fit.qsl");
  // Lame: 31.5 N/mm2 in the joint; 73.5 N/mm2 von Mises at the bore, the bore elements' mean
  // a little inside it.
  const double p1 = printed(run.log, "first method : joint pressure");
  const double p2 = printed(run.log, "second method: joint pressure");
  EXPECT_NEAR(p1, 31.5, 0.03 * 31.5) << run.log;
  EXPECT_NEAR(p2, p1, 0.01 * p1) << run.log;
  const double m1 = printed(run.log, "first method : von Mises in the ring");
  const double m2 = printed(run.log, "second method: von Mises in the ring");
  EXPECT_NEAR(m1, 73.5, 0.05 * 73.5) << run.log;
  EXPECT_NEAR(m2, m1, 0.01 * m1) << run.log;
  // Three rigid modes below 1 Hz, then the pairs of the thin ring (318.8 and 901.7 Hz), which
  // the linear triangles of the mesh make about 3.5 % stiffer.
  struct Mode {
    int k;
    double f, tolerance;
  };
  for (const Mode& m : {Mode{1, 0.0, 1.0}, Mode{2, 0.0, 1.0}, Mode{3, 0.0, 1.0},
                        Mode{4, 318.8, 0.04 * 318.8}, Mode{5, 318.8, 0.04 * 318.8},
                        Mode{6, 901.7, 0.04 * 901.7}, Mode{7, 901.7, 0.04 * 901.7}}) {
    const double f = printed(run.log, "mode " + std::to_string(m.k) + ":");
    EXPECT_NEAR(f, m.f, m.tolerance) << "mode " << m.k << "\n" << run.log;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.file("mode4.txt")));
  // Every picture holds the elements of its model in colour: far more filled polygons than
  // the legend's boxes.
  for (const char* picture : {"shrink_fit_mises.svg", "shrink_fit_displ.svg", "shrink_fit_picture.svg",
                              "mode4.svg"}) {
    ASSERT_TRUE(std::filesystem::exists(dir.file(picture))) << picture;
    EXPECT_GT(count_of(read_file(dir.file(picture)), "<polygon"), 300) << picture;
  }
  const std::string joint = read_file(dir.file("shrink_fit_joint.svg"));
  EXPECT_NE(joint.find("Fugenpress. [N/mm^2]"), std::string::npos);
  if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "no convert";
  EXPECT_GT(std::filesystem::file_size(dir.file("mode4.gif")), 1000u);
  // The movie's frames are gone, the model's own pictures stay.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

}  // namespace
}  // namespace shrink_fit_example_test
}  // namespace quelm::test
