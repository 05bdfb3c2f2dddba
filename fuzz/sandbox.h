#pragma once
// A temporary folder that is drive C: and the current directory while a fuzzer runs; the
// input file that a target reads is written there anew for each input.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Makes the folder and the drive table on first use; the folder goes when the process ends.
void UseSandboxDrive();

// Writes the input to C:\<name>, replacing what was there.
void WriteInputFile(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
