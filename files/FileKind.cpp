/*
 * Maps each FileKind to a short text for people and tells which kinds carry a memory image, each
 * by a switch that names every enumerator.
 */
#include "files/FileKind.h"

namespace sondrel {

const char* fileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Native:
        return "Sondrel bank";
    case FileKind::SysEx:
        return "Wave V8 SysEx dump";
    case FileKind::Wave2VRegular:
        return "Wave 2.V bank (regular)";
    case FileKind::Wave2VChunk:
        return "Wave 2.V bank (chunk)";
    case FileKind::Simulator:
        return "Korvane simulator snapshot";
    case FileKind::WavetermB:
        return "Waveterm B file";
    case FileKind::WavetermA:
        return "Waveterm A file";
    case FileKind::RawImage:
        return "raw memory image";
    }
    // Reached only for a value that names no enumerator, such as one cast from an integer.
    return "unknown";
}

bool holdsMemoryImage(FileKind kind)
{
    switch (kind) {
    case FileKind::SysEx:
    case FileKind::Simulator:
    case FileKind::WavetermB:
    case FileKind::WavetermA:
    case FileKind::RawImage:
        return true;
    case FileKind::Native:
    case FileKind::Wave2VRegular:
    case FileKind::Wave2VChunk:
        return false;
    }
    // Such a value is taken to carry no image.
    return false;
}

} // namespace sondrel
