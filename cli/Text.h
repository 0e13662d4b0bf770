// Record names are single-byte Latin-1 text; file names and arguments are whatever
// bytes the system hands over; everything the tool prints for people is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sondrel::cli {

// UTF-8 of a Latin-1 name for a terminal or a tab-separated line: control characters
// (C0, DEL and C1) become '?', so a name cannot break a line or steer the terminal.
std::string displayText(std::string_view latin1);

// UTF-8 of the bytes of a file name or an argument, for one line of a message:
// valid UTF-8 stays, and control characters and bytes that are not UTF-8 become '?',
// as control characters in names do.
std::string displayBytes(std::string_view bytes);

// A JSON string literal (quotes included) of a Latin-1 name, exact: control
// characters are escaped, everything else is UTF-8.
std::string jsonString(std::string_view latin1);

// The Latin-1 text of a UTF-8 argument; nothing when it holds a character outside
// Latin-1 or is not UTF-8.
std::optional<std::string> latin1FromUtf8(std::string_view utf8);

} // namespace sondrel::cli
