// The Wave 2.V program record and its parameter map. A record (412 bytes as written):
//   'CcnK' byteSize 'FxCk' ('FPCh' inside a chunk) version '2900' fxVersion paramCount,
//   name[28], 89 big-endian floats between 0.0 and 1.0.
// Each mapped parameter holds one program value divided by its maximum; switches are
// 0.0 or 1.0; unmapped parameters are ignored when read and written as 0.0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/Bytes.h"
#include "model/FxbChunk.h"
#include "model/Program.h"

namespace sondrel {

inline constexpr int kWave2VParamCount = 89;
inline constexpr std::uint32_t kWave2VFxId = fourCC("2900");

static_assert(kFxbProgramParamsAt + 4 * kWave2VParamCount == kWave2VRecordSize);

// Failure codes of reading Wave 2.V programs and banks.
enum Wave2VCode : int {
    kWave2VBadRecord = 1, // wrong chunk magic, fx magic, fx id or fx version
    kWave2VTooManyRecords = 2,
    kWave2VRecordOverrun = 3,
};

enum class Wave2VTarget : std::uint8_t {
    none,
    global,      // Program::global[index]
    group,       // Program::group[g][index]
    groupSwitch, // a switch in Program::group[g][index]; written from the switch masks
    rotatedSW,   // SW, stored rotated by one
};

struct Wave2VParam {
    int param;
    Wave2VTarget target;
    int index;
    std::int32_t max;
};

inline constexpr std::array<Wave2VParam, kWave2VParamCount> kWave2VMap = [] {
    using enum Wave2VTarget;
    return std::array<Wave2VParam, kWave2VParamCount>{{
        {0, none, 0, 0},
        {1, none, 0, 0},
        {2, group, 19, 63},
        {3, global, 3, 127},
        {4, global, 4, 127},
        {5, group, 15, 63},
        {6, group, 17, 63},
        {7, group, 0, 63},
        {8, group, 16, 63},
        {9, group, 18, 63},
        {10, group, 20, 63},
        {11, group, 7, 63},
        {12, group, 9, 63},
        {13, group, 11, 63},
        {14, group, 13, 63},
        {15, group, 8, 63},
        {16, group, 10, 63},
        {17, group, 12, 63},
        {18, group, 14, 63},
        {19, group, 2, 63},
        {20, group, 5, 63},
        {21, group, 1, 63},
        {22, group, 21, 63},
        {23, group, 3, 63},
        {24, group, 6, 63},
        {25, group, 4, 63},
        // The program-wide 0/1 values are plain values, not switches: they have no mask bit.
        {26, global, 5, 1},
        {27, global, kTruePpg, 1},
        {28, global, 7, 1},
        {29, global, kWavetable, 31},
        {30, groupSwitch, kUW, 1},
        {31, rotatedSW, kSW, 3},
        {32, global, kKeyboardMode, 3},
        {33, global, 8, 1},
        {34, global, 9, 4},
        {35, global, 10, 16383},
        {36, group, kDETU, 7},
        {37, groupSwitch, kMO, 1},
        {38, groupSwitch, kMS, 1},
        {39, groupSwitch, kEO, 1},
        {40, groupSwitch, kES, 1},
        {41, group, kSEMIT + 0, 63},
        {42, group, kSEMIT + 1, 63},
        {43, group, kSEMIT + 2, 63},
        {44, group, kSEMIT + 3, 63},
        {45, group, kSEMIT + 4, 63},
        {46, group, kSEMIT + 5, 63},
        {47, group, kSEMIT + 6, 63},
        {48, group, kSEMIT + 7, 63},
        {49, group, kKW, 7},
        {50, group, kKF, 7},
        {51, group, kKL, 7},
        {52, groupSwitch, kVF, 1},
        {53, groupSwitch, kVL, 1},
        {54, groupSwitch, kMW, 1},
        {55, groupSwitch, kMF, 1},
        {56, groupSwitch, kML, 1},
        {57, groupSwitch, kTW, 1},
        {58, groupSwitch, kTF, 1},
        {59, groupSwitch, kTL, 1},
        {60, groupSwitch, kTM, 1},
        // BD travels as its three components; BD itself is found from them.
        {61, group, kBd0, 2},
        {62, group, kBd1, 1},
        {63, group, kBd2, 1},
        {64, group, kBI, 3},
        {65, none, 0, 0},
        {66, none, 0, 0},
        {67, none, 0, 0},
        {68, none, 0, 0},
        {69, none, 0, 0},
        {70, none, 0, 0},
        {71, none, 0, 0},
        {72, none, 0, 0},
        {73, none, 0, 0},
        {74, global, 11, 16383},
        {75, global, 12, 16383},
        {76, none, 0, 0},
        {77, none, 0, 0},
        {78, global, kTuning, 99},
        {79, none, 0, 0},
        {80, global, 14, 63},
        {81, global, 15, 127},
        {82, global, 16, 127},
        {83, global, 17, 127},
        {84, global, 18, 127},
        {85, global, 19, 127},
        {86, global, 20, 127},
        {87, global, 21, 127},
        {88, global, 22, 127},
    }};
}();

// The parameter that carries a group switch, -1 when none does.
constexpr int wave2VSwitchParam(int switchIndex)
{
    for (const Wave2VParam& p : kWave2VMap) {
        if (p.target == Wave2VTarget::groupSwitch && p.index == switchIndex) {
            return p.param;
        }
    }
    return -1;
}

constexpr bool wave2VMapIsWellFormed()
{
    int switches = 0;
    for (std::size_t i = 0; i < kWave2VMap.size(); ++i) {
        const Wave2VParam& p = kWave2VMap[i];
        if (p.param != static_cast<int>(i) || (p.target != Wave2VTarget::none && p.max <= 0)) {
            return false;
        }
        switches += p.target == Wave2VTarget::groupSwitch ? 1 : 0;
    }
    // Every switch that a mask bit mirrors has exactly one parameter.
    for (std::size_t k = 0; k < 8; ++k) {
        for (int s : {kSwitchMaskABits[k], kSwitchMaskBBits[k]}) {
            if (s >= 0 && wave2VSwitchParam(s) < 0) {
                return false;
            }
        }
    }
    return switches == 14;
}
static_assert(wave2VMapIsWellFormed(),
              "rows in parameter order, a positive max, one parameter per switch");

// Scaling between a parameter and a program value of maximum max: v = min(max,
// trunc(x * max + 0.5)) in double precision, no lower limit; NaN gives 0 and the
// result saturates to the 32-bit range.
std::int32_t wave2VValue(float x, std::int32_t max);
float wave2VParameter(std::int32_t value, std::int32_t max);

} // namespace sondrel
