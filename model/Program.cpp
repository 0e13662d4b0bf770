#include "model/Program.h"

#include <algorithm>
#include <cstring>

#include "model/ImageLayout.h"

namespace sondrel {
namespace {

constexpr std::int32_t kDefaultNonZeroGlobals[][2] = {
    {3, 127}, {kTruePpg, 1}, {11, 33025}, {kTuning, 40}, {14, 8},
};

// Bit-stream cursor over one 51-byte record; fields are read LSB first.
std::int32_t readField(const std::uint8_t* bytes, int& bit, const ImageField& field)
{
    const auto at = static_cast<std::size_t>(bit / 8);
    const unsigned word =
        static_cast<unsigned>(bytes[at]) | (static_cast<unsigned>(bytes[at + 1]) << 8);
    const unsigned stored = (word >> (bit % 8)) & static_cast<unsigned>(field.mask);
    bit += field.width();
    return static_cast<std::int32_t>(stored) * field.multiplier;
}

// The byte at bit / 8 is OR-ed into (or replaced at a byte boundary) and the next
// byte is overwritten, so the record must be zero before the first field is written.
void writeField(std::uint8_t* bytes, int& bit, const ImageField& field, std::int32_t value)
{
    const auto at = static_cast<std::size_t>(bit / 8);
    const int shift = bit % 8;
    // Out-of-range values are clamped so they never spill into a neighbouring field.
    const std::int32_t stored = std::clamp<std::int32_t>(value / field.multiplier, 0, field.mask);
    unsigned word = static_cast<unsigned>(stored) << shift;
    if (shift != 0) {
        word |= bytes[at];
    }
    bytes[at] = static_cast<std::uint8_t>(word);
    bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
    bit += field.width();
}

} // namespace

int bdFromComponents(int bd0, int bd1, int bd2)
{
    for (std::size_t bd = 0; bd < kBdTable.size(); ++bd) {
        if (kBdTable[bd][0] == bd0 && kBdTable[bd][1] == bd1 && kBdTable[bd][2] == bd2) {
            return static_cast<int>(bd);
        }
    }
    return 0;
}

Program::Program()
{
    reset();
}

Program::Program(Defaults)
{
    isWave2V = false;
    setName("Basic");
    global.fill(0);
    for (const auto& [index, value] : kDefaultNonZeroGlobals) {
        global[static_cast<std::size_t>(index)] = value;
    }
    for (auto& g : group) {
        g.fill(0);
    }
    decodeImage(kDefaultImageRecord.data(), false);
}

const Program& Program::defaults()
{
    static const Program record{Defaults{}};
    return record;
}

Program::Program(const std::uint8_t* imageRecord)
{
    reset();
    decodeImage(imageRecord, false);
}

void Program::reset()
{
    *this = defaults();
}

// The loops below index the value arrays through plain pointers: every field of every
// record of a bank passes here, and a checked index on each costs more than the field.
void Program::switchesFromMasks(int g)
{
    std::int32_t* values = group[static_cast<std::size_t>(g)].data();
    const std::int32_t maskA = values[kSwitchMaskA];
    const std::int32_t maskB = values[kSwitchMaskB];
    for (std::size_t k = 0; k < 8; ++k) {
        const int a = kSwitchMaskABits.data()[k];
        const int b = kSwitchMaskBBits.data()[k];
        if (a >= 0) {
            values[a] = (maskA >> k) & 1;
        }
        if (b >= 0) {
            values[b] = (maskB >> k) & 1;
        }
    }
}

void Program::decodeImage(const std::uint8_t* bytes, bool resetFirst)
{
    if (resetFirst) {
        reset();
    }
    int bit = 0;
    std::int32_t* const programWide = global.data();
    for (const ImageField& field : kProgramWideFields) {
        programWide[field.index] = readField(bytes, bit, field);
    }
    for (std::size_t g = 0; g < group.size(); ++g) {
        if (g == 1) {
            bit += kGroupGapBits;
        }
        std::int32_t* const values = group[g].data();
        for (const ImageField& field : kGroupFields) {
            values[field.index] = readField(bytes, bit, field);
        }
    }
    for (int g = 0; g < kGroupCount; ++g) {
        std::int32_t* const values = group[static_cast<std::size_t>(g)].data();
        const int* const row = kBdTable.data()[values[kBD]].data();
        values[kBd0] = row[0];
        values[kBd1] = row[1];
        values[kBd2] = row[2];
        switchesFromMasks(g);
    }
}

void Program::encodeImage(std::uint8_t* bytes) const
{
    int bit = 0;
    const std::int32_t* const programWide = global.data();
    for (const ImageField& field : kProgramWideFields) {
        writeField(bytes, bit, field, programWide[field.index]);
    }
    for (std::size_t g = 0; g < group.size(); ++g) {
        if (g == 1) {
            bit += kGroupGapBits;
        }
        const std::int32_t* const values = group[g].data();
        for (const ImageField& field : kGroupFields) {
            writeField(bytes, bit, field, values[field.index]);
        }
    }
}

} // namespace sondrel
