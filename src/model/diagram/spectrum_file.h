// The spectrum file: the amplitudes of a Fourier analysis, one line per order, written on
// request from the bar spectra and the evaluation along lines.
//
// Layout (each line "(A)" unless given): 80 blanks; "  *** Fourier Spectrum ***    " (30
// characters); 80 blanks; "(2A)" "Order  " and the 40-character title; 80 blanks; 80 blanks;
// then for every order m = 0 .. c "(I3, G17.3)" m and the amplitude of order m.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// The proposed name part and extension of the spectrum file.
inline constexpr std::string_view kSpectrumFileName = "FFT";

// Writes the orders 0 .. count of the amplitudes (amplitudes[m] for order m; orders beyond the
// table are not written) with the title (cut or padded to 40 characters). The file name is
// asked for in the output-file dialog, proposing "FFT.FFT" in the current directory (a script
// run takes the proposal); an existing file of that name is replaced. A count of 0 or less or a
// cancelled dialog writes nothing.
void write_fourr(std::span<const float> amplitudes, int count, std::string_view title);

}  // namespace quelm::model
