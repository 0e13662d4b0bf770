// One sound program: the union of the PPG Wave 2.2/2.3 and the Wave 2.V
// parameter sets as plain integers, two groups (a, b) of 57 values each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Name.h"

namespace sondrel {

inline constexpr int kGlobalCount = 28;
inline constexpr int kGroupValueCount = 57;
inline constexpr int kGroupCount = 2;
inline constexpr int kParamsCount = 22;
inline constexpr int kSemitCount = 8;
inline constexpr std::size_t kImageRecordSize = 51;
inline constexpr std::size_t kWave2VRecordSize = 412;

// Indices into Program::global.
enum GlobalIndex : int {
    kWavetable = 0,
    kKeyboardMode = 1,
    kKeyboardSplit = 2,
    kTruePpg = 6,
    kTuning = 13,
};

// Indices into Program::group[g]; 0..21 are the 22 panel params.
enum GroupIndex : int {
    kSwitchMaskA = 22,
    kSwitchMaskB = 23,
    kKF = 24,
    kKL = 25,
    kKW = 26,
    kDETU = 27,
    kSW = 28,
    kBD = 29,
    kBI = 30,
    kSEMIT = 31, // 31..38
    kUnusedGroupValue = 39,
    kBd0 = 40,
    kBd1 = 41,
    kBd2 = 42,
    kVL = 43,
    kVF = 44,
    kMW = 45,
    kMS = 46,
    kMO = 47,
    kMF = 48,
    kML = 49,
    kTF = 50,
    kTL = 51,
    kTM = 52,
    kTW = 53,
    kUW = 54,
    kEO = 55,
    kES = 56,
};

// The switch that each bit of a switch mask mirrors (-1: the bit mirrors none).
inline constexpr std::array<int, 8> kSwitchMaskABits{kVL, kVF, kTF, kMW, kTW, kUW, -1, kMS};
inline constexpr std::array<int, 8> kSwitchMaskBBits{kMO, kMF, kML, -1, kTL, kTM, kEO, kES};

// BD in its component form (bd0, bd1, bd2), indexed by BD.
inline constexpr std::array<std::array<int, 3>, 8> kBdTable{{
    {0, 0, 0},
    {1, 0, 0},
    {0, 1, 0},
    {0, 0, 1},
    {2, 0, 0},
    {1, 1, 0},
    {1, 0, 1},
    {0, 1, 1},
}};

class Program {
public:
    Program();
    // A default program with one 51-byte PPG image record decoded over it.
    explicit Program(const std::uint8_t* imageRecord);
    Program(const Program&) = default;
    Program& operator=(const Program&) = default;
    virtual ~Program() = default;

    void reset();

    // PPG image record codec (51 bytes; the caller guarantees the length).
    void decodeImage(const std::uint8_t* bytes, bool resetFirst);
    void encodeImage(std::uint8_t* bytes) const;

    // Wave 2.V program record codec. decodeWave2V reads a record whose header
    // words and 89 parameters are already in host order and at least 412 bytes
    // long; raises Failure code 1 for a record that is not a "2900" "FxCk"
    // record of fxVersion 1. encodeWave2V writes one 412-byte big-endian record
    // of the given group and returns 412.
    void decodeWave2V(const std::uint8_t* hostOrderRecord);
    int encodeWave2V(std::uint8_t* out, int groupIndex, std::int32_t fxVersion) const;

    [[nodiscard]] std::string_view nameText() const { return sondrel::nameText(name); }
    void setName(std::string_view text) { setNameText(name, text); }

    // Sets every switch of group g from the mask bit that mirrors it.
    void switchesFromMasks(int g);

    char name[kNameSize];
    std::array<std::int32_t, kGlobalCount> global;
    std::array<std::array<std::int32_t, kGroupValueCount>, kGroupCount> group;
    bool isWave2V;

private:
    struct Defaults {};
    // The default record built field by field, once; reset copies it.
    explicit Program(Defaults);
    static const Program& defaults();
};

// BD from its three components: the first table row that matches, 0 when none does.
int bdFromComponents(int bd0, int bd1, int bd2);

} // namespace sondrel
