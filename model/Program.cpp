/*
 * Converts a Program to and from the bit-packed PPG image record and builds the default program.
 * decodeImage reads the program-wide run and both group runs, with every field position a
 * compile-time constant. It then derives each group's BD components from kBdTable and its switches
 * from the two switch masks. encodeImage writes the same runs back into a record that must already
 * be zero. Every Program() copies one default, built once by the private Defaults constructor,
 * which sets a few globals and decodes kDefaultImageRecord over them.
 */
#include "model/Program.h"

#include <algorithm>
#include <cstring>

#include "model/ImageLayout.h"
#include "model/Unrolled.h"

namespace sondrel {
namespace {

// These globals have no field in the image record and start non-zero; every other global starts at
// 0 unless an image field is decoded over it.
constexpr std::int32_t kDefaultNonZeroGlobals[][2] = {
    {3, 127}, {kTruePpg, 1}, {11, 33025}, {kTuning, 40}, {14, 8},
};

// The fields of a record are read and written with every position known when compiling:
// every field of every record of a bank passes here, and a loop over the table
// costs more than the fields.
template <int Bit, std::int32_t Mask, std::int32_t Multiplier>
std::int32_t readField(const std::uint8_t* bytes)
{
    constexpr std::size_t at = Bit / 8;
    // Two bytes are read so that a field of up to 8 bits fits wherever it starts: Bit 13 gives
    // byte 1 and shift 5, and a 6-bit mask then takes bits 5..10 of the word.
    const unsigned word =
        static_cast<unsigned>(bytes[at]) | (static_cast<unsigned>(bytes[at + 1]) << 8);
    const unsigned stored = (word >> (Bit % 8)) & static_cast<unsigned>(Mask);
    return static_cast<std::int32_t>(stored) * Multiplier;
}

// The byte at Bit / 8 is OR-ed into (or replaced at a byte boundary) and the next
// byte is overwritten, so the record must be zero before the first field is written.
template <int Bit, std::int32_t Mask, std::int32_t Multiplier>
void writeField(std::uint8_t* bytes, std::int32_t value)
{
    constexpr std::size_t at = Bit / 8;
    constexpr int shift = Bit % 8;
    // Out-of-range values are clamped so they never spill into a neighbouring field.
    const std::int32_t stored = std::clamp<std::int32_t>(value / Multiplier, 0, Mask);
    unsigned word = static_cast<unsigned>(stored) << shift;
    if constexpr (shift != 0) {
        word |= bytes[at];
    }
    bytes[at] = static_cast<std::uint8_t>(word);
    // This overwrites the next byte outright, so fields must be written in ascending bit order, as
    // the runs are; a later field written first would be wiped here.
    bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

template <int Start, const auto& Fields, const auto& Offsets>
void readRun(const std::uint8_t* bytes, std::int32_t* values)
{
    forEachIndex<Fields.size()>([&](auto i) {
        constexpr ImageField field = Fields[i];
        values[field.index] = readField<Start + Offsets[i], field.mask, field.multiplier>(bytes);
    });
}

template <int Start, const auto& Fields, const auto& Offsets>
void writeRun(std::uint8_t* bytes, const std::int32_t* values)
{
    forEachIndex<Fields.size()>([&](auto i) {
        constexpr ImageField field = Fields[i];
        writeField<Start + Offsets[i], field.mask, field.multiplier>(bytes, values[field.index]);
    });
}

void setSwitches(std::int32_t* values, std::int32_t maskA, std::int32_t maskB)
{
    forEachIndex<kSwitchMaskABits.size()>([&](auto k) {
        if constexpr (kSwitchMaskABits[k] >= 0) {
            values[kSwitchMaskABits[k]] = (maskA >> k) & 1;
        }
        if constexpr (kSwitchMaskBBits[k] >= 0) {
            values[kSwitchMaskBBits[k]] = (maskB >> k) & 1;
        }
    });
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
    // resetFirst must be false here, because reset() copies defaults(), which is the very object
    // still being built.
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

void Program::switchesFromMasks(int g)
{
    std::int32_t* values = group[static_cast<std::size_t>(g)].data();
    setSwitches(values, values[kSwitchMaskA], values[kSwitchMaskB]);
}

void Program::decodeImage(const std::uint8_t* bytes, bool resetFirst)
{
    if (resetFirst) {
        reset();
    }
    readRun<0, kProgramWideFields, kProgramWideOffsets>(bytes, global.data());
    readRun<kGroupStartBits[0], kGroupFields, kGroupOffsets>(bytes, group[0].data());
    readRun<kGroupStartBits[1], kGroupFields, kGroupOffsets>(bytes, group[1].data());
    for (int g = 0; g < kGroupCount; ++g) {
        std::int32_t* const values = group[static_cast<std::size_t>(g)].data();
        // BD is a 3-bit field, so it reads as 0..7, one value for each of the 8 table rows.
        const int* const row = kBdTable.data()[values[kBD]].data();
        values[kBd0] = row[0];
        values[kBd1] = row[1];
        values[kBd2] = row[2];
        // After this the switches agree with the masks just read.
        switchesFromMasks(g);
    }
}

// Only image fields are written; globals outside the image and group values from 39 up are not
// stored.
void Program::encodeImage(std::uint8_t* bytes) const
{
    writeRun<0, kProgramWideFields, kProgramWideOffsets>(bytes, global.data());
    writeRun<kGroupStartBits[0], kGroupFields, kGroupOffsets>(bytes, group[0].data());
    writeRun<kGroupStartBits[1], kGroupFields, kGroupOffsets>(bytes, group[1].data());
}

} // namespace sondrel
