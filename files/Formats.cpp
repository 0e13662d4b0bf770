/*
 * Holds the table of bank formats that saving and export pick from, by name or filter index, and
 * builds the import filter string from it. Each Wave 2.V variant binds its FX version and file
 * length as template arguments, so the table stores plain function pointers. A private table gives
 * each FileKind its text and image flag.
 */
#include "files/Formats.h"

#include <algorithm>

#include "files/BankStream.h"
#include "files/FileKind.h"
#include "files/RawImage.h"
#include "files/Simulator.h"
#include "files/SysEx.h"
#include "files/Wave2VFxb.h"
#include "files/Waveterm.h"

namespace sondrel {
namespace {

// Fixes version and length at compile time, so each variant gets its own function pointer.
template <std::int32_t FxVersion, std::size_t FileLength>
std::vector<std::uint8_t> buildWave2V(const Bank& bank)
{
    return buildWave2VFxb(bank, FxVersion, FileLength);
}

// The writer counterpart; reason is passed through to the caller.
template <std::int32_t FxVersion, std::size_t FileLength>
int writeWave2V(const Bank& bank, const std::string& path, std::string* reason)
{
    return writeWave2VFxb(bank, path, FxVersion, FileLength, reason);
}

constexpr auto kSteinberg = kWave2VSteinbergFileLength;
constexpr auto kWaldorf = kWave2VWaldorfFileLength;
// The SysEx entry is in the import's filter too.
constexpr int kSysExFilterIndex = 4;

// Lookups go by kind, so the array order need not follow the enum.
struct FileKindRow {
    FileKind kind;
    const char* text;
    bool holdsMemoryImage;
};

// In the order the native reader and then the import try them.
constexpr std::array<FileKindRow, 8> kFileKinds{{
    {FileKind::Native, "Sondrel bank", false},
    {FileKind::SysEx, "Wave V8 SysEx dump", true},
    {FileKind::Simulator, "Korvane simulator snapshot", true},
    {FileKind::Wave2VRegular, "Wave 2.V bank (regular)", false},
    {FileKind::Wave2VChunk, "Wave 2.V bank (chunk)", false},
    {FileKind::WavetermB, "Waveterm B file", true},
    {FileKind::WavetermA, "Waveterm A file", true},
    {FileKind::RawImage, "raw memory image", true},
}};

// The match is dereferenced unchecked, so every FileKind must have a row here.
const FileKindRow& row(FileKind kind)
{
    return *std::find_if(kFileKinds.begin(), kFileKinds.end(),
                         [kind](const FileKindRow& r) { return r.kind == kind; });
}

} // namespace

// The native entry comes first, with filter index 0 and no writer in the last slot; every other
// entry has its own nonzero index.
constinit const std::array<BankFormat, 9> kBankFormats{{
    {"sdr", "sdr", "Sondrel files (*.sdr)", "Sondrel bank (the native file)", 0, writeBankStream,
     nullptr},
    {"wave2v-steinberg", "fxb", "Waldorf Wave 2.V .FXB files (Steinberg) (*.fxb)", nullptr, 1,
     buildWave2V<kWave2VVersion1, kSteinberg>, writeWave2V<kWave2VVersion1, kSteinberg>},
    {"wave2v-waldorf", "fxb", "Waldorf Wave 2.V .FXB files (Waldorf) (*.fxb)", nullptr, 2,
     buildWave2V<kWave2VVersion1, kWaldorf>, writeWave2V<kWave2VVersion1, kWaldorf>},
    {"wave2v-123", "fxb", "Waldorf Wave 2.V >= V1.2.3 .FXB files (Waldorf) (*.fxb)", nullptr, 3,
     buildWave2V<kWave2VVersion123, kWaldorf>, writeWave2V<kWave2VVersion123, kWaldorf>},
    {"syx", "syx", "Wave V8 SysEx files (*.syx)", nullptr, kSysExFilterIndex, buildSysEx,
     writeSysEx},
    {"korvane", "fxb", "Korvane .FXB files (*.fxb)", nullptr, 5, buildSimulatorFxb,
     writeSimulatorFxb},
    {"waveterm-a", "usr", "Waveterm A .USR files (*.usr)", nullptr, 6, buildWavetermA,
     writeWavetermA},
    // The "Waveterm B" entry writes the plain image, exactly as "Binary" does.
    {"waveterm-b", "usr", "Waveterm B .USR files (*.usr)", nullptr, 7, buildRawImage,
     writeRawImage},
    {"bin", "bin", "Binary files (*.bin)", nullptr, 8, buildRawImage, writeRawImage},
}};

// Every entry but the native one, in table order, with filter indices 1 to 8.
constinit const std::span<const BankFormat> kExportFormats{kBankFormats.begin() + 1,
                                                           kBankFormats.end()};

const BankFormat& nativeFormat()
{
    return kBankFormats.front();
}

// Matches the first column only: "fxb" is an extension, not a name, and yields nullptr.
const BankFormat* findBankFormat(std::string_view name)
{
    const auto* found = std::find_if(kBankFormats.begin(), kBankFormats.end(),
                                     [name](const BankFormat& f) { return name == f.name; });
    return found == kBankFormats.end() ? nullptr : found;
}

// Only export entries are searched, so index 0 yields nullptr.
const ExportFormat* findExportFormat(int filterIndex)
{
    const auto found =
        std::find_if(kExportFormats.begin(), kExportFormats.end(),
                     [=](const ExportFormat& f) { return f.filterIndex == filterIndex; });
    return found == kExportFormats.end() ? nullptr : &*found;
}

const ExportFormat* findExportFormat(std::string_view name)
{
    const BankFormat* format = findBankFormat(name);
    // "sdr" is found but has filter index 0, so it is no export format.
    return format != nullptr && format->filterIndex != 0 ? format : nullptr;
}

std::string formatDescription(const BankFormat& format)
{
    if (format.description != nullptr) {
        return format.description;
    }
    const std::string entry = format.filterEntry;
    const std::string pattern = std::string(" (*.") + format.extension + ")";
    // "Wave V8 SysEx files (*.syx)" becomes "Wave V8 SysEx files"; an entry that does not end so
    // is returned whole.
    return entry.ends_with(pattern) ? entry.substr(0, entry.size() - pattern.size()) : entry;
}

const char* importFilter()
{
    // Built once and kept static, so the returned pointer stays valid; each entry adds
    // "TEXT|*.EXT|" and a last "|" ends the list, as in "All Files (*.*)|*.*||".
    static const std::string filter = [] {
        // Unchecked: an export entry with index kSysExFilterIndex must exist.
        const ExportFormat& sysEx = *findExportFormat(kSysExFilterIndex);
        const std::pair<const char*, const char*> entries[]{
            {"Waldorf Wave 2.V or Korvane .FXB files (*.fxb)", "fxb"},
            {sysEx.filterEntry, sysEx.extension},
            {"Waveterm A/B .USR files (*.usr)", "usr"},
            {"All Files (*.*)", "*"},
        };
        std::string text;
        for (const auto& [entry, extension] : entries) {
            text += std::string(entry) + "|*." + extension + "|";
        }
        return text + "|";
    }();
    return filter.c_str();
}

const char* fileKindText(FileKind kind)
{
    return row(kind).text;
}

bool holdsMemoryImage(FileKind kind)
{
    return row(kind).holdsMemoryImage;
}

} // namespace sondrel
