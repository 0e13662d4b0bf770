// Every bank file format in one place.
//
// kBankFormats, one row per format a bank is written in: the native file, then the eight
// entries of File > Export... in the order of its filter. A row holds the format's name
// for the command-line tool (convert --to), its extension, its entry in the GUI's file
// filter, its description, its place in that filter, and how its file is built and
// written. Adding a format is adding a row.
//
// The kinds of file a bank is read from (FileKind) have their texts here too, in the
// order in which the import tries them (files/Import.h), and the entries of the import's
// file filter are made from the same texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sondrel {

class Bank;

struct BankFormat {
    const char* name;        // the command-line tool's name for it
    const char* extension;   // without the dot
    const char* filterEntry; // its entry in the GUI's file filter
    const char* description; // for people; null: the filter entry without its pattern
    int filterIndex;         // 1-based place in File > Export...'s filter; 0: File > Save's
    std::vector<std::uint8_t> (*build)(const Bank& bank); // the whole file
    // The export's writer, atomic: 0 on success, 1 on failure with the reason in *reason
    // (null for the native file, which the document writes).
    int (*write)(const Bank& bank, const std::string& path, std::string* reason);
};

// The export entries keep the name the GUI knows them by.
using ExportFormat = BankFormat;

extern const std::array<BankFormat, 9> kBankFormats;
// The rows of File > Export..., by filter index 1..8.
extern const std::span<const BankFormat> kExportFormats;

// The native file's row, the first.
const BankFormat& nativeFormat();

// Null when there is no such format or entry.
const BankFormat* findBankFormat(std::string_view name);
const ExportFormat* findExportFormat(int filterIndex);
const ExportFormat* findExportFormat(std::string_view name);

// The row's description, or its filter entry without the " (*.ext)" pattern.
std::string formatDescription(const BankFormat& format);

// File > Import...'s filter in the resource form, "name (*.x)|*.x|...||", ending with the
// entry for every file; the type question follows for every entry but the first.
const char* importFilter();

} // namespace sondrel
