// convert --out-dir: a batch of inputs converted into one folder on several threads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sondrel {
struct BankFormat;
}

namespace sondrel::cli {

// Converts every input into dir, each output named after its input with the format's
// extension. `jobs` threads read and convert; the writes wait for their syncs on
// threads of their own, so that the disk works on many at once. Messages come in
// input order, exactly as converting the files one by one prints them; returns the
// exit status.
int convertBatch(const std::vector<std::string>& inputs, const std::filesystem::path& dir,
                 const BankFormat& format, int imageType, int jobs);

} // namespace sondrel::cli
