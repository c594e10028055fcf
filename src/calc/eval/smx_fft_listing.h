// The inductances of the SM windings over the rotor positions of whole slot pitches and their
// Fourier series: the listing of all pairs (extension "FFT") and the diagram of one pair.
#pragma once

#include <functional>
#include <string_view>

namespace quelm::calc {

// Output types of the listing (`PRTFFT`).
inline constexpr int kFftValues = 0;  // L at every position
inline constexpr int kFftSeries = 1;  // mean, amplitude and phase per harmonic

// `fft_matrix`: writes "<model name>.FFT" in the current directory (an existing file is kept
// as its backup, the name and "~"): the header with the SM windings, their turns and numbers of
// sub-windings, then for every pair i <= j the values or the Fourier coefficients over
// `nsslot` / 2 harmonics (`fft_mtx`). A name the file system cannot take is reported and
// nothing is written; without SM windings the header is followed by no pairs. `show_file`,
// when given, first shows the user where the listing goes: the directory and the model name.
using ListingFileDisplay = std::function<void(std::string_view directory, std::string_view name)>;
void fft_matrix(int prtfft, int nsslot, int nlayer, const ListingFileDisplay& show_file = {});

// `fft_one_element`: the inductance of SM windings `key1` and `key2` at the `nsslot`
// positions and its Fourier series, drawn in the graphics window.
void fft_one_element(int key1, int key2, int nsslot, int nlayer);

}  // namespace quelm::calc
