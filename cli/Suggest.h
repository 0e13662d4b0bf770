// "Did you mean" for mistyped command, option and format names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sondrel::cli {

// " (did you mean 'PREFIXname'?)" for the closest known name within a small
// edit distance, or "" when none is close.
std::string didYouMean(std::string_view given, const std::vector<std::string>& known,
                       std::string_view prefix = "");

} // namespace sondrel::cli
