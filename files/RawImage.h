// The raw memory image file: the bare 5120-byte PPG Wave 2.2/2.3 image with no
// header, as the "Binary" and "Waveterm B" export entries write it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Bank.h"

namespace sondrel {

// The bank stored (programs 0..99 and the combiprograms) into a zeroed image.
std::vector<std::uint8_t> buildRawImage(const Bank& bank);

// 0 on success, 1 on failure (reason in *reason when given); never leaves a partial file.
int writeRawImage(const Bank& bank, const std::string& path, std::string* reason = nullptr);

} // namespace sondrel
