// The two result files of the PM synchronous motor simulation, made to be read by numeric tools:
// the iron losses of the last load point over harmonics 1 to 50 ("<model>_IdIq_FFT.erg") and a
// one-row table of the general results of that load point ("<model>_IdIq.erg").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/materials/max_induct.h"

namespace quelm::calc {

inline constexpr int kPmokRegions = 4;  // loss regions of each side in the files
inline constexpr int kPmokHarmonics = 50;

// The column names of the loss regions: stator regions 1..4, then rotor regions 1..4; a name of
// four characters and a curve name of 25, both blank for a region below 1e-7 m^2.
struct PmokRegionNames {
  std::array<std::string, 2 * kPmokRegions> name;
  std::array<std::string, 2 * kPmokRegions> curve;
};

// The region names of the loss steps' regions and their curve names from `curves` (the curve
// list of `get_max_induct`): in pass j = 1..25 a region with a curve key m gets the name of the
// curve keyed m - (j - 1); the passes stop after the first in which any region found one.
PmokRegionNames pmok_region_names(const std::vector<model::CurveInUse>& curves);

// The file names: the model file's directory and base name with `suffix` in place of its
// extension.
std::string pmok_file_name(const std::string& model_file, const std::string& suffix);

// `print_data_pmok`: writes both files from the results of the last run, the curve names from
// `get_max_induct`. A file that cannot be opened or written is reported on the message line;
// the caller goes on either way.
void print_data_pmok();
// The same with the curve list given.
void write_pmok_files(const std::vector<model::CurveInUse>& curves);

}  // namespace quelm::calc
