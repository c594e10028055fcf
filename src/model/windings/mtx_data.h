// The region part of the inductance-matrix data file (extension "MTX"): the sequence of
// regions whose mutual inductances are computed, with its title.
//
// Layout, one text record per line:
//   three banner lines of 40 characters, " Name of file      :" and the file's name without
//   directory and extension (255 characters), " Title of file     :" and the title (40),
//   " Number of regions :" and the count (I5), a column header, then one line per region in
//   "( 2I5, A15, A20, G14.4 )": key, kind, the kind's text, the 6-character name right-aligned
//   in 20 columns, the turns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxMtxRegions = 250;
inline constexpr std::size_t kMtxNameLength = 6;
inline constexpr std::size_t kMtxTitleLength = 40;

// Kinds of a region in the sequence.
inline constexpr int kMtxSuperelement = 5;
inline constexpr int kMtxSubregion = 6;
inline constexpr int kMtxWinding = 7;

// One region of `mtx_region_list`.
struct MtxRegion {
  std::int32_t key = 0;
  std::int32_t kind = 0;
  std::string name;    // at most 6 characters
  float turns = 1.0f;  // turns, the factor of the region's test current
};

// Modes of `manage_mtx_data`.
inline constexpr int kMtxClear = 0;
inline constexpr int kMtxRead = 1;
inline constexpr int kMtxWrite = 2;

// A region list of a count below 0 or above 250.
inline constexpr int kMtxBadCount = 9001;
// A region whose turns are not a finite number.
inline constexpr int kMtxNotFinite = 9002;
inline constexpr const char* kMtxBadFile = " The MTX file is damaged: no region list read ";

// `manage_mtx_data`: mode 0 empties the sequence and the title; mode 1 reads the title and the
// sequence from the file open on `unit`; mode 2 writes the region part from the start of the
// file, with `file_name` as the name line. Other modes do nothing. Returns 0, or the IOSTAT of
// the failed read or write, kMtxBadCount or kMtxNotFinite; a failed read leaves title and
// sequence as they were.
int manage_mtx_data(int mode, int unit, std::string_view file_name, std::string& title,
                    std::vector<MtxRegion>& regions);
// The refusal of a region list that did not read from the file on `unit`: kMtxBadFile at the
// line read last, "The MTX file is damaged: no region list read (line 8 of a.MTX)", or at the
// line the unit refused with the bound of every text read ("(line 9 of a.MTX is longer than
// 1048576 characters)").
std::string mtx_read_refusal(int unit);

}  // namespace quelm::model
