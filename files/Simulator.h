// Korvane simulator snapshots: an 'FBCh' FXB bank with fx id 'Krvn' whose chunk
// (65764 bytes as written) is the instrument's memory and some state bytes:
//   000D         tuning, one byte for every program
//   0400         the 5120-byte PPG memory image
//   1804..2FFF   fixed state bytes (written only)
//   4000..FFFF   operating-system area; its byte EFFD holds the system's version
//   10004, 1005C fixed state bytes (written only)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sondrel {

class Bank;
class FxbFile;

inline constexpr std::size_t kSimulatorChunkSize = 0x100E4;
inline constexpr std::size_t kSimulatorFileSize = 65927;
// The reader looks at chunk bytes up to FFFF.
inline constexpr std::size_t kSimulatorMinChunkSize = 0x10000;

// True for an 'FBCh' bank with fx id 'Krvn'; an 'FxBk' bank with that id is no snapshot.
[[nodiscard]] bool isSimulatorSnapshot(const FxbFile& fxbFile);

// Loads the memory image of a snapshot into bank. The image type comes from the
// operating-system version when a system is loaded, from fallbackType (-1, 2 or 3)
// otherwise. Raises Failure code 3 for a file that holds no chunk of 65536 bytes.
void loadSimulatorChunk(const FxbFile& fxbFile, Bank& bank, int fallbackType);

// A fresh snapshot holding the bank (kSimulatorFileSize bytes).
std::vector<std::uint8_t> buildSimulatorFxb(const Bank& bank);

// Writes the snapshot atomically: 0 on success, 1 on failure with the reason in *reason.
int writeSimulatorFxb(const Bank& bank, const std::string& path, std::string* reason = nullptr);

} // namespace sondrel
