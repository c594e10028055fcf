// Eddy-current losses of conducting magnets after a multi-position run: per magnet region and
// harmonic of the stored flux density, the loss of a conducting plate of the segment width in
// an alternating field, reduced by the skin effect and the finite segment length; and the skin
// factor of a magnet segment at the dominant loss frequency.
#pragma once

namespace quelm::calc {

// The magnet conductivity of the loss evaluation (S/m): the model's magnet conductivity word,
// which the magnet data, the device data and the magnet properties write (negated: the value of
// the magnets' own regions). At least 0 it is that of every conducting magnet; negative, each
// magnet takes its region's conductivity, and the word holds the negated value of the last one.
float shared_magnet_conductivity();
void set_shared_magnet_conductivity(float sigma);

// The magnet segment's width and axial length (m), with their defaults written back: a width
// not given (at most 0) becomes the widest magnet the last magnet scan found, the magnets
// scanned first when no scan found one yet (after a model was loaded, say); a length not given
// the iron length. Without magnets the width stays 0, and a plate of no width carries no eddy
// currents.
void magnet_segment_defaults(float& width, float& length);

// `calc_magnet_losses_pos`: the magnet losses of the machine (W) from the flux densities of the
// magnet element table stored at the operating point (i, j). The loss density of every
// conducting magnet element goes into the element table's loss-density column; the dominant
// frequency and penetration depth of the last counted order into the loss state, and from there
// into the control words (`hand_over_magnet_loss_words`). An order k
// counts above 0.01 T (k <= 3) or 0.06 T (k >= 4); with a force-path radius its width is at most
// the order's half wavelength there, for that order alone.
float calc_magnet_losses_pos(int i, int j);

// `calc_magnet_skin_factor`: the skin factor of a magnet segment at the dominant frequency of
// the last magnet analysed (penetration depth for a relative permeability of 1.1), times the
// factor of the finite segment length; also the penetration depth, handed over to the control
// words with the frequency (`hand_over_magnet_loss_words`). A segment without width or
// length gets its defaults (the scanned width, the iron length).
void calc_magnet_skin_factor();

// `hand_over_magnet_loss_words`: the frequency and penetration depth of the last magnet analysed
// (loss state) into the control words that the result bars read: word 49 the frequency (Hz),
// word 44 the depth in mm (left as it was when no depth was formed at a frequency above 0).
// Every magnet-loss evaluation calls it at its end.
void hand_over_magnet_loss_words();

}  // namespace quelm::calc
