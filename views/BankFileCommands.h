// File > Import... and File > Export... of a bank document. Import replaces the
// whole bank with one read from a foreign file, recognised by its content; Export
// writes the bank in one of eight foreign formats. A failure shows one message
// that names the file and the reason and leaves the document as it was; a
// cancelled dialog is not a failure and shows nothing.
#pragma once

#include "files/Formats.h"

class CSondrelDoc;

// The import filter (the type question follows for every entry but the first).
inline const char* const kImportFilter = sondrel::importFilter();
// On success the document is marked modified and every view of it rebuilt.
void ImportBankFile(CSondrelDoc& document);
void ExportBankFile(CSondrelDoc& document);
