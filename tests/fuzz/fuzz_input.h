// What every fuzz target of a file reader shares: the program state set up once for a run
// without a console, and the input handed to the reader as a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quelm::fuzz {

// Sets the program up once: default state, no console, nothing asked.
void setup_once();
// Writes the input into this process's scratch file with the extension and returns its path.
std::string input_file(const std::uint8_t* data, std::size_t size, const std::string& extension);

}  // namespace quelm::fuzz
