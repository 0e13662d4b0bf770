#include "files/Wave2VFxb.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "files/FileIO.h"
#include "model/Bank.h"
#include "model/Failure.h"
#include "model/Wave2VLayout.h"

namespace sondrel {
namespace {

constexpr std::int32_t kBankVersion = 1;
// No real bank comes near this, and every announced slot is allocated before the walk.
constexpr std::int32_t kMaxChunkPrograms = 65536;
constexpr std::uint32_t kChunkRecordMagic = fourCC("FPCh");

// Decodes one big-endian chunk record as if it were a host-order 'FxCk' record of
// version 1; the caller has checked that 412 bytes are there.
void decodeChunkRecord(const std::uint8_t* record, Program& program)
{
    std::array<std::uint8_t, kWave2VRecordSize> host{};
    std::memcpy(host.data(), record, host.size());
    for (std::size_t at = 0; at < host.size(); at += 4) {
        if (at < kFxbProgramNameAt || at >= kFxbProgramParamsAt) {
            swapWordToHost(host.data() + at);
        }
    }
    writeHost32(host.data() + kFxbFxMagic, kFxbProgramMagic);
    writeHost32(host.data() + kFxbFxVersion, 1);
    writeHost32(host.data() + kFxbCount, kWave2VParamCount);
    program.decodeWave2V(host.data());
}

// Walks the records of an 'FBCh' bank's chunk that announces n programs, handing each
// program record to take with its slot; raises the first fault met.
template <typename Take> void walkChunkRecords(const FxbFile& fxbFile, std::int32_t n, Take take)
{
    const std::uint8_t* chunk = fxbFile.chunk();
    const std::size_t size = fxbFile.chunkSize();
    std::int32_t slot = 0;
    std::size_t at = 0;
    while (at < size) {
        if (size - at < kFxbHeaderSize) {
            throw Failure(kWave2VRecordOverrun, "a record header runs past the end of the chunk");
        }
        const std::uint8_t* r = chunk + at;
        if (readBE32(r + kFxbChunkMagic) != kFxbChunkMagicValue ||
            readBE32(r + kFxbFxMagic) != kChunkRecordMagic ||
            readBE32(r + kFxbFxId) != kWave2VFxId) {
            throw Failure(kWave2VBadRecord, "a record in the chunk is not a Wave 2.V program");
        }
        const std::int32_t count = readBE32s(r + kFxbFxVersion) >= kWave2VVersion123
                                       ? readBE32s(r + kFxbCount)
                                       : static_cast<std::int32_t>(readLE32(r + kFxbCount));
        // Records of any other size are not programs and take no slot.
        if (count == kWave2VParamCount) {
            if (slot == n) {
                throw Failure(kWave2VTooManyRecords, "the chunk holds more than the " +
                                                         std::to_string(n) +
                                                         " programs that the bank announces");
            }
            if (size - at < kWave2VRecordSize) {
                throw Failure(kWave2VRecordOverrun,
                              "a program record runs past the end of the chunk");
            }
            take(r, slot++);
        }
        const std::int32_t byteSize = readBE32s(r + kFxbByteSize);
        if (byteSize < 0 || static_cast<std::uint64_t>(byteSize) + 8 > size - at) {
            throw Failure(kWave2VRecordOverrun, "a record runs past the end of the chunk");
        }
        at += 8 + static_cast<std::size_t>(byteSize);
    }
}

// The records of an 'FBCh' bank's chunk into program slots 0..n-1 of the emptied bank.
// The chunk is checked whole before the slots are allocated: a broken file of a few
// hundred bytes that announces tens of thousands of programs costs no more than its size.
void loadChunkRecords(Bank& bank, const FxbFile& fxbFile, std::int32_t n)
{
    walkChunkRecords(fxbFile, n, [](const std::uint8_t*, std::int32_t) {});
    // Every slot starts from a default program, whatever the bank held before.
    bank.resize(0, 0);
    bank.resize(n, 0);
    walkChunkRecords(fxbFile, n, [&bank](const std::uint8_t* record, std::int32_t slot) {
        Program& p = bank.program(slot);
        decodeChunkRecord(record, p);
        p.isWave2V = true;
    });
}

// The n program chunks of an 'FxBk' bank into the emptied bank.
void loadProgramChunks(Bank& bank, const FxbFile& fxbFile, std::int32_t n)
{
    // The last program must lie in the file too, so the slots allocated below never
    // outnumber the records that the file holds.
    if (n > 0) {
        if (fxbFile.program(n - 1) == nullptr) {
            throw Failure(kWave2VBadRecord, "the file holds fewer than the " + std::to_string(n) +
                                                " programs that the bank announces");
        }
        // Program 0 sets the spacing of all: refused before the slots are allocated,
        // a short one cannot make 56 bytes of file cost a whole program.
        if (readHost32s(fxbFile.program(0) + kFxbCount) < kWave2VParamCount) {
            throw Failure(kWave2VBadRecord, "program 0 has fewer than 89 parameters");
        }
    }
    bank.resize(0, 0);
    bank.resize(n, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        // Not null: program(n - 1) lies in the file, and every program before it.
        const std::uint8_t* r = fxbFile.program(i);
        const auto program = [i] { return "program " + std::to_string(i); };
        // Program 0 passed this test above, so every program is spaced at least a whole
        // record apart and program(i) holds all 412 bytes.
        if (readHost32s(r + kFxbCount) < kWave2VParamCount) {
            throw Failure(kWave2VBadRecord, program() + " has fewer than 89 parameters");
        }
        try {
            bank.program(i).decodeWave2V(r);
        } catch (const Failure& failure) {
            throw Failure(failure.code(), program() + " is " + failure.what());
        }
        bank.program(i).isWave2V = true;
    }
}

} // namespace

bool loadWave2V(Bank& bank, const FxbFile& fxbFile, std::string* reason)
{
    const auto refuse = [reason](std::string text) {
        if (reason != nullptr) {
            *reason = std::move(text);
        }
        return false;
    };
    if (fxbFile.empty()) {
        return refuse("there is no bank");
    }
    if (fxbFile.fxId() != kWave2VFxId) {
        return refuse("the bank is another instrument's: its fx id is not the Wave 2.V's");
    }
    const std::int32_t n = fxbFile.programCount();
    if (n < 0) {
        return refuse("the bank announces a negative number of programs");
    }
    if (fxbFile.isChunkBank() && n == 0) {
        return refuse("the chunk bank announces no programs");
    }
    if (fxbFile.isChunkBank() && n > kMaxChunkPrograms) {
        return refuse("the chunk bank announces more than 65536 programs");
    }
    try {
        if (fxbFile.isChunkBank()) {
            loadChunkRecords(bank, fxbFile, n);
        } else {
            loadProgramChunks(bank, fxbFile, n);
        }
    } catch (const Failure& failure) {
        bank.resize(0, 0);
        return refuse(failure.what());
    } catch (const std::bad_alloc&) {
        bank.resize(0, 0);
        return refuse("out of memory");
    }
    bank.isWave2V = true;
    return true;
}

void storeWave2V(const Bank& bank, std::uint8_t* out, int first, int last, int groupIndex,
                 std::int32_t fxVersion)
{
    std::memset(out, 0, kFxbBankHeaderSize);
    writeFxbHeaderBE(out, {.fxMagic = kFxbRegularBank,
                           .version = kBankVersion,
                           .fxId = kWave2VFxId,
                           .fxVersion = fxVersion,
                           .count = kWave2VBankPrograms});
    const int available = std::min(bank.programCount(), kWave2VBankPrograms);
    first = std::min(std::max(first, 0), available - 1);
    last = std::min(last, available - 1);
    last = std::max(last, first);
    const int count = available == 0 ? 0 : last - first + 1;

    static const Program filler = [] {
        Program p;
        p.setName("Basic 2.2");
        return p;
    }();
    std::uint8_t* record = out + kFxbBankHeaderSize;
    for (int k = 0; k < kWave2VBankPrograms; ++k, record += kWave2VRecordSize) {
        const Program& p = k < count ? bank.program(first + k) : filler;
        p.encodeWave2V(record, groupIndex, fxVersion);
    }
}

std::vector<std::uint8_t> buildWave2VFxb(const Bank& bank, std::int32_t fxVersion,
                                         std::size_t fileLength)
{
    std::vector<std::uint8_t> bytes(std::max(fileLength, kWave2VBankSize));
    storeWave2V(bank, bytes.data(), 0, kWave2VBankPrograms - 1, 0, fxVersion);
    return bytes;
}

int writeWave2VFxb(const Bank& bank, const std::string& path, std::int32_t fxVersion,
                   std::size_t fileLength, std::string* reason)
{
    return writeFileReportingFailure(path, buildWave2VFxb(bank, fxVersion, fileLength), reason);
}

} // namespace sondrel
