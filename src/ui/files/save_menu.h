// The save menu of the main-menu item QUIT.
#pragma once

namespace quelm::ui {

// Answers of `fem_savefile`.
inline constexpr int kSaveClose = 1;     // "Save  & close model"
inline constexpr int kSaveAsClose = 2;   // "Save file as & close model"
inline constexpr int kSaveContinue = 3;  // "save as  & continue"
inline constexpr int kSaveReturn = 4;    // "RETURN"

// Shows the mask MFSAVEFI, runs its menu from item 1 and returns the chosen item 1..4.
int fem_savefile();

}  // namespace quelm::ui
