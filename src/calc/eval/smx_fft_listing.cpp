/*
 * Turns the SM-winding tables and the matrix in the program state into a text listing of all
 * winding pairs, or a drawing of one pair. fft_matrix settles the name first, then moves an
 * earlier listing to its backup, opens the new file, and leaves the header to write_header and the
 * pairs to fft_mtx. fft_one_element takes samples, computes their series and draws both without a
 * file.
 */
#include "calc/eval/smx_fft_listing.h"

#include <span>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/winding_branch_inductance.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_checks.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/windings/winding_branches.h"

namespace quelm::calc {

namespace smx_fft_listing {
namespace {

constexpr std::size_t kNameShown = 40;
constexpr std::size_t kWindingNameShown = 15;

const std::string kStars = " " + std::string(58, '*') + " ";

void line(int unit, std::string_view text) { io::write_fmt(unit, "( A60 )", text); }

void write_header(int unit, std::string_view model, int prtfft, int harmonics) {
  const model::WindingBranches& wb = model::winding_branches();
  const int branches = model::get_numwn();
  const std::string shown = blank_pad(first_chars(model, kNameShown), kNameShown);
  line(unit, kStars);
  line(unit, " ***  STRUCTURE AND INDUCTANCES MATRIX OF SM-WINDINGS   ***  ");
  line(unit, kStars);
  line(unit, " ");
  io::write_fmt(unit, "( 2A40 )", " Name of file                         : ", shown);
  io::write_fmt(unit, "( A40, 2I5 )", " Number of windings                   = ", branches);
  io::write_fmt(unit, "( A40, 2I5 )", " Number of sub-windings               = ",
                static_cast<int>(smx().table.size()));
  io::write_fmt(unit, "( A40, 2I5 )", " Number of harmonics                  = ", harmonics);
  line(unit, " ");
  line(unit, "             ***  Windings  Structure  ***                  ");
  line(unit, " ");
  line(unit, "  No.      Key:       Winding name:    Turns:  Num. of S-B: ");
  line(unit, " ");
  for (int i = 1; i <= branches; ++i) {
    // The first pass sets the walk to the first record and each later one steps on from there, so
    // the passes have to run in order.
    const int key = model::set_wnptr(i == 1 ? model::kFirstRecord : model::kNextRecord, 0);
    const model::WnRecord& w = wb.records[static_cast<std::size_t>(key)];
    std::vector<std::int32_t> numbers, directions;
    const int members = model::read_wn_sw_list(model::kByKey, key, numbers, directions);
    io::write_fmt(unit, "( I5, I10, 5X, A15, F10.2, I10 )", i, key,
                  blank_pad(first_chars(w.name, kWindingNameShown), kWindingNameShown), w.turns,
                  members);
  }
  line(unit, " ");
  line(unit, prtfft == kFftValues ? " ***  Values of inductances for various rotor positions *** "
                                  : " ***     FFT coefficients of inductances: L_n,  phi_n   *** ");
  line(unit, " ");
  line(unit, kStars);
  // The name and the two counts come again without labels, ahead of the pairs.
  io::write_fmt(unit, "( 2A40 )", shown);
  io::write_fmt(unit, "( 2I5 )", branches, harmonics);
}

}  // namespace
}  // namespace smx_fft_listing

void fft_matrix(int prtfft, int nsslot, int nlayer, const ListingFileDisplay& show_file) {
  using namespace smx_fft_listing;
  const std::string model = io::output_stem();
  if (show_file) show_file(kCurrentDir, model);
  const std::string name = file_make_name(kCurrentDir, model, "FFT", 0);
  // Tested before the backup is made, so that a name that cannot be used leaves an existing
  // listing where it is.
  if (model.empty() || io::unusable_name(model + ".FFT")) {
    io::file_error(30, name);
    return;
  }
  // The previous listing is kept as the backup (the name and "~").
  int status = 0;
  io::file_keep_backup(name, status);
  // Going on after a failure could cost the earlier listing, so nothing is opened.
  if (status != 0) return;
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) return;
  // Whole-number division: 48 slots give 24 harmonics, 45 give 22.
  write_header(unit, model, prtfft, nsslot / 2);
  write_mess_at(24, 60, 5, " working...");
  int count = 0;
  fft_mtx(unit, prtfft, nsslot, nlayer, count, smx().matrix);
  write_mess_at(24, 60, -11, " ");
  // file_close takes the name by a reference it may alter, which the const name does not allow.
  std::string kept = name;
  io::file_close(unit, kept, 1, io::kModeNew);
}

void fft_one_element(int key1, int key2, int nsslot, int nlayer) {
  std::vector<float> samples = branch_pair_inductance(key1, key2, nsslot, nlayer, smx().matrix);
  // calc_fourier_coeff sets count and coeffs, which draw_mtx_fourier needs, so the order of the
  // calls is fixed.
  int count = 0;
  FourierCoeffs coeffs{};
  calc_fourier_coeff(nsslot, samples, count, coeffs);
  draw_mtx_fourier(count, nsslot, coeffs, samples);
}

}  // namespace quelm::calc
