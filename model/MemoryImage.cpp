// The 5120-byte PPG memory image in its two layouts: the Wave 2.2 keeps 100
// program records of 51 bytes; the Wave 2.3 keeps 87 of them and 20 combiprogram
// records of 32 bytes at 4480, whose last byte is 0x55 when the slot is in use.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/Bank.h"

namespace sondrel {
namespace {

struct MemoryLayout {
    int programs;
    int combis;
};

inline constexpr MemoryLayout kWave22Layout{100, 0};
inline constexpr MemoryLayout kWave23Layout{87, 20};
inline constexpr std::size_t kCombiAreaOffset = 4480;
inline constexpr std::size_t kCombiMarkerAt = kCombiRecordSize - 1;
inline constexpr int kWave22Type = 2;
inline constexpr int kWave23Type = 3;

static_assert(kWave22Layout.programs * kImageRecordSize <= kImageSize);
static_assert(kWave23Layout.programs * kImageRecordSize <= kCombiAreaOffset);
static_assert(kCombiAreaOffset + kWave23Layout.combis * kCombiRecordSize == kImageSize);

std::size_t programOffset(int slot)
{
    return static_cast<std::size_t>(slot) * kImageRecordSize;
}

std::size_t combiOffset(int slot)
{
    return kCombiAreaOffset + static_cast<std::size_t>(slot) * kCombiRecordSize;
}

bool anyCombiInUse(const std::uint8_t* image)
{
    for (int i = 0; i < kWave23Layout.combis; ++i) {
        if (image[combiOffset(i) + kCombiMarkerAt] == kCombiUsedMarker) {
            return true;
        }
    }
    return false;
}

MemoryLayout layoutOf(const std::uint8_t* image, int type)
{
    if (type == kWave23Type) {
        return kWave23Layout;
    }
    if (type == kWave22Type) {
        return kWave22Layout;
    }
    return anyCombiInUse(image) ? kWave23Layout : kWave22Layout;
}

// encodeImage ORs into the byte where group b starts, so a slot is cleared first.
void encodeProgramSlot(const Program& program, std::uint8_t* image, int slot)
{
    std::uint8_t* record = image + programOffset(slot);
    std::memset(record, 0, kImageRecordSize);
    program.encodeImage(record);
}

} // namespace

void Bank::loadImage(const std::uint8_t* image, int type)
{
    const MemoryLayout layout = layoutOf(image, type);
    resize(0, 0);
    resize(layout.programs, layout.combis);
    for (int j = 0; j < layout.programs; ++j) {
        Program& p = program(j);
        p.decodeImage(image + programOffset(j), true);
        char text[kNameSize];
        std::snprintf(text, sizeof text, "PPG Program %03d", j);
        p.setName(text);
        p.isWave2V = false;
    }
    for (int i = 0; i < layout.combis; ++i) {
        combi(i).decodeImage(image + combiOffset(i));
    }
    isWave2V = false;
}

void Bank::storeImage(std::uint8_t* image, int first, int last) const
{
    // A bank with combiprograms is written in the 2.3 layout, one without in the 2.2 layout.
    const int combis = std::min(m_combiCount, kWave23Layout.combis);
    int programs = std::min(m_programCount, kWave22Layout.programs);
    if (combis != 0) {
        programs = std::min(programs, kWave23Layout.programs);
    }

    // A negative first would index before the bank; it counts as the first program.
    first = std::clamp(first, 0, std::max(m_programCount - 1, 0));
    last = std::max(std::min(last, m_programCount - 1), first);
    const int n = std::clamp(last - first + 1, 0, programs);

    for (int slot = 0; slot < n; ++slot) {
        encodeProgramSlot(program(first + slot), image, slot);
    }
    if (n < programs) {
        Program empty;
        empty.setName("Empty");
        for (int slot = n; slot < programs; ++slot) {
            encodeProgramSlot(empty, image, slot);
        }
    }

    for (int i = 0; i < combis; ++i) {
        combi(i).encodeImage(image + combiOffset(i));
    }
    if (combis != 0) {
        const Combiprogram unused;
        for (int i = combis; i < kWave23Layout.combis; ++i) {
            unused.encodeImage(image + combiOffset(i));
        }
    }
}

} // namespace sondrel
