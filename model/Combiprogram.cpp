/*
 * Converts a combiprogram between its fields and the 32-byte image record, using the byte offsets
 * named in CombiOffset. decodeImage sets every field but the name, so the image constructor resets
 * first to leave the name empty. encodeImage zeroes the whole record before filling it, so unused
 * bytes come out as 0.
 */
#include "model/Combiprogram.h"

#include <cstring>

namespace sondrel {
namespace {

enum CombiOffset : std::size_t {
    kLeadByteAt = 0,
    kBankAt = 1,
    kSplitAAt = 9,
    kSplitBAt = 17,
    kKbmAt = 24,
    kBkAt = 25,
    kDetAt = 26,
    kMultiAt = 27,
    kMarkerAt = 31,
};

// Keeps only the low byte: a field of 300 is stored as 44, and -1 as 255.
std::uint8_t low8(std::int32_t v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

Combiprogram::Combiprogram()
{
    reset();
}

Combiprogram::Combiprogram(const std::uint8_t* imageRecord)
{
    reset();
    decodeImage(imageRecord);
}

void Combiprogram::reset()
{
    std::memset(name, 0, sizeof name);
    used = 0;
    bank.fill(0);
    kbm = 0;
    leadByte = 0;
    multi = 0;
    groups = {};
}

void Combiprogram::decodeImage(const std::uint8_t* bytes)
{
    // Only the exact marker byte counts as used; any other value reads as 0.
    used = bytes[kMarkerAt] == kCombiUsedMarker ? 1 : 0;
    for (std::size_t k = 0; k < bank.size(); ++k) {
        bank[k] = bytes[kBankAt + k];
    }
    kbm = bytes[kKbmAt];
    leadByte = bytes[kLeadByteAt];
    multi = bytes[kMultiAt];
    // One byte holds both groups' bank numbers in three bits each: 0x1A gives group a 3 and group
    // b 2.
    groups[0].bk = (bytes[kBkAt] >> 3) & 7;
    groups[1].bk = bytes[kBkAt] & 7;
    groups[0].det = (bytes[kDetAt] >> 2) & 3;
    groups[1].det = bytes[kDetAt] & 3;
    for (std::size_t k = 0; k < 7; ++k) {
        groups[0].spl[k] = bytes[kSplitAAt + k];
        groups[1].spl[k] = bytes[kSplitBAt + k];
    }
}

void Combiprogram::encodeImage(std::uint8_t* bytes) const
{
    std::memset(bytes, 0, kCombiRecordSize);
    bytes[kMarkerAt] = used != 0 ? kCombiUsedMarker : 0;
    for (std::size_t k = 0; k < bank.size(); ++k) {
        bytes[kBankAt + k] = low8(bank[k]);
    }
    bytes[kKbmAt] = low8(kbm);
    bytes[kLeadByteAt] = low8(leadByte);
    bytes[kMultiAt] = low8(multi);
    // Each bank is masked to three bits and each detune to two before packing, so a value out of
    // range cannot spill into the other group's bits.
    bytes[kBkAt] = static_cast<std::uint8_t>(((groups[0].bk & 7) << 3) | (groups[1].bk & 7));
    bytes[kDetAt] = static_cast<std::uint8_t>(((groups[0].det & 3) << 2) | (groups[1].det & 3));
    for (std::size_t k = 0; k < 7; ++k) {
        bytes[kSplitAAt + k] = low8(groups[0].spl[k]);
        bytes[kSplitBAt + k] = low8(groups[1].spl[k]);
    }
}

} // namespace sondrel
