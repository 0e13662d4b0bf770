// The Wave 2.V program codec and the two bank forms: regular 'FxBk' banks whose
// program chunks the container has turned to host order, and 'FBCh' banks whose
// chunk is a run of big-endian 'FPCh' program records of the instrument's making.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "files/FxbFile.h"
#include "model/Bank.h"
#include "model/Failure.h"
#include "model/Wave2VLayout.h"

namespace sondrel {
namespace {

// Failure codes inside loadWave2V; they never leave it.
enum Wave2VCode : int {
    kBadRecord = 1,
    kTooManyRecords = 2,
    kRecordOverrun = 3,
};

constexpr std::int32_t kDecodableFxVersion = 1;
constexpr std::int32_t kBankVersion = 1;
constexpr std::size_t kRecordHeaderSize = 28;
// No real bank comes near this, and every announced slot is allocated before the walk.
constexpr std::int32_t kMaxChunkPrograms = 65536;
constexpr std::int32_t kSWRotation = 4;

using HeaderWords = std::array<std::uint32_t, kFxbHeaderWords>;

void writeHeaderBE(std::uint8_t* out, const HeaderWords& words)
{
    for (std::size_t k = 0; k < words.size(); ++k) {
        writeBE32(out + 4 * k, words[k]);
    }
}

// The stored parameter s is SW + 1 (mod 4); a saturated s stays saturated.
std::int32_t swFromStored(std::int32_t s)
{
    if (s == 0) {
        return kSWRotation - 1;
    }
    return s == std::numeric_limits<std::int32_t>::min() ? s : s - 1;
}

std::int32_t storedFromSW(std::int32_t sw)
{
    return static_cast<std::int32_t>((std::int64_t{sw} + 1) % kSWRotation);
}

std::int32_t maskFromSwitches(const std::array<std::int32_t, kGroupValueCount>& values,
                              const std::array<int, 8>& bits)
{
    std::int32_t mask = 0;
    for (std::size_t k = 0; k < bits.size(); ++k) {
        if (bits[k] >= 0 && values[static_cast<std::size_t>(bits[k])] == 1) {
            mask |= 1 << k;
        }
    }
    return mask;
}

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
    writeHost32(host.data() + kFxbFxVersion, kDecodableFxVersion);
    writeHost32(host.data() + kFxbCount, kWave2VParamCount);
    program.decodeWave2V(host.data());
}

} // namespace

std::int32_t wave2VValue(float x, std::int32_t max)
{
    const double t = std::trunc(static_cast<double>(x) * max + 0.5);
    if (std::isnan(t)) {
        return 0;
    }
    if (t >= max) {
        return max;
    }
    constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
    return t <= kLowest ? kLowest : static_cast<std::int32_t>(t);
}

float wave2VParameter(std::int32_t value, std::int32_t max)
{
    return static_cast<float>(static_cast<double>(value) / max);
}

