// The Wave 2.V program record codec: one record of 89 float parameters to a Program
// and back, driven by the parameter map.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/Failure.h"
#include "model/Program.h"
#include "model/Wave2VLayout.h"

namespace sondrel {
namespace {

// The one fx version whose program records decode.
constexpr std::int32_t kDecodableFxVersion = 1;
constexpr std::int32_t kSWRotation = 4;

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
        throw Failure(kWave2VBadRecord, "not a Wave 2.V program of fx version 1");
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
    writeFxbHeaderBE(out, {.fxMagic = kFxbProgramMagic,
                           .fxId = kWave2VFxId,
                           .fxVersion = fxVersion,
                           .count = kWave2VParamCount});
    const std::string_view text = nameText();
    std::memcpy(out + kFxbProgramNameAt, text.data(), text.size());

    // Plain pointers into the arrays: this runs for every parameter of every record.
    std::array<float, kWave2VParamCount> params{};
    float* const param = params.data();
    const std::int32_t* const programWide = global.data();
    const std::int32_t* const groupValues = values.data();
    for (const Wave2VParam& p : kWave2VMap) {
        const auto index = static_cast<std::size_t>(p.index);
        float& x = param[static_cast<std::size_t>(p.param)];
        switch (p.target) {
        case Wave2VTarget::global:
            x = wave2VParameter(programWide[index], p.max);
            break;
        case Wave2VTarget::group:
            x = wave2VParameter(groupValues[index], p.max);
            break;
        case Wave2VTarget::rotatedSW:
            x = wave2VParameter(storedFromSW(groupValues[index]), p.max);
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
                param[static_cast<std::size_t>(wave2VSwitchParam(bits[k]))] = 1.0f;
            }
        }
    }
    std::uint8_t* const bytes = out + kFxbProgramParamsAt;
    for (std::size_t k = 0; k < params.size(); ++k) {
        writeBEFloat(bytes + 4 * k, param[k]);
    }
    return static_cast<int>(kWave2VRecordSize);
}

} // namespace sondrel
