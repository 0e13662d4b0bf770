// What kind of file a bank was read from: the native bank stream or one of the
// foreign formats that the import recognises by content.
#pragma once

#include "model/Bank.h"

namespace sondrel {

enum class FileKind {
    Native,
    SysEx,
    Wave2VRegular,
    Wave2VChunk,
    Simulator,
    WavetermB,
    WavetermA,
    RawImage,
};

// A short description for people, from the table of formats (files/Formats.cpp).
const char* fileKindText(FileKind kind);

// True for the kinds that carry a PPG memory image.
bool holdsMemoryImage(FileKind kind);

// A bank together with the kind of file it came from.
struct LoadedBank {
    Bank bank{kDocumentPrograms, kDocumentCombis};
    FileKind kind = FileKind::Native;
};

} // namespace sondrel
