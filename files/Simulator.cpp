/*
 * Builds and reads simulator snapshots, chunk banks whose chunk follows a fixed memory layout.
 * snapshotOf fills a fresh chunk with the tuning byte, the stored memory image and the fixed state
 * runs. loadSimulatorChunk reads the image back with a type taken from the system version byte and
 * copies the tuning byte into every program. The static_asserts bind the constants of both headers
 * and the run table to one layout.
 */
#include "files/Simulator.h"

#include <algorithm>
#include <array>
#include <new>

#include "files/FxbFile.h"
#include "model/Bank.h"
#include "model/Failure.h"

namespace sondrel {
namespace {

constexpr std::size_t kTuningAt = 0x000D;
constexpr std::size_t kImageAt = 0x0400;
constexpr std::size_t kSystemAreaAt = 0x4000;
constexpr std::size_t kSystemAreaEnd = 0x10000;
constexpr std::size_t kSystemVersionAt = 0xEFFD;
constexpr std::uint32_t kSimulatorFxId = fourCC("Krvn");
// Written when the bank has no program to take the tuning from: the default 40 (440 Hz).
constexpr std::uint8_t kDefaultTuning = 40;

constexpr int kWave22Type = 2;
constexpr int kWave23Type = 3;

struct SystemVersion {
    std::uint8_t version;
    int imageType;
};

// A version byte not listed here falls back to the caller's type, as does a system area of zeros.
constexpr std::array<SystemVersion, 3> kSystemVersions{{
    {0x00, kWave22Type},
    {0x05, kWave23Type},
    {0x45, kWave23Type},
}};

// A pattern of bytes written repeats times from offset on.
struct StateRun {
    std::size_t offset;
    std::array<std::uint8_t, 6> pattern;
    std::size_t patternLength;
    std::size_t repeats;
};

// Each pattern is copied repeats times back to back: the run at 0x1845 writes 0x03 over the 17
// bytes up to 0x1855, and the one at 0x1856 fills 30 bytes.
constexpr std::array<StateRun, 8> kStateRuns{{
    {0x1804, {0x1A, 0x05, 0x2F, 0xEB}, 4, 1},
    {0x1842, {0xFF}, 1, 1},
    {0x1845, {0x03}, 1, 17},
    {0x1856, {0x98, 0x00, 0x00, 0x20, 0x00, 0x20}, 6, 5},
    {0x2FEB, {0xFF}, 1, 1},
    {0x2FEC, {0x18, 0x42}, 2, 10},
    {0x10004, {0xFE}, 1, 1},
    {0x1005C, {0x00}, 1, 1},
}};

static_assert(kImageAt + kImageSize <= 0x1804);
static_assert(kSimulatorMinChunkSize == kSystemAreaEnd);
// 160 header bytes, 0x100E4 (65764) chunk bytes and the 3 trailer bytes of createChunkBank make
// 65927.
static_assert(kSimulatorFileSize == kFxbChunkAt + kSimulatorChunkSize + 3);

constexpr bool runsFitTheChunk()
{
    for (const StateRun& run : kStateRuns) {
        // A run starting below 0x10000 must also end by 0x4000, so state bytes never reach into
        // the operating-system area.
        if (run.offset + run.patternLength * run.repeats > kSimulatorChunkSize ||
            (run.offset < kSystemAreaEnd &&
             run.offset + run.patternLength * run.repeats > kSystemAreaAt)) {
            return false;
        }
    }
    return true;
}
static_assert(runsFitTheChunk(),
              "state bytes lie in the chunk and outside the operating-system area");

int imageTypeOf(const std::uint8_t* chunk, int fallbackType)
{
    const bool systemLoaded = std::any_of(chunk + kSystemAreaAt, chunk + kSystemAreaEnd,
                                          [](std::uint8_t b) { return b != 0; });
    if (!systemLoaded) {
        return fallbackType;
    }
    for (const SystemVersion& v : kSystemVersions) {
        if (chunk[kSystemVersionAt] == v.version) {
            return v.imageType;
        }
    }
    return fallbackType;
}

// A fresh snapshot holding the bank.
FxbFile snapshotOf(const Bank& bank)
{
    FxbFile file;
    if (!file.createChunkBank(kSimulatorChunkSize)) {
        // createChunkBank fails only on a size of 2^31 or more or when memory runs out; the size
        // here is fixed, so a failure is reported as memory.
        throw std::bad_alloc();
    }
    file.setHeaderWord(kFxbFxId, kSimulatorFxId);
    std::uint8_t* chunk = file.chunk();
    chunk[kTuningAt] = bank.programCount() > 0
                           ? static_cast<std::uint8_t>(bank.program(0).global[kTuning])
                           : kDefaultTuning;
    bank.storeImage(chunk + kImageAt, 0, 99);
    for (const StateRun& run : kStateRuns) {
        for (std::size_t k = 0; k < run.repeats; ++k) {
            std::copy_n(run.pattern.begin(), run.patternLength,
                        chunk + run.offset + k * run.patternLength);
        }
    }
    return file;
}

} // namespace

bool isSimulatorSnapshot(const FxbFile& fxbFile)
{
    return fxbFile.isChunkBank() && fxbFile.fxId() == kSimulatorFxId;
}

void loadSimulatorChunk(const FxbFile& fxbFile, Bank& bank, int fallbackType)
{
    const std::uint8_t* chunk = fxbFile.chunk();
    // imageTypeOf reads up to offset FFFF, so a shorter chunk is refused before any read.
    if (chunk == nullptr || fxbFile.chunkSize() < kSimulatorMinChunkSize) {
        throw Failure(3, "the simulator snapshot is too short");
    }
    bank.loadImage(chunk + kImageAt, imageTypeOf(chunk, fallbackType));
    // The single tuning byte replaces the tuning of every loaded program, the reverse of
    // snapshotOf taking it from program 0.
    for (int i = 0; i < bank.programCount(); ++i) {
        bank.program(i).global[kTuning] = chunk[kTuningAt];
    }
}

std::vector<std::uint8_t> buildSimulatorFxb(const Bank& bank)
{
    return snapshotOf(bank).fileBytes();
}

int writeSimulatorFxb(const Bank& bank, const std::string& path, std::string* reason)
{
    return snapshotOf(bank).save(path, reason) ? 0 : 1;
}

} // namespace sondrel
