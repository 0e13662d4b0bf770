/*
 * Prints one record as FILE, INDEX and NAME separated by tabs, with the file name passed through
 * displayBytes and the name through displayText.
 */
#include "cli/RecordLine.h"

#include <cstdio>

#include "cli/Text.h"

namespace sondrel::cli {

void printRecordLine(const std::string& file, std::size_t index, std::string_view latin1Name)
{
    std::printf("%s\t%zu\t%s\n", displayBytes(file).c_str(), index,
                displayText(latin1Name).c_str());
}

} // namespace sondrel::cli
