// The file selection box and the name prompt of the mask FSELBOX, laid over the screen and
// taken away again when they end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::msk {

// Names shown on one page of the box, and at most how many a listing holds.
inline constexpr int kBoxPageNames = 10;
inline constexpr int kBoxMaxNames = 100;
inline constexpr int kBoxNameLength = 40;

// The names of the files matching the pattern (its trailing blanks dropped; a blank within it
// belongs to a folder or a name), each whole, blank padded or cut to `name_length`, at most
// `max_count`, in the order the file system gives them.
void mskdir_list(std::string_view pattern, int max_count, std::vector<std::string>& names,
                 int name_length = kBoxNameLength);

// Lets the user pick a file of the directory matching the filter, ten names to a page. The
// edited pattern goes back to `directory` (up to its last separator) and `filter`; `chosen`
// 1 and the name in `name` when one was picked, 0 when the user quit.
void mskfsel_box(std::string& directory, std::string& filter, std::string& name, int& chosen);

// Asks for one name below the prompt; `confirmed` 1 when a name was entered.
void mskask_name(std::string_view prompt, std::string& answer, int& confirmed);

}  // namespace quelm::msk
