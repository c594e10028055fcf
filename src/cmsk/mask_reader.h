// The reader of the built-in masks: selects an entry by name and copies its screen and its
// fields into the mask library's buffers.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cmsk/builtin_masks.h"
#include "msk/msk_state.h"

namespace quelm::cmsk {

// The entry for a mask name: the base name (after the last "/", "\", ":" or "]", trailing
// blanks dropped) compared with the first as many characters of each entry name in table
// order, so "MFBCON.MAS" selects "MFBCON.MASK" and "MFMAG.MAS" does not select "MFMAGA.MASK".
// -1 when none fits.
int find_builtin_entry(std::span<const BuiltinMask> table, std::string_view name);

// Selects the built-in entry of the name; stops with "MSKOPEN_IOMASK: cannot find " and the base
// name when there is none.
void mskopen_iomask(std::string_view name);
// Reads the screen part of the selected entry into rows 1..22, columns 1..80 of the layer
// (text, attributes, double-width flags); width := 80; error := 1 when the entry is damaged.
void mskread_screen(int& width, msk::Layer& layer, int& error);
// Reads the mask "name" (the caller appends ".MAS") into the layer and appends its fields to
// the field table from index `next`; `next` ends one past the last field read; error := 1
// after a read error (damaged entry, unreadable type data, field table full).
void mskreadfile(std::string_view name, int& width, msk::Layer& layer,
                 std::vector<msk::MaskField>& fields, int& next, int& error);

// Reads the type data of one field from its free-form text; false when they cannot be read.
bool read_type_data(msk::MaskField& field, std::string_view text);

}  // namespace quelm::cmsk
