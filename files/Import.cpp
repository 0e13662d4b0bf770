/*
 * Turns a foreign file's bytes into a bank: recognise tests the leading bytes in a fixed order,
 * sets loaded.kind and hands the bytes to the matching reader, which fills loaded.bank or raises a
 * Failure with an ImportCode. importBank passes those failures on and turns memory exhaustion into
 * code 2 and any other exception into code 99. The readInput functions share one wrapper, so every
 * read reports its failures in the same codes.
 */
#include "files/Import.h"

#include <algorithm>
#include <array>
#include <new>

#include "files/FileIO.h"
#include "files/FxbFile.h"
#include "files/Simulator.h"
#include "files/SysEx.h"
#include "files/Wave2VFxb.h"
#include "files/Waveterm.h"
#include "model/Failure.h"

namespace sondrel {
namespace {

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic)
{
    // A file shorter than the magic never matches.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

void loadFxb(LoadedBank& loaded, std::span<const std::uint8_t> bytes, int imageType)
{
    FxbFile fxb;
    std::string reason;
    if (!fxb.parse(bytes, &reason)) {
        throw Failure(kImportBadFxb, "not a valid FXB bank: " + reason);
    }
    // A snapshot is also a chunk bank, so it must be tested before loadWave2V would take it.
    if (isSimulatorSnapshot(fxb)) {
        loaded.kind = FileKind::Simulator;
        loadSimulatorChunk(fxb, loaded.bank, imageType);
        return;
    }
    loaded.kind = fxb.isChunkBank() ? FileKind::Wave2VChunk : FileKind::Wave2VRegular;
    if (!loadWave2V(loaded.bank, fxb, &reason)) {
        throw Failure(kImportBadFxb, "not a Wave 2.V bank that can be read: " + reason);
    }
}

// The Waveterm readers fill a 64 KiB address space; the bank comes from its start
// and takes the name found at the name address.
template <typename Parse> void loadWaveterm(LoadedBank& loaded, Parse parse, int imageType)
{
    // The parsers write into a zero-filled buffer, so addresses a file does not set read as zero.
    std::vector<std::uint8_t> memory(kWavetermMemorySize, 0);
    std::string reason;
    if (!parse(memory.data(), &reason)) {
        // recognise sets loaded.kind before the call, and that kind selects code 5 or 6 and the
        // message.
        const bool isB = loaded.kind == FileKind::WavetermB;
        throw Failure(
            isB ? kImportBadWavetermB : kImportBadWavetermA,
            std::string(isB ? "not a valid Waveterm B file: " : "not a valid Waveterm A file: ") +
                reason);
    }
    loaded.bank.loadImage(memory.data(), imageType);
    const std::string name = wavetermBankName(memory.data());
    // An empty name keeps the bank's name as loadImage left it.
    if (!name.empty()) {
        loaded.bank.setName(name);
    }
}

void recognise(LoadedBank& loaded, std::span<const std::uint8_t> bytes, int imageType)
{
    if (startsWith(bytes, kSysExHeader)) {
        loaded.kind = FileKind::SysEx;
        const auto image = decodeSysEx(bytes);
        loaded.bank.loadImage(image.data(), imageType);
    } else if (bytes.size() >= 4 && readBE32(bytes.data()) == kFxbChunkMagicValue) {
        loadFxb(loaded, bytes, imageType);
    } else if (startsWith(bytes, kWavetermBMagic)) {
        loaded.kind = FileKind::WavetermB;
        loadWaveterm(
            loaded,
            [&](std::uint8_t* memory, std::string* reason) {
                return parseWavetermB(bytes, memory, reason);
            },
            imageType);
    } else if (!bytes.empty() && bytes[0] == kWavetermADataRecord) {
        loaded.kind = FileKind::WavetermA;
        loadWaveterm(
            loaded,
            [&](std::uint8_t* memory, std::string* reason) {
                return parseWavetermA(bytes, memory, reason);
            },
            imageType);
    } else {
        // Anything unrecognised must at least fill a memory image; a 100-byte file ends here with
        // code 7.
        if (bytes.size() < kImageSize) {
            throw Failure(kImportUnrecognised, "not a recognised bank file");
        }
        loaded.kind = FileKind::RawImage;
        loaded.bank.loadImage(bytes.data(), imageType);
    }
}

// The read's failures in the import's codes.
template <typename Read> std::vector<std::uint8_t> readInput(Read read)
{
    try {
        return read();
    } catch (const Failure& f) {
        // Goes through inputFailure, so an unreadable file gains the "cannot read: " prefix and
        // other codes pass unchanged.
        throw inputFailure(f);
    } catch (const std::bad_alloc&) {
        throw Failure(kImportTooLarge, "out of memory");
    }
}

} // namespace

std::vector<std::uint8_t> readInputFile(const std::string& path, Waiting waiting)
{
    return readInput([&] { return readWholeFile(path, kMaxInputFileSize, waiting); });
}

std::vector<std::uint8_t> readInputStream(int fd)
{
    return readInput([&] { return readWholeStream(fd, kMaxInputFileSize); });
}

std::vector<std::uint8_t> readInputRest(FileReader& file)
{
    return readInput([&] { return file.readRest(); });
}

Failure inputFailure(const Failure& failure)
{
    if (failure.code() == kImportUnreadable) {
        return Failure(kImportUnreadable, std::string("cannot read: ") + failure.what());
    }
    return failure;
}

LoadedBank importBank(std::span<const std::uint8_t> bytes, int imageType)
{
    try {
        LoadedBank loaded;
        recognise(loaded, bytes, imageType);
        return loaded;
    } catch (const Failure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Failure(kImportTooLarge, "out of memory");
    } catch (const std::exception& e) {
        throw Failure(kImportUnexpected, e.what());
    }
}

LoadedBank importFile(const std::string& path, int imageType)
{
    return importBank(readInputFile(path), imageType);
}

} // namespace sondrel
