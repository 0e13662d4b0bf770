// The 28-byte header that opens every piece of a VST bank (".fxb"): the bank header,
// every program chunk, and, in the same shape, every header and record of the bank
// stream. Seven 32-bit words, big-endian on disk:
//   0 chunk magic 'CcnK' | 4 byte size | 8 fx magic | 12 version | 16 fx id
//   20 fx version | 24 count (programs in a bank header, parameters in a program chunk)
// A program chunk goes on with its 28-byte name at 28 and its float parameters at 56.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Bytes.h"

namespace sondrel {

// The seven words by byte offset.
enum FxbWord : std::size_t {
    kFxbChunkMagic = 0,
    kFxbByteSize = 4,
    kFxbFxMagic = 8,
    kFxbVersion = 12,
    kFxbFxId = 16,
    kFxbFxVersion = 20,
    kFxbCount = 24,
};

inline constexpr std::size_t kFxbHeaderWords = 7;
inline constexpr std::size_t kFxbHeaderSize = 4 * kFxbHeaderWords;
inline constexpr std::size_t kFxbProgramNameAt = kFxbHeaderSize;
inline constexpr std::size_t kFxbProgramParamsAt = 56;

// The chunk magic, and the fx magics of a regular bank, an opaque-chunk bank and a program.
inline constexpr std::uint32_t kFxbChunkMagicValue = fourCC("CcnK");
inline constexpr std::uint32_t kFxbRegularBank = fourCC("FxBk");
inline constexpr std::uint32_t kFxbChunkBank = fourCC("FBCh");
inline constexpr std::uint32_t kFxbProgramMagic = fourCC("FxCk");

struct FxbHeader {
    std::uint32_t chunkMagic = kFxbChunkMagicValue;
    std::int32_t byteSize = 0;
    std::uint32_t fxMagic = 0;
    std::int32_t version = 0;
    std::uint32_t fxId = 0;
    std::int32_t fxVersion = 0;
    std::int32_t count = 0;
};
static_assert(sizeof(FxbHeader) == kFxbHeaderSize);

// The caller guarantees kFxbHeaderSize bytes.
inline FxbHeader readFxbHeaderBE(const std::uint8_t* p)
{
    return {readBE32(p + kFxbChunkMagic), readBE32s(p + kFxbByteSize), readBE32(p + kFxbFxMagic),
            readBE32s(p + kFxbVersion),   readBE32(p + kFxbFxId),      readBE32s(p + kFxbFxVersion),
            readBE32s(p + kFxbCount)};
}

inline void writeFxbHeaderBE(std::uint8_t* p, const FxbHeader& h)
{
    writeBE32(p + kFxbChunkMagic, h.chunkMagic);
    writeBE32s(p + kFxbByteSize, h.byteSize);
    writeBE32(p + kFxbFxMagic, h.fxMagic);
    writeBE32s(p + kFxbVersion, h.version);
    writeBE32(p + kFxbFxId, h.fxId);
    writeBE32s(p + kFxbFxVersion, h.fxVersion);
    writeBE32s(p + kFxbCount, h.count);
}

} // namespace sondrel