void Program::decodeWave2V(const std::uint8_t* hostOrderRecord)
{
    const std::uint8_t* r = hostOrderRecord;
    if (readHost32(r + kFxbChunkMagic) != kFxbChunkMagicValue ||
        readHost32(r + kFxbFxMagic) != kFxbProgramMagic ||
        readHost32(r + kFxbFxId) != kWave2VFxId ||
        readHost32s(r + kFxbFxVersion) != kDecodableFxVersion) {
        throw Failure(kBadRecord, "not a Wave 2.V program record of version 1");
    }
    reset();
    std::memcpy(name, r + kFxbProgramNameAt, kNameSize);
    name[kNameSize - 1] = '\0';

    std::array<std::int32_t, kWave2VParamCount> scaled{};
    for (const Wave2VParam& p : kWave2VMap) {
        if (p.target != Wave2VTarget::none) {
            const float x =
                readHostFloat(r + kFxbProgramParamsAt + 4 * static_cast<std::size_t>(p.param));
            scaled[static_cast<std::size_t>(p.param)] = wave2VValue(x, p.max);
        }
    }
    for (const Wave2VParam& p : kWave2VMap) {
        if (p.target == Wave2VTarget::global) {
            global[static_cast<std::size_t>(p.index)] = scaled[static_cast<std::size_t>(p.param)];
        }
    }
    // The instrument has one group; both of ours take it.
    for (auto& values : group) {
        for (const Wave2VParam& p : kWave2VMap) {
            const std::int32_t v = scaled[static_cast<std::size_t>(p.param)];
            if (p.target == Wave2VTarget::group || p.target == Wave2VTarget::groupSwitch) {
                values[static_cast<std::size_t>(p.index)] = v;
            } else if (p.target == Wave2VTarget::rotatedSW) {
                values[static_cast<std::size_t>(p.index)] = swFromStored(v);
            }
        }
        values[kBD] = bdFromComponents(values[kBd0], values[kBd1], values[kBd2]);
        values[kSwitchMaskA] = maskFromSwitches(values, kSwitchMaskABits);
        values[kSwitchMaskB] = maskFromSwitches(values, kSwitchMaskBBits);
    }
}

int Program::encodeWave2V(std::uint8_t* out, int groupIndex, std::int32_t fxVersion) const
{
    const auto& values = group.at(static_cast<std::size_t>(groupIndex));
    std::memset(out, 0, kWave2VRecordSize);
    writeHeaderBE(out, {kFxbChunkMagicValue, 0, kFxbProgramMagic, 0, kWave2VFxId,
                        static_cast<std::uint32_t>(fxVersion),
                        static_cast<std::uint32_t>(kWave2VParamCount)});
    const std::string_view text = nameText();
    std::memcpy(out + kFxbProgramNameAt, text.data(), text.size());

    std::array<float, kWave2VParamCount> params{};
    for (const Wave2VParam& p : kWave2VMap) {
        const auto index = static_cast<std::size_t>(p.index);
        float& x = params[static_cast<std::size_t>(p.param)];
        switch (p.target) {
        case Wave2VTarget::global:
            x = wave2VParameter(global[index], p.max);
            break;
        case Wave2VTarget::group:
            x = wave2VParameter(values[index], p.max);
            break;
        case Wave2VTarget::rotatedSW:
            x = wave2VParameter(storedFromSW(values[index]), p.max);
            break;
        case Wave2VTarget::groupSwitch: // from the masks below
        case Wave2VTarget::none:
            break;
        }
    }
    // Switches are written from the masks, which every codec keeps authoritative.
    const auto maskA = static_cast<std::uint32_t>(values[kSwitchMaskA]);
    const auto maskB = static_cast<std::uint32_t>(values[kSwitchMaskB]);
    for (std::size_t k = 0; k < 8; ++k) {
        for (const auto& [mask, bits] :
             {std::pair{maskA, kSwitchMaskABits}, std::pair{maskB, kSwitchMaskBBits}}) {
            if (((mask >> k) & 1U) != 0 && bits[k] >= 0) {
                params[static_cast<std::size_t>(wave2VSwitchParam(bits[k]))] = 1.0f;
            }
        }
    }
    for (std::size_t k = 0; k < params.size(); ++k) {
        writeBEFloat(out + kFxbProgramParamsAt + 4 * k, params[k]);
    }
    return static_cast<int>(kWave2VRecordSize);
}

