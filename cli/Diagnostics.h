// Messages for people on standard error, each line starting with the tool's name.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace sondrel::cli {

// "sondrel-cli: MESSAGE", with control characters and bytes that are not UTF-8
// shown as '?', so that the message stays one line.
void printError(std::string_view message);

// "sondrel-cli: PATH: REASON (code N)"
void printFileError(const std::string& path, const std::exception& error);

} // namespace sondrel::cli
