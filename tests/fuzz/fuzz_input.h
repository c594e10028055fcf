// What every fuzz target of a file reader shares: the program state set up once for a run
// without a console, and the input handed to the reader as a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quelm::fuzz {

// Sets the program up once: default state, no console, nothing asked.
void setup_once();
// Writes the input as the file `name` in this process's scratch folder (in memory where
// /dev/shm is there, and holding nothing else, so that readers that look a name up in a folder
// find only it) and returns its path.
std::string input_file(const std::uint8_t* data, std::size_t size, const std::string& name);
// The input as a file, opened as a text file on a unit of the program (0: it cannot be opened).
int input_unit(const std::uint8_t* data, std::size_t size, const std::string& name);
// Closes a unit of `input_unit`, keeping the file.
void close_unit(int& unit);
// Makes the scratch folder of `input_file` the current directory (once): for the readers that
// look their file up, or write one, in the current directory.
void enter_scratch();

}  // namespace quelm::fuzz