bool Bank::loadWave2V(const FxbFile& fxbFile)
{
    if (fxbFile.empty() || fxbFile.fxId() != kWave2VFxId) {
        return false;
    }
    const std::int32_t n = fxbFile.programCount();
    if (n < 0 || (fxbFile.isChunkBank() && (n == 0 || n > kMaxChunkPrograms))) {
        return false;
    }
    try {
        // The last program must lie in the file too, so the slots allocated below never
        // outnumber the records that the file holds.
        if (!fxbFile.isChunkBank() && n > 0) {
            if (fxbFile.program(n - 1) == nullptr) {
                throw Failure(kBadRecord, "a program lies outside the file");
            }
            // Program 0 sets the spacing of all: refused before the slots are allocated,
            // a short one cannot make 56 bytes of file cost a whole program.
            if (readHost32s(fxbFile.program(0) + kFxbCount) < kWave2VParamCount) {
                throw Failure(kBadRecord, "a program has fewer than 89 parameters");
            }
        }
        // Every slot starts from a default program, whatever the bank held before.
        resize(0, 0);
        resize(n, 0);
        if (fxbFile.isChunkBank()) {
            const std::uint8_t* chunk = fxbFile.chunk();
            const std::size_t size = fxbFile.chunkSize();
            std::int32_t slot = 0;
            std::size_t at = 0;
            while (at < size) {
                if (size - at < kRecordHeaderSize) {
                    throw Failure(kRecordOverrun, "a record header runs past the chunk");
                }
                const std::uint8_t* r = chunk + at;
                if (readBE32(r + kFxbChunkMagic) != kFxbChunkMagicValue ||
                    readBE32(r + kFxbFxMagic) != kWave2VChunkRecordMagic ||
                    readBE32(r + kFxbFxId) != kWave2VFxId) {
                    throw Failure(kBadRecord, "a chunk record is not a Wave 2.V program");
                }
                const std::int32_t count =
                    readBE32s(r + kFxbFxVersion) >= kWave2VBigEndianCountVersion
                        ? readBE32s(r + kFxbCount)
                        : static_cast<std::int32_t>(readLE32(r + kFxbCount));
                // Records of any other size are not programs and take no slot.
                if (count == kWave2VParamCount) {
                    if (slot == n) {
                        throw Failure(kTooManyRecords,
                                      "the chunk holds more programs than announced");
                    }
                    if (size - at < kWave2VRecordSize) {
                        throw Failure(kRecordOverrun, "a program record runs past the chunk");
                    }
                    Program& p = program(slot++);
                    decodeChunkRecord(r, p);
                    p.isWave2V = true;
                }
                const std::int32_t byteSize = readBE32s(r + kFxbByteSize);
                if (byteSize < 0 || static_cast<std::uint64_t>(byteSize) + 8 > size - at) {
                    throw Failure(kRecordOverrun, "a record runs past the chunk");
                }
                at += 8 + static_cast<std::size_t>(byteSize);
            }
        } else {
            for (std::int32_t i = 0; i < n; ++i) {
                // Not null: program(n - 1) lies in the file, and every program before it.
                const std::uint8_t* r = fxbFile.program(i);
                // Program 0 passed this test above, so every program is spaced at least
                // a whole record apart and program(i) holds all 412 bytes.
                if (readHost32s(r + kFxbCount) < kWave2VParamCount) {
                    throw Failure(kBadRecord, "a program has fewer than 89 parameters");
                }
                program(i).decodeWave2V(r);
                program(i).isWave2V = true;
            }
        }
    } catch (const Failure&) {
        resize(0, 0);
        return false;
    } catch (const std::bad_alloc&) {
        resize(0, 0);
        return false;
    }
    isWave2V = true;
    return true;
}

void Bank::storeWave2V(std::uint8_t* out, int first, int last, int groupIndex,
                       std::int32_t fxVersion) const
{
    std::memset(out, 0, kFxbBankHeaderSize);
    writeHeaderBE(out, {kFxbChunkMagicValue, 0, kFxbRegularBank, kBankVersion, kWave2VFxId,
                        static_cast<std::uint32_t>(fxVersion),
                        static_cast<std::uint32_t>(kWave2VBankPrograms)});
    const int available = std::min(programCount(), kWave2VBankPrograms);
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
        const Program& p = k < count ? program(first + k) : filler;
        p.encodeWave2V(record, groupIndex, fxVersion);
    }
}

} // namespace sondrel
