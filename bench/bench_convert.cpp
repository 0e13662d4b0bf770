// What sondrel-cli convert does for one file, without the process around it:
// read the bytes as a new document's bank and build the output file.
#include <benchmark/benchmark.h>

#include "files/BankFile.h"
#include "files/BankStream.h"
#include "files/Export.h"
#include "model/Bank.h"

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

} // namespace

BENCHMARK(BM_Convert)
    ->Args({kSysEx, 0})
    ->Args({kSysEx, kKorvane})
    ->Args({kKorvane, kSysEx})
    ->Args({kWave2VWaldorf, 0})
    ->Args({kWave2VWaldorf, kSysEx})
    ->Unit(benchmark::kMicrosecond);
