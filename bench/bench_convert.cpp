// What sondrel-cli convert, find and dupes do, without the process around them:
// read the bytes as a new document's bank, then build the output file, or search
// the names, or group the records by their values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/BankFile.h"
#include "files/BankStream.h"
#include "files/Export.h"
#include "model/Bank.h"
#include "model/NameMatcher.h"
#include "model/SoundValues.h"

namespace {

using namespace sondrel;

constexpr int kSysEx = 4;
constexpr int kKorvane = 5;
constexpr int kWave2VWaldorf = 2;

// args: the export entry that makes the input, the entry to convert to (0: native file).
void BM_Convert(benchmark::State& state)
{
    const Bank document(kDocumentPrograms, kDocumentCombis);
    const auto input = exportBank(document, static_cast<int>(state.range(0)));
    const int to = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const LoadedBank loaded = readBankBytes(input, -1);
        auto output = to == 0 ? writeBankStream(loaded.bank) : exportBank(loaded.bank, to);
        benchmark::DoNotOptimize(output.data());
    }
}

constexpr int kValueSteps = 64;
constexpr int kLargeBank = 100000;
constexpr int kCollectionFiles = 1000;

// A bank whose programs differ in a few values (those from `first` on repeat every
// 64^3 programs) and are named "Sound N".
Bank variedBank(int programs, int combis, int first)
{
    Bank bank(programs, combis);
    for (int k = 0; k < programs; ++k) {
        const int n = first + k;
        Program& p = bank.program(k);
        p.setName("Sound " + std::to_string(n));
        p.global[kWavetable] = n % kValueSteps;
        p.group[0][0] = n / kValueSteps % kValueSteps;
        p.group[0][1] = n / (kValueSteps * kValueSteps) % kValueSteps;
    }
    return bank;
}

// arg 0: one native bank of 100,000 programs; arg 1: 1,000 SysEx dumps of 87 programs.
std::vector<std::vector<std::uint8_t>> collection(std::int64_t kind)
{
    std::vector<std::vector<std::uint8_t>> files;
    if (kind == 0) {
        files.push_back(writeBankStream(variedBank(kLargeBank, 0, 0)));
    } else {
        for (int f = 0; f < kCollectionFiles; ++f) {
            const Bank bank = variedBank(kDocumentPrograms, kDocumentCombis, f * 50);
            files.push_back(exportBank(bank, kSysEx));
        }
    }
    return files;
}

void BM_Find(benchmark::State& state)
{
    const auto files = collection(state.range(0));
    const NameMatcher matcher("SOUND 12");
    for (auto _ : state) {
        std::size_t matches = 0;
        for (const auto& file : files) {
            const LoadedBank loaded = readBankBytes(file, -1);
            for (int k = 0; k < loaded.bank.programCount(); ++k) {
                matches += matcher.matches(loaded.bank.program(k).nameText()) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(matches);
    }
}

void BM_Dupes(benchmark::State& state)
{
    const auto files = collection(state.range(0));
    for (auto _ : state) {
        DuplicateFinder<Program> finder;
        for (const auto& file : files) {
            const LoadedBank loaded = readBankBytes(file, -1);
            for (int k = 0; k < loaded.bank.programCount(); ++k) {
                finder.add(loaded.bank.program(k));
            }
        }
        auto groups = finder.groups();
        benchmark::DoNotOptimize(groups.data());
    }
}

} // namespace

BENCHMARK(BM_Find)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dupes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Convert)
    ->Args({kSysEx, 0})
    ->Args({kSysEx, kKorvane})
    ->Args({kKorvane, kSysEx})
    ->Args({kWave2VWaldorf, 0})
    ->Args({kWave2VWaldorf, kSysEx})
    ->Unit(benchmark::kMicrosecond);
