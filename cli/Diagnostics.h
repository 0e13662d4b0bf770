// Messages for people on standard error, each line starting with the tool's name.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace sondrel::cli {

// "sondrel-cli: MESSAGE"
void printError(std::string_view message);

// "sondrel-cli: PATH: REASON (code N)"
void printFileError(const std::string& path, const std::exception& error);

} // namespace sondrel::cli
