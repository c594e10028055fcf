// The local date and time as text, for the date of a run and the protocol entries.
#pragma once

#include <string>

namespace quelm {

// The current local date as "%d:%m:%Y" and the date and time in the locale's "%c" form.
std::string get_date_dmy();
std::string get_date_text();

}  // namespace quelm
