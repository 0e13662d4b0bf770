// The export: the eight foreign formats a bank can be written to, in the order of
// the save dialog's filter (string 131). The "Waveterm B" entry writes the plain
// 5120-byte image, exactly as "Binary" does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sondrel {

class Bank;

struct ExportFormat {
    int filterIndex;         // 1-based, as the save dialog reports it
    const char* filterEntry; // the filter entry's text
    const char* name;        // the command-line tool's name for it
    const char* extension;   // without the dot
};

inline constexpr std::array<ExportFormat, 8> kExportFormats{{
    {1, "Waldorf Wave 2.V .FXB files (Steinberg) (*.fxb)", "wave2v-steinberg", "fxb"},
    {2, "Waldorf Wave 2.V .FXB files (Waldorf) (*.fxb)", "wave2v-waldorf", "fxb"},
    {3, "Waldorf Wave 2.V >= V1.2.3 .FXB files (Waldorf) (*.fxb)", "wave2v-123", "fxb"},
    {4, "Wave V8 SysEx files (*.syx)", "syx", "syx"},
    {5, "Korvane .FXB files (*.fxb)", "korvane", "fxb"},
    {6, "Waveterm A .USR files (*.usr)", "waveterm-a", "usr"},
    {7, "Waveterm B .USR files (*.usr)", "waveterm-b", "usr"},
    {8, "Binary files (*.bin)", "bin", "bin"},
}};

// The entry of a filter index or a tool name; null when there is none.
const ExportFormat* findExportFormat(int filterIndex);
const ExportFormat* findExportFormat(std::string_view name);

// The whole file that the entry writes for the bank; empty for an index outside 1..8.
// The bank is not changed.
std::vector<std::uint8_t> exportBank(const Bank& bank, int filterIndex);

// Writes that file atomically; raises Failure code 1 when it cannot be written, and
// then the path is left as it was. Does nothing for an index outside 1..8.
void writeExport(const Bank& bank, int filterIndex, const std::string& path);

} // namespace sondrel
