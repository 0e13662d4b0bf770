/*
 * Checks the Wave 2.V codec end to end. Single 412-byte records go through Program::encodeWave2V
 * and decodeWave2V, regular and chunked FXB banks load through FxbFile::parse and loadWave2V, and
 * whole banks export through buildWave2VFxb and writeWave2VFxb. The helpers build records and
 * containers byte by byte, so each test changes one field and checks where it lands. Records
 * handed to the decoder are in host order, while encoded records and exported files are read back
 * big-endian. A separately written parameter map cross-checks the codec's own kWave2VMap table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "files/FileIO.h"
#include "files/FxbFile.h"
#include "files/Wave2VFxb.h"
#include "model/Bank.h"
#include "model/Bytes.h"
#include "model/Failure.h"
#include "model/Wave2VLayout.h"

using namespace sondrel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Params = std::array<float, kWave2VParamCount>;

// Integer minimum, which the scaler returns for values that saturate downward, such as negative
// infinity.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
// Parameter floats follow the 28-byte header and the 28-byte name, so a record is 56 + 4 * 89 =
// 412 bytes.
constexpr std::size_t kParamsAt = 56;

// A host-order program record as the container hands it to the decoder.
Bytes hostRecord(const Params& params, const char* name = "Strings")
{
    Bytes r(kWave2VRecordSize, 0);
    // The last header word, 89, is the parameter count; version 1 at index 5 is the one the
    // decoder accepts.
    const std::uint32_t header[] = {fourCC("CcnK"), 0, fourCC("FxCk"), 0, fourCC("2900"), 1, 89};
    for (std::size_t k = 0; k < 7; ++k) {
        writeHost32(r.data() + 4 * k, header[k]);
    }
    // A name of 28 or more characters fills the field with no terminator; shorter names keep the
    // zero padding.
    std::memcpy(r.data() + 28, name, std::min<std::size_t>(std::strlen(name), 28));
    for (std::size_t k = 0; k < params.size(); ++k) {
        // Floats are stored by bit pattern, so NaN and infinities reach the decoder unchanged.
        writeHost32(r.data() + kParamsAt + 4 * k, std::bit_cast<std::uint32_t>(params[k]));
    }
    return r;
}

Program decoded(const Params& params)
{
    Program p;
    p.decodeWave2V(hostRecord(params).data());
    return p;
}

Bytes encoded(const Program& p, int groupIndex = 0, std::int32_t fxVersion = 1)
{
    // The 0xEE fill makes any byte the encoder leaves unwritten show up in comparisons; the
    // encoder must report all 412 bytes written.
    Bytes out(kWave2VRecordSize, 0xEE);
    EXPECT_EQ(p.encodeWave2V(out.data(), groupIndex, fxVersion), 412);
    return out;
}

std::string nameAt(const Bytes& file, std::size_t record)
{
    // The name field sits 28 bytes into the record and ends at its first zero byte or after 28
    // bytes.
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(record + 28);
    return std::string(begin, std::find(begin, begin + 28, 0));
}

float paramOf(const Bytes& record, int k)
{
    // Encoded records are big-endian, unlike the host-order records the decoder takes.
    return readBEFloat(record.data() + kParamsAt + 4 * static_cast<std::size_t>(k));
}

// One chunk record in file order: magic, fx id, version and count as given.
struct ChunkRecord {
    // The defaults describe a well-formed 89-parameter chunk record; each test changes one field
    // to make it odd or broken.
    std::int32_t fxVersion = kWave2VVersion123;
    std::int32_t count = 89;
    bool littleEndianCount = false;
    const char* fxMagic = "FPCh";
    std::optional<std::int32_t> byteSize; // default: the bytes that follow the size field
    std::size_t length = 412;             // bytes stored
    float tuning = 0.5f;                  // parameter 78
};

Bytes chunkRecord(const ChunkRecord& c)
{
    // The record is built at full size first so the header and parameter 78 can always be written,
    // then cut or padded to length.
    Bytes r(std::max(c.length, kWave2VRecordSize), 0);
    writeBE32(r.data(), fourCC("CcnK"));
    // The size field counts the bytes after itself, so the default length of 412 gives 404 unless
    // byteSize overrides it.
    writeBE32s(r.data() + 4, c.byteSize.value_or(static_cast<std::int32_t>(c.length - 8)));
    std::memcpy(r.data() + 8, c.fxMagic, 4);
    writeBE32(r.data() + 16, fourCC("2900"));
    writeBE32s(r.data() + 20, c.fxVersion);
    writeBE32s(r.data() + 24, c.count);
    // Reversing the four count bytes stores the count little-endian.
    if (c.littleEndianCount) {
        std::reverse(r.begin() + 24, r.begin() + 28);
    }
    std::memcpy(r.data() + 28, "Chunked", 7);
    writeBEFloat(r.data() + kParamsAt + 4 * 78, c.tuning);
    // Resizing after the writes lets a short length drop the count or parameters.
    r.resize(c.length);
    return r;
}

Bytes chunkFile(std::int32_t programs, const std::vector<ChunkRecord>& records,
                const char* fxId = "2900")
{
    Bytes chunk;
    for (const ChunkRecord& c : records) {
        const Bytes r = chunkRecord(c);
        chunk.insert(chunk.end(), r.begin(), r.end());
    }
    // The bank header is 160 bytes: CcnK, a zero size, FBCh, version 1, the fx id at 16, the
    // program count at 24 and the chunk byte size at 156; records follow directly.
    Bytes file(160, 0);
    std::memcpy(file.data(), "CcnK\0\0\0\0FBCh\0\0\0\x01", 16);
    std::memcpy(file.data() + 16, fxId, 4);
    writeBE32s(file.data() + 24, programs);
    writeBE32(file.data() + 156, static_cast<std::uint32_t>(chunk.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// Loads into a bank that holds one program named "Before"; the bank after the load.
Bank loaded(const Bytes& file, bool expected)
{
    FxbFile f;
    // Container parsing must succeed every time, so a false result can only come from loadWave2V.
    EXPECT_TRUE(f.parse(file));
    // One program and two combis, so a cleared bank, with no programs and no combis, is told apart
    // from an untouched one.
    Bank bank(1, 2);
    bank.program(0).setName("Before");
    EXPECT_EQ(loadWave2V(bank, f), expected);
    return bank;
}

bool unchanged(const Bank& bank)
{
    return bank.programCount() == 1 && bank.program(0).nameText() == "Before";
}

bool empty(const Bank& bank)
{
    return bank.programCount() == 0 && bank.combiCount() == 0;
}

// A program with a distinct in-range value in every mapped field of group a and a
// group b that differs, so a round trip shows which group travelled.
Program variedProgram()
{
    Program p;
    p.setName("Varied");
    for (const Wave2VParam& row : kWave2VMap) {
        // Keeps each value within 0..max; parameter 2 with maximum 63 gets (14 + 3) % 64 = 17.
        const std::int32_t v = (row.param * 7 + 3) % (row.max + 1);
        if (row.target == Wave2VTarget::global) {
            p.global[static_cast<std::size_t>(row.index)] = v;
        } else if (row.target == Wave2VTarget::group) {
            p.group[0][static_cast<std::size_t>(row.index)] = v;
        }
    }
    auto& a = p.group[0];
    // BD 6 matches components 1, 0, 1, as BDFollowsItsComponents shows. The masks clear bit 6 of A
    // and bit 3 of B, which no switch uses, so the encoder can carry everything that is set.
    a[kSW] = 2;
    a[kBd0] = 1;
    a[kBd1] = 0;
    a[kBd2] = 1;
    a[kBD] = 6;
    a[kSwitchMaskA] = 0xA5 & ~0x40;
    a[kSwitchMaskB] = 0x5A & ~0x08;
    // Run after the masks are final, because the round trip compares group a field by field,
    // switch fields included.
    p.switchesFromMasks(0);
    // Group b differs everywhere, so the reloaded program shows which group was written.
    p.group[1].fill(5);
    return p;
}

} // namespace

// The expected values clamp at max above, let negatives through, saturate at the int32 minimum and
// send NaN to 0. They match x * max + 0.5 truncated toward zero: -1 with max 63 gives -62.5, which
// becomes -62, and 1/3 with max 3 gives 1.5, which becomes 1.
TEST(Wave2V, ScalingRoundsSaturatesAndMapsNaNToZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        std::int32_t max;
        std::int32_t value;
    } cases[] = {
        {0.5f, 63, 32},         {1.0f, 31, 31},      {1.2f, 31, 31},          {0.0f, 3, 0},
        {-1.0f, 63, -62},       {inf, 63, 63},       {-inf, 63, kLowest},     {-1e30f, 3, kLowest},
        {std::nanf(""), 63, 0}, {1.0f / 3.0f, 3, 1}, {40.0f / 99.0f, 99, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wave2VValue(c.x, c.max), c.value) << c.x << " / " << c.max;
    }
}

// For each global or group row, 0 and max survive encoding and decoding. max + 1 is written
// unclamped as (max + 1) / max and comes back saturated to max.
TEST(Wave2V, EveryMappedValueRoundTripsAtZeroAndMaxAndSaturatesOnePast)
{
    for (const Wave2VParam& row : kWave2VMap) {
        if (row.target != Wave2VTarget::global && row.target != Wave2VTarget::group) {
            continue;
        }
        for (const auto& [written, read] :
             {std::pair{0, 0}, std::pair{row.max, row.max}, std::pair{row.max + 1, row.max}}) {
            Program p;
            auto& slot = row.target == Wave2VTarget::global
                             ? p.global[static_cast<std::size_t>(row.index)]
                             : p.group[0][static_cast<std::size_t>(row.index)];
            slot = written;
            const Bytes r = encoded(p);
            EXPECT_FLOAT_EQ(paramOf(r, row.param),
                            static_cast<float>(written) / static_cast<float>(row.max));
            // The whole encoded parameter block is copied back, so the decoder also sees every
            // other value the encoder wrote, zeros included.
            Params params{};
            for (int k = 0; k < kWave2VParamCount; ++k) {
                params[static_cast<std::size_t>(k)] = paramOf(r, k);
            }
            const Program back = decoded(params);
            // Group rows are read from group b, because decoding fills both groups and b would
            // stay default if it did not.
            const std::int32_t got = row.target == Wave2VTarget::global
                                         ? back.global[static_cast<std::size_t>(row.index)]
                                         : back.group[1][static_cast<std::size_t>(row.index)];
            EXPECT_EQ(got, read) << "parameter " << row.param;
        }
    }
}

namespace {

// The instrument's parameter map, written out here on its own so that a slip in the
// codec's table shows. Each row names where a parameter's value lives in a program,
// its maximum and the value the test puts there; parameters without a row are unmapped.
// Rows of maximum 1 hold 0 in the base program and 1 in a program of their own, so that
// 0/1 values that could trade places are told apart.
enum class Lands : std::uint8_t {
    global,    // Program::global[index]
    group,     // Program::group[g][index]
    rotatedSW, // SW, stored as (SW + 1) mod 4
    switchA,   // a switch, written from bit `bit` of switchMaskA
    switchB,   // a switch, written from bit `bit` of switchMaskB
};

// bit is the mask bit for switch rows and -1 otherwise; value is what the base program stores.
struct MapRow {
    int param;
    Lands lands;
    int index;
    std::int32_t max;
    std::int32_t value;
    int bit = -1;
};

// Parameters 0, 1, 65 to 73, 76, 77 and 79 have no row, so encoding must give them 0 and decoding
// must ignore them.
constexpr MapRow kInstrumentMap[] = {
    {2, Lands::group, 19, 63, 2},
    {3, Lands::global, 3, 127, 3},
    {4, Lands::global, 4, 127, 4},
    {5, Lands::group, 15, 63, 5},
    {6, Lands::group, 17, 63, 6},
    {7, Lands::group, 0, 63, 7},
    {8, Lands::group, 16, 63, 8},
    {9, Lands::group, 18, 63, 9},
    {10, Lands::group, 20, 63, 10},
    {11, Lands::group, 7, 63, 11},
    {12, Lands::group, 9, 63, 12},
    {13, Lands::group, 11, 63, 13},
    {14, Lands::group, 13, 63, 14},
    {15, Lands::group, 8, 63, 15},
    {16, Lands::group, 10, 63, 16},
    {17, Lands::group, 12, 63, 17},
    {18, Lands::group, 14, 63, 18},
    {19, Lands::group, 2, 63, 19},
    {20, Lands::group, 5, 63, 20},
    {21, Lands::group, 1, 63, 21},
    {22, Lands::group, 21, 63, 22},
    {23, Lands::group, 3, 63, 23},
    {24, Lands::group, 6, 63, 24},
    {25, Lands::group, 4, 63, 25},
    {26, Lands::global, 5, 1, 0},
    {27, Lands::global, kTruePpg, 1, 0},
    {28, Lands::global, 7, 1, 0},
    {29, Lands::global, kWavetable, 31, 29},
    {30, Lands::switchA, kUW, 1, 0, 5},
    {31, Lands::rotatedSW, kSW, 3, 1},
    {32, Lands::global, kKeyboardMode, 3, 1},
    {33, Lands::global, 8, 1, 0},
    {34, Lands::global, 9, 4, 3},
    {35, Lands::global, 10, 16383, 3500},
    {36, Lands::group, kDETU, 7, 4},
    {37, Lands::switchB, kMO, 1, 0, 0},
    {38, Lands::switchA, kMS, 1, 0, 7},
    {39, Lands::switchB, kEO, 1, 0, 6},
    {40, Lands::switchB, kES, 1, 0, 7},
    {41, Lands::group, kSEMIT + 0, 63, 41},
    {42, Lands::group, kSEMIT + 1, 63, 42},
    {43, Lands::group, kSEMIT + 2, 63, 43},
    {44, Lands::group, kSEMIT + 3, 63, 44},
    {45, Lands::group, kSEMIT + 4, 63, 45},
    {46, Lands::group, kSEMIT + 5, 63, 46},
    {47, Lands::group, kSEMIT + 6, 63, 47},
    {48, Lands::group, kSEMIT + 7, 63, 48},
    {49, Lands::group, kKW, 7, 1},
    {50, Lands::group, kKF, 7, 2},
    {51, Lands::group, kKL, 7, 3},
    {52, Lands::switchA, kVF, 1, 0, 1},
    {53, Lands::switchA, kVL, 1, 0, 0},
    {54, Lands::switchA, kMW, 1, 0, 3},
    {55, Lands::switchB, kMF, 1, 0, 1},
    {56, Lands::switchB, kML, 1, 0, 2},
    {57, Lands::switchA, kTW, 1, 0, 4},
    {58, Lands::switchA, kTF, 1, 0, 2},
    {59, Lands::switchB, kTL, 1, 0, 4},
    {60, Lands::switchB, kTM, 1, 0, 5},
    {61, Lands::group, kBd0, 2, 1},
    {62, Lands::group, kBd1, 1, 0},
    {63, Lands::group, kBd2, 1, 0},
    {64, Lands::group, kBI, 3, 3},
    {74, Lands::global, 11, 16383, 7400},
    {75, Lands::global, 12, 16383, 7500},
    {78, Lands::global, kTuning, 99, 78},
    {80, Lands::global, 14, 63, 33},
    {81, Lands::global, 15, 127, 81},
    {82, Lands::global, 16, 127, 82},
    {83, Lands::global, 17, 127, 83},
    {84, Lands::global, 18, 127, 84},
    {85, Lands::global, 19, 127, 85},
    {86, Lands::global, 20, 127, 86},
    {87, Lands::global, 21, 127, 87},
    {88, Lands::global, 22, 127, 88},
};

bool isSwitch(const MapRow& row)
{
    return row.lands == Lands::switchA || row.lands == Lands::switchB;
}

// The row's value in the program that sets only `walked` of the 0/1 rows.
std::int32_t valueIn(const MapRow& row, const MapRow* walked)
{
    // Multi-valued rows always hold their value. A 0/1 row holds 1 only in the program that walks
    // it, so with nullptr every 0/1 row is 0.
    return row.max == 1 ? (&row == walked ? 1 : 0) : row.value;
}

float storedAs(const MapRow& row, std::int32_t v)
{
    // SW is stored rotated: value 1 becomes (1 + 1) % 4 = 2, stored as 2/3.
    const std::int32_t s = row.lands == Lands::rotatedSW ? (v + 1) % 4 : v;
    // The result is divided in double, then narrowed, and compared with EXPECT_EQ, so the
    // encoder's float must match it exactly.
    return static_cast<float>(static_cast<double>(s) / row.max);
}

} // namespace

TEST(Wave2V, EveryParameterLandsWhereTheInstrumentKeepsIt)
{
    // Besides the base program there is one program per 0/1 row, each setting only that row to 1.
    std::vector<const MapRow*> programs{nullptr};
    for (const MapRow& row : kInstrumentMap) {
        if (row.max == 1) {
            programs.push_back(&row);
        }
    }
    for (const MapRow* walked : programs) {
        SCOPED_TRACE(walked ? "only parameter " + std::to_string(walked->param) + " set"
                            : std::string("base program"));
        // Encoding: unmapped values, BD and group b hold noise that must not travel.
        Program p;
        p.global.fill(0);
        // Keyboard split, globals from 23 on, BD, an unused group slot and all of group b hold
        // values that no mapped parameter may carry, so expected keeps 0 for every unmapped
        // parameter.
        p.global[kKeyboardSplit] = 17;
        std::fill(p.global.begin() + 23, p.global.end(), 9);
        p.group[0].fill(0);
        p.group[0][kBD] = 5;
        p.group[0][kUnusedGroupValue] = 9;
        p.group[1].fill(1);
        Params expected{};
        for (const MapRow& row : kInstrumentMap) {
            const std::int32_t v = valueIn(row, walked);
            if (row.lands == Lands::global) {
                p.global[static_cast<std::size_t>(row.index)] = v;
            } else if (isSwitch(row)) {
                // Only the mask bit is set: the encoder reads switches from the masks.
                auto& mask = p.group[0][row.lands == Lands::switchA ? kSwitchMaskA : kSwitchMaskB];
                // For switch rows v is 0 or 1, so at most the row's own bit gets set.
                mask |= v << row.bit;
            } else {
                p.group[0][static_cast<std::size_t>(row.index)] = v;
            }
            expected[static_cast<std::size_t>(row.param)] = storedAs(row, v);
        }
        const Bytes r = encoded(p);
        for (int k = 0; k < kWave2VParamCount; ++k) {
            EXPECT_EQ(paramOf(r, k), expected[static_cast<std::size_t>(k)]) << "parameter " << k;
        }

        // Decoding the same values, with noise in the unmapped parameters.
        Params params;
        // The 0.9 in unmapped slots checks that the decoder ignores them; the mapped slots are
        // overwritten just below.
        params.fill(0.9f);
        for (const MapRow& row : kInstrumentMap) {
            params[static_cast<std::size_t>(row.param)] = storedAs(row, valueIn(row, walked));
        }
        const Program back = decoded(params);
        for (const MapRow& row : kInstrumentMap) {
            const std::int32_t v = valueIn(row, walked);
            if (row.lands == Lands::global) {
                EXPECT_EQ(back.global[static_cast<std::size_t>(row.index)], v)
                    << "parameter " << row.param;
                continue;
            }
            // Each group must hold the value, and for switch rows the matching mask bit must agree
            // with it.
            for (const auto& g : back.group) {
                EXPECT_EQ(g[static_cast<std::size_t>(row.index)], v) << "parameter " << row.param;
                if (isSwitch(row)) {
                    const std::int32_t mask =
                        g[row.lands == Lands::switchA ? kSwitchMaskA : kSwitchMaskB];
                    EXPECT_EQ((mask >> row.bit) & 1, v) << "mask bit of parameter " << row.param;
                }
            }
        }
    }
}

// Each maximum encodes as 1.0 and tuning 40 as 40/99. The group index argument picks the group
// that is written.
TEST(Wave2V, DocumentedParametersCarryTheirValues)
{
    Program p;
    p.global[kTruePpg] = 1;
    p.global[kWavetable] = 31;
    p.global[kTuning] = 40;
    p.group[0][19] = 63;
    p.group[0][kBd0] = 2;
    p.group[1][19] = 0; // group b is not written
    const Bytes r = encoded(p);
    EXPECT_EQ(paramOf(r, 27), 1.0f); // a program-wide 0/1 value, not a switch
    EXPECT_EQ(paramOf(r, 29), 1.0f);
    EXPECT_EQ(paramOf(r, 78), static_cast<float>(40.0 / 99.0));
    EXPECT_EQ(paramOf(r, 2), 1.0f);
    EXPECT_EQ(paramOf(r, 61), 1.0f);
    p.global[kTruePpg] = 0;
    EXPECT_EQ(paramOf(encoded(p), 27), 0.0f);
    // With groupIndex 1, parameter 2 comes from group b, where it is 0.
    EXPECT_EQ(paramOf(encoded(p, 1), 2), 0.0f);
}

TEST(Wave2V, EncodeWritesTheHeaderNameAndZeroForUnmappedParameters)
{
    Program p;
    p.global[23] = 99; // reserved: no parameter
    std::memcpy(p.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01", 28);
    // Version 66051 is 0x00010203, so its bytes appear in order at offset 20. 0x59 is the count
    // 89, and the size words at 4 and 12 stay zero.
    const Bytes r = encoded(p, 0, 66051);
    EXPECT_EQ(std::memcmp(r.data(), "CcnK\0\0\0\0FxCk\0\0\0\0002900\x00\x01\x02\x03\0\0\0\x59", 28),
              0);
    EXPECT_EQ(std::memcmp(r.data() + 28, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01", 28), 0);
    // Rows without a target must encode as zero even over the 0xEE fill and with the reserved
    // global 23 set.
    for (const Wave2VParam& row : kWave2VMap) {
        if (row.target == Wave2VTarget::none) {
            EXPECT_EQ(paramOf(r, row.param), 0.0f) << row.param;
        }
    }
    p.setName("Pad");
    // A shorter name is zero-padded across the whole field instead of leaving fill bytes.
    EXPECT_EQ(std::memcmp(encoded(p).data() + 28,
                          "Pad\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 28),
              0);
}

// Each case breaks one header word: the outer magic, the fx magic (FPCh belongs to chunk records),
// the fx id, or the version set to 0 or 66051. Decoding must throw code 1.
TEST(Wave2V, DecodeRefusesForeignRecordsWithCodeOne)
{
    const struct {
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {0, fourCC("CcnX")}, {8, fourCC("FPCh")}, {16, fourCC("2901")}, {20, 0}, {20, 66051},
    };
    for (const auto& c : cases) {
        Bytes r = hostRecord(Params{});
        writeHost32(r.data() + c.at, c.value);
        Program p;
        p.setName("Kept");
        try {
            p.decodeWave2V(r.data());
            ADD_FAILURE() << "accepted a record changed at " << c.at;
        } catch (const Failure& f) {
            EXPECT_EQ(f.code(), 1);
        }
        // The unchanged name shows the refusal comes before any field is written.
        EXPECT_EQ(p.nameText(), "Kept");
    }
}

// A 28-character name keeps 27 characters. Wavetable 0.5 with max 31 gives 15.5, which rounds to
// 16. Unmapped globals such as keyboard split are reset to 0. Parameter 7 at 1.0 puts 63 at group
// index 0 in both groups. Decoding alone leaves isWave2V unset.
TEST(Wave2V, DecodeKeepsTwentySevenNameCharactersAndFillsBothGroups)
{
    Params params{};
    params[29] = 0.5f;
    params[7] = 1.0f;
    Program p;
    p.global[kKeyboardSplit] = 9;
    p.decodeWave2V(hostRecord(params, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01").data());
    EXPECT_EQ(p.nameText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
    EXPECT_EQ(p.global[kWavetable], 16);
    EXPECT_EQ(p.global[kKeyboardSplit], 0);
    EXPECT_EQ(p.global[11], 0);
    EXPECT_EQ(p.group[0][0], 63);
    EXPECT_EQ(p.group[0], p.group[1]);
    EXPECT_FALSE(p.isWave2V);
}

// SW value v is stored as ((v + 1) mod 4) / 3, so 3 encodes as 0 and 0 as 1/3; decoding undoes the
// rotation.
TEST(Wave2V, SWIsRotatedByOne)
{
    const struct {
        std::int32_t sw;
        float stored;
    } cases[] = {{3, 0.0f}, {0, 1.0f / 3.0f}, {1, 2.0f / 3.0f}, {2, 1.0f}};
    for (const auto& c : cases) {
        Program p;
        p.group[0][kSW] = c.sw;
        EXPECT_EQ(paramOf(encoded(p), 31), c.stored) << c.sw;
        Params params{};
        params[31] = c.stored;
        EXPECT_EQ(decoded(params).group[0][kSW], c.sw) << c.sw;
    }
    // A saturated stored value stays saturated instead of overflowing.
    Params params{};
    params[31] = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(decoded(params).group[0][kSW], kLowest);
    Program extreme;
    // Adding one to INT32_MAX would overflow, yet the encoded float must still be finite.
    extreme.group[0][kSW] = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(std::isfinite(paramOf(encoded(extreme), 31)));
}

// Parameters 61 to 63 decode into Bd0 (max 2), Bd1 and Bd2 (max 1), and BD is derived from them.
// Components 1, 0, 1 give 6, and 2, 0, 0 give 4.
TEST(Wave2V, BDFollowsItsComponents)
{
    const struct {
        float p61, p62, p63;
        std::array<std::int32_t, 4> bdAndComponents;
    } cases[] = {
        {1.0f, 1.0f, 0.0f, {0, 2, 1, 0}}, // in no row of the table
        {0.5f, 0.0f, 1.0f, {6, 1, 0, 1}},
        {1.0f, 0.0f, 0.0f, {4, 2, 0, 0}},
        {0.0f, 0.0f, 0.0f, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Params params{};
        params[61] = c.p61;
        params[62] = c.p62;
        params[63] = c.p63;
        const Program p = decoded(params);
        // Both groups must carry the same BD and components.
        for (const auto& g : p.group) {
            EXPECT_EQ((std::array<std::int32_t, 4>{g[kBD], g[kBd0], g[kBd1], g[kBd2]}),
                      c.bdAndComponents);
        }
    }
    // Writing takes the components, not BD.
    Program p;
    p.group[0][kBD] = 7;
    p.group[0][kBd0] = 2;
    p.group[0][kBd1] = 0;
    p.group[0][kBd2] = 1;
    // Components 2, 0, 1 encode as 2/2, 0/1 and 1/1, and BD 7 plays no part.
    const Bytes r = encoded(p);
    EXPECT_EQ((std::array<float, 3>{paramOf(r, 61), paramOf(r, 62), paramOf(r, 63)}),
              (std::array<float, 3>{1.0f, 0.0f, 1.0f}));
}

TEST(Wave2V, SwitchesAreReadIntoMasksAndWrittenFromMasks)
{
    // Reading: parameter 53 (VL) and 60 (TM) set bit 0 of mask A and bit 5 of mask B.
    Params params{};
    params[53] = 1.0f;
    params[60] = 1.0f;
    const Program p = decoded(params);
    EXPECT_EQ(p.group[0][kSwitchMaskA], 0x01);
    EXPECT_EQ(p.group[0][kSwitchMaskB], 0x20);
    EXPECT_EQ(p.group[0][kVL], 1);
    EXPECT_EQ(p.group[0][kMS], 0);

    // Writing: the masks decide, not the switch values; bit 6 of A belongs to no switch.
    Program q;
    auto& a = q.group[0];
    a[kSwitchMaskA] = 0x40 | 0x80; // bit 7: MS
    a[kSwitchMaskB] = 0x00;
    a[kMO] = 1; // not in the mask: not written
    a[kMS] = 0;
    const Bytes r = encoded(q);
    for (const Wave2VParam& row : kWave2VMap) {
        if (row.target == Wave2VTarget::groupSwitch) {
            // Only MS, bit 7 of mask A, reads 1; every other switch parameter is 0.
            EXPECT_EQ(paramOf(r, row.param), row.index == kMS ? 1.0f : 0.0f) << row.param;
        }
    }
}

// A chunk record's count is read little-endian below version 66051 and big-endian from 66051 up.
// In the wrong byte order the record is skipped, but the load still succeeds and the slot keeps
// the default program, Basic.
TEST(Wave2V, ChunkCountsAreLittleEndianBelowVersion66051)
{
    const struct {
        std::int32_t fxVersion;
        bool littleEndianCount;
        bool read;
    } cases[] = {
        {66050, true, true},  {66050, false, false}, {1, true, true},
        {66051, false, true}, {66051, true, false},  {0x7FFFFFFF, false, true},
    };
    for (const auto& c : cases) {
        ChunkRecord r;
        r.fxVersion = c.fxVersion;
        r.littleEndianCount = c.littleEndianCount;
        // One program is announced, so the bank ends with exactly one slot.
        const Bank bank = loaded(chunkFile(1, {r}), true);
        ASSERT_EQ(bank.programCount(), 1);
        EXPECT_EQ(bank.program(0).nameText(), c.read ? "Chunked" : "Basic") << c.fxVersion;
        EXPECT_EQ(bank.program(0).isWave2V, c.read) << c.fxVersion;
    }
}

// Records of 88 parameters (56 + 352 bytes) are skipped without using a slot. The two full records
// fill slots 0 and 1 in order, and slot 2 of the three announced stays default.
TEST(Wave2V, ChunkRecordsOfOtherSizesUseNoSlot)
{
    ChunkRecord short88;
    short88.count = 88;
    short88.length = 56 + 4 * 88;
    ChunkRecord first;
    first.tuning = 10.0f / 99.0f;
    ChunkRecord second;
    second.tuning = 20.0f / 99.0f;
    const Bank bank = loaded(chunkFile(3, {short88, first, short88, second}), true);
    ASSERT_EQ(bank.programCount(), 3);
    // Tuning 10/99 and 20/99 decode to 10 and 20 with max 99.
    EXPECT_EQ(bank.program(0).global[kTuning], 10);
    EXPECT_EQ(bank.program(1).global[kTuning], 20);
    EXPECT_EQ(bank.program(2).nameText(), "Basic");
    EXPECT_TRUE(bank.isWave2V);
    EXPECT_EQ(bank.combiCount(), 0);
}

TEST(Wave2V, ChunkWithFewerRecordsThanAnnouncedKeepsDefaultPrograms)
{
    // With 100 records for 128 announced slots, loading succeeds and slots 100 to 127 keep the
    // default program.
    const Bank bank = loaded(chunkFile(128, std::vector<ChunkRecord>(100)), true);
    ASSERT_EQ(bank.programCount(), 128);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(bank.program(i).nameText(), i < 100 ? "Chunked" : "Basic") << i;
        EXPECT_EQ(bank.program(i).isWave2V, i < 100) << i;
    }
}

// These chunks fail after their header is accepted: loadWave2V returns false and the bank ends
// with no programs and no combis. Refused headers, by contrast, leave the bank untouched.
TEST(Wave2V, BadChunksEmptyTheBank)
{
    ChunkRecord wrongMagic;
    wrongMagic.fxMagic = "FxCk";
    ChunkRecord sizePastEnd;
    // 404 bytes follow the size field, so 405 reaches one byte past the record.
    sizePastEnd.byteSize = 405;
    ChunkRecord negativeSize;
    negativeSize.byteSize = -8;
    ChunkRecord truncated; // an 89-parameter record whose parameters run past the chunk
    truncated.length = 200;
    ChunkRecord headerOnly; // too short for a record header
    headerOnly.count = 0;
    headerOnly.length = 20;
    // A size of 12 agrees with the 20 bytes stored, but the record stops before its version field
    // at 20.
    headerOnly.byteSize = 12;
    const struct {
        const char* what;
        std::int32_t programs;
        std::vector<ChunkRecord> records;
    } cases[] = {
        {"more records than announced", 2, {ChunkRecord{}, ChunkRecord{}, ChunkRecord{}}},
        {"wrong fx magic", 2, {ChunkRecord{}, wrongMagic}},
        {"byte size past the end", 2, {sizePastEnd}},
        {"negative byte size", 2, {negativeSize}},
        {"truncated program", 2, {ChunkRecord{}, truncated}},
        {"truncated header", 2, {ChunkRecord{}, headerOnly}},
    };
    // Three full records for two slots fail here, while the skipped 88-parameter records above use
    // no slot.
    for (const auto& c : cases) {
        EXPECT_TRUE(empty(loaded(chunkFile(c.programs, c.records), false))) << c.what;
    }
}

// Header-level refusals: a program count of 0, -1 or 65537, a foreign fx id, a negative count in a
// regular bank, and an FxbFile that was never parsed. Each returns false and leaves the bank as it
// was.
TEST(Wave2V, RefusedHeadersLeaveTheBankUnchanged)
{
    const Bytes regular = buildWave2VFxb(Bank(2, 0), 1, kWave2VSteinbergFileLength);
    Bytes negativeRegular = regular;
    // Offset 24 holds the bank's program count.
    writeBE32s(negativeRegular.data() + 24, -1);
    const Bytes cases[] = {
        chunkFile(0, {}),
        chunkFile(-1, {ChunkRecord{}}),
        chunkFile(65537, {ChunkRecord{}}),
        chunkFile(1, {ChunkRecord{}}, "Krvn"),
        negativeRegular,
    };
    for (const Bytes& file : cases) {
        EXPECT_TRUE(unchanged(loaded(file, false)));
    }
    Bank bank(1, 0);
    bank.program(0).setName("Before");
    EXPECT_FALSE(loadWave2V(bank, FxbFile()));
    EXPECT_TRUE(unchanged(bank));
}

// After an export and reload, 128 programs come back and combis are dropped. Group a of program 0
// lands in both groups, globals 0 to 22 survive except keyboard split, which reads 0, and slots
// past the bank's two programs hold Basic 2.2.
TEST(Wave2V, RegularBankRoundTripKeepsGroupA)
{
    Bank bank(2, 3);
    bank.program(0) = variedProgram();
    bank.program(1).setName("Second");
    const Bytes file = buildWave2VFxb(bank, 1, kWave2VWaldorfFileLength);
    const Bank back = loaded(file, true);
    ASSERT_EQ(back.programCount(), 128);
    EXPECT_EQ(back.combiCount(), 0);
    EXPECT_TRUE(back.isWave2V);
    const Program& p = back.program(0);
    const Program& original = bank.program(0);
    EXPECT_EQ(p.nameText(), "Varied");
    EXPECT_TRUE(p.isWave2V);
    EXPECT_EQ(p.group[0], original.group[0]);
    EXPECT_EQ(p.group[1], original.group[0]);
    // Only globals 0 to 22 are compared, since the noise test shows that globals from 23 on do not
    // travel.
    for (int i = 0; i <= 22; ++i) {
        EXPECT_EQ(p.global[static_cast<std::size_t>(i)],
                  i == kKeyboardSplit ? 0 : original.global[static_cast<std::size_t>(i)])
            << i;
    }
    EXPECT_EQ(back.program(1).nameText(), "Second");
    EXPECT_EQ(back.program(2).nameText(), "Basic 2.2");
}

// A regular bank is refused and cleared when its records use kWave2VVersion123, when they hold 88
// parameters, or when the announced count outruns the data.
TEST(Wave2V, RegularBankProgramsMustBeWholeVersionOneRecords)
{
    Bytes v123 = buildWave2VFxb(Bank(1, 0), kWave2VVersion123, kWave2VWaldorfFileLength);
    // One program of 88 parameters: parses as a container, refused as a Wave 2.V bank.
    Bytes short88(156 + 56 + 4 * 88, 0);
    std::memcpy(short88.data(), v123.data(), 156 + 56);
    // Sets the bank's fx version and program count to 1, then the record's version to 1 and its
    // count to 88; the file is 156 + 56 + 352 bytes.
    writeBE32s(short88.data() + 20, 1);
    writeBE32s(short88.data() + 24, 1);
    writeBE32s(short88.data() + 156 + 20, 1);
    writeBE32s(short88.data() + 156 + 24, 88);
    // Two programs whose second is empty: program(1) would lie past the data.
    Bytes lying = buildWave2VFxb(Bank(1, 0), 1, kWave2VSteinbergFileLength);
    // Keeps the first record and only the 56-byte header of a second one.
    lying.resize(156 + 412 + 56);
    writeBE32s(lying.data() + 24, 2);
    // The second record announces no parameters.
    writeBE32s(lying.data() + 156 + 412 + 24, 0);
    for (const Bytes& file : {v123, short88, lying}) {
        EXPECT_TRUE(empty(loaded(file, false)));
    }
}

// The export always holds 128 records, 156 + 128 * 412 = 52892 bytes. Programs past 128 are
// dropped and missing ones are filled with Basic 2.2, even for an empty bank.
TEST(Wave2V, ExportWritesTheFirst128ProgramsThenBasic22)
{
    const struct {
        int programs;
        int fromBank;
    } cases[] = {{200, 128}, {87, 87}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        Bank bank(c.programs, 0);
        for (int i = 0; i < c.programs; ++i) {
            bank.program(i).setName("P" + std::to_string(i));
        }
        const Bytes file = buildWave2VFxb(bank, 1, kWave2VSteinbergFileLength);
        ASSERT_EQ(file.size(), 52892u);
        // CcnK, size 0, FxBk, version 1, fx id 2900, fx version 1 and count 128 (0x80); bytes 28
        // to 155 must be zero.
        EXPECT_EQ(std::memcmp(file.data(),
                              "CcnK\0\0\0\0FxBk\0\0\0\x01"
                              "2900\0\0\0\x01\0\0\0\x80",
                              28),
                  0);
        EXPECT_EQ(Bytes(file.begin() + 28, file.begin() + 156), Bytes(128, 0));
        for (int i = 0; i < 128; ++i) {
            const std::string expected = i < c.fromBank ? "P" + std::to_string(i) : "Basic 2.2";
            // Record i starts at 156 + 412 * i.
            EXPECT_EQ(nameAt(file, 156 + 412 * static_cast<std::size_t>(i)), expected)
                << c.programs << " programs, chunk " << i;
        }
    }
}

// The Waldorf length appends 108 zero bytes to the 52892-byte layout, making 53000.
// kWave2VVersion123 changes only the version words at offset 20 of the file and of each record, to
// 0x00010203. A length below the content, such as 100, does not shorten the file.
TEST(Wave2V, ExportVariantsDifferOnlyInTailAndVersion)
{
    const Bank bank(87, 20);
    const Bytes steinberg = buildWave2VFxb(bank, 1, kWave2VSteinbergFileLength);
    const Bytes waldorf = buildWave2VFxb(bank, 1, kWave2VWaldorfFileLength);
    const Bytes v123 = buildWave2VFxb(bank, kWave2VVersion123, kWave2VWaldorfFileLength);
    ASSERT_EQ(waldorf.size(), 53000u);
    EXPECT_EQ(Bytes(waldorf.begin(), waldorf.begin() + 52892), steinberg);
    EXPECT_EQ(Bytes(waldorf.begin() + 52892, waldorf.end()), Bytes(108, 0));
    Bytes expected = waldorf;
    std::memcpy(expected.data() + 20, "\x00\x01\x02\x03", 4);
    for (std::size_t i = 0; i < 128; ++i) {
        std::memcpy(expected.data() + 156 + 412 * i + 20, "\x00\x01\x02\x03", 4);
    }
    EXPECT_EQ(v123, expected);
    EXPECT_EQ(buildWave2VFxb(bank, 1, 100).size(), 52892u);
}

TEST(Wave2V, WriterWritesTheFileOrReportsWhy)
{
    const fs::path dir = fs::temp_directory_path() / "sondrel-wave2v-writer";
    // The directory is emptied first so a file left from an earlier run cannot satisfy the
    // comparison.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Bank bank(87, 20);
    const std::string path = (dir / "out.fxb").string();
    // Success returns 0 and writes exactly the bytes buildWave2VFxb produces.
    EXPECT_EQ(writeWave2VFxb(bank, path, 1, kWave2VWaldorfFileLength), 0);
    EXPECT_EQ(readWholeFile(path), buildWave2VFxb(bank, 1, kWave2VWaldorfFileLength));
    std::string reason;
    EXPECT_EQ(writeWave2VFxb(bank, (dir / "none" / "x.fxb").string(), 1, kWave2VWaldorfFileLength,
                             &reason),
              1);
    // Writing into a missing directory returns 1 and puts text naming the path into reason.
    EXPECT_NE(reason.find("none"), std::string::npos);
}
