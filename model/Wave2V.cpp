// The Wave 2.V program record codec: one record of 89 float parameters to a Program
// and back, driven by the parameter map.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/Failure.h"
#include "model/Program.h"
#include "model/Unrolled.h"
#include "model/Wave2VLayout.h"

namespace sondrel {
namespace {

// The one fx version whose program records decode.
constexpr std::int32_t kDecodableFxVersion = 1;
// SW takes four values, stored rotated by one: SW 0 is stored as 1, and SW 3 as 0.
constexpr std::int32_t kSWRotation = 4;

// The stored parameter s is SW + 1 (mod 4); a saturated s stays saturated.
std::int32_t swFromStored(std::int32_t s)
{
    // A stored 0 wraps to SW 3. The minimum stays as it is, because subtracting 1 from it would
    // overflow.
    if (s == 0) {
        return kSWRotation - 1;
    }
    return s == std::numeric_limits<std::int32_t>::min() ? s : s - 1;
}

std::int32_t storedFromSW(std::int32_t sw)
{
    // The sum is formed in 64 bits, so an sw of INT32_MAX does not overflow; SW 3 gives 4 % 4 = 0.
    return static_cast<std::int32_t>((std::int64_t{sw} + 1) % kSWRotation);
}

// A bit is set only when its switch is exactly 1. wave2VValue with a max of 1 never returns more
// than 1, so 0 and negative values leave the bit clear.
template <const std::array<int, 8>& Bits> std::int32_t maskFromSwitches(const std::int32_t* values)
{
    std::int32_t mask = 0;
    forEachIndex<Bits.size()>([&](auto k) {
        if constexpr (Bits[k] >= 0) {
            if (values[Bits[k]] == 1) {
                mask |= 1 << k;
            }
        }
    });
    return mask;
}

// The bit of a switch in a mask, -1 when the mask has none for it.
constexpr int maskBitOf(const std::array<int, 8>& bits, int switchIndex)
{
    for (std::size_t k = 0; k < bits.size(); ++k) {
        if (bits[k] == switchIndex) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

} // namespace

std::int32_t wave2VValue(float x, std::int32_t max)
{
    // Adding 0.5 before truncating rounds: x = 0.5 with max 63 gives 32. A small negative x such
    // as -0.01 gives trunc(-0.13), which is 0.
    const double t = std::trunc(static_cast<double>(x) * max + 0.5);
    if (std::isnan(t)) {
        return 0;
    }
    if (t >= max) {
        return max;
    }
    constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
    // Casting a double below the int32 range is undefined in C++, so such values saturate first.
    return t <= kLowest ? kLowest : static_cast<std::int32_t>(t);
}

float wave2VParameter(std::int32_t value, std::int32_t max)
{
    // This round-trips through wave2VValue: 32 / 63 is about 0.508, and 0.508 * 63 + 0.5 truncates
    // back to 32.
    return static_cast<float>(static_cast<double>(value) / max);
}

void Program::decodeWave2V(const std::uint8_t* hostOrderRecord)
{
    const std::uint8_t* r = hostOrderRecord;
    // All four header words are checked before anything changes, so a rejected record leaves the
    // Program as it was.
    if (readHost32(r + kFxbChunkMagic) != kFxbChunkMagicValue ||
        readHost32(r + kFxbFxMagic) != kFxbProgramMagic ||
        readHost32(r + kFxbFxId) != kWave2VFxId ||
        readHost32s(r + kFxbFxVersion) != kDecodableFxVersion) {
        throw Failure(kWave2VBadRecord, "not a Wave 2.V program of fx version 1");
    }
    // The reset gives the unmapped globals and group values their defaults, since the loop below
    // writes only mapped ones.
    reset();
    std::memcpy(name, r + kFxbProgramNameAt, kNameSize);
    // The last byte is forced to NUL, so the stored name has at most 27 characters.
    name[kNameSize - 1] = '\0';

    // The instrument has one group; both of ours take it.
    std::int32_t* const programWide = global.data();
    std::int32_t* const groupA = group[0].data();
    std::int32_t* const groupB = group[1].data();
    forEachIndex<kWave2VMap.size()>([&](auto i) {
        constexpr Wave2VParam p = kWave2VMap[i];
        if constexpr (p.target != Wave2VTarget::none) {
            const std::int32_t v =
                wave2VValue(readHostFloat(r + kFxbProgramParamsAt + 4 * p.param), p.max);
            if constexpr (p.target == Wave2VTarget::global) {
                programWide[p.index] = v;
            } else if constexpr (p.target == Wave2VTarget::rotatedSW) {
                // The rotation is undone after scaling, on the integer 0..3.
                groupA[p.index] = groupB[p.index] = swFromStored(v);
            } else {
                groupA[p.index] = groupB[p.index] = v;
            }
        }
    });
    // Image encoding stores BD and the masks, not the BD components or the switches, so both are
    // rebuilt here from what was read.
    for (std::int32_t* values : {groupA, groupB}) {
        values[kBD] = bdFromComponents(values[kBd0], values[kBd1], values[kBd2]);
        values[kSwitchMaskA] = maskFromSwitches<kSwitchMaskABits>(values);
        values[kSwitchMaskB] = maskFromSwitches<kSwitchMaskBBits>(values);
    }
}

int Program::encodeWave2V(std::uint8_t* out, int groupIndex, std::int32_t fxVersion) const
{
    // at() throws std::out_of_range for a groupIndex outside 0..1, before anything is written to
    // out.
    const auto& values = group.at(static_cast<std::size_t>(groupIndex));
    // Zeroing first makes the unmapped parameters 0.0 and pads the name field with NUL after the
    // copied text.
    std::memset(out, 0, kWave2VRecordSize);
    writeFxbHeaderBE(out, {.fxMagic = kFxbProgramMagic,
                           .fxId = kWave2VFxId,
                           .fxVersion = fxVersion,
                           .count = kWave2VParamCount});
    const std::string_view text = nameText();
    std::memcpy(out + kFxbProgramNameAt, text.data(), text.size());

    const std::int32_t* const programWide = global.data();
    const std::int32_t* const groupValues = values.data();
    // Switches are written from the masks, which every codec keeps authoritative.
    const std::int32_t maskA = groupValues[kSwitchMaskA];
    const std::int32_t maskB = groupValues[kSwitchMaskB];
    std::uint8_t* const bytes = out + kFxbProgramParamsAt;
    forEachIndex<kWave2VMap.size()>([&](auto i) {
        constexpr Wave2VParam p = kWave2VMap[i];
        float x = 0.0f;
        if constexpr (p.target == Wave2VTarget::global) {
            x = wave2VParameter(programWide[p.index], p.max);
        } else if constexpr (p.target == Wave2VTarget::group) {
            x = wave2VParameter(groupValues[p.index], p.max);
        } else if constexpr (p.target == Wave2VTarget::rotatedSW) {
            x = wave2VParameter(storedFromSW(groupValues[p.index]), p.max);
        } else if constexpr (p.target == Wave2VTarget::groupSwitch) {
            // Both bit positions are compile-time constants; a switch mirrored in either mask
            // reads as set if either of those bits is 1.
            constexpr int bitA = maskBitOf(kSwitchMaskABits, p.index);
            constexpr int bitB = maskBitOf(kSwitchMaskBBits, p.index);
            bool set = false;
            if constexpr (bitA >= 0) {
                set = set || ((maskA >> bitA) & 1) != 0;
            }
            if constexpr (bitB >= 0) {
                set = set || ((maskB >> bitB) & 1) != 0;
            }
            x = set ? 1.0f : 0.0f;
        }
        // Every row is written: none rows and unhandled targets keep x at 0.0.
        writeBEFloat(bytes + 4 * p.param, x);
    });
    return static_cast<int>(kWave2VRecordSize);
}

} // namespace sondrel
