// The J(H) and B(H) list file reader (".jhb") of the curve menu. The first byte of the input,
// which is also the first byte of the file, chooses the curve kind and whether the values are
// J or B.
#include "calc/losses/jh_list_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  static constexpr int kKinds[4] = {model::kCurveMagnetFamily, model::kCurveSoftIron,
                                    model::kCurveMagnet, 3};
  const int kind = kKinds[data[0] & 3];
  const int input_b = (data[0] >> 2) & 1;
  std::string name = fuzz::input_file(data, size, "curves.jhb");
  std::string title;
  calc::McTable b{}, h{};
  // Read or refused, either is an answer: the fuzzer looks for what else happens.
  (void)calc::open_list_file_jh(name, title, b, h, kind, input_b);
  return 0;
}
