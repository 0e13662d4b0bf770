// The program list at scale: a 100,000-program bank read from its stream, its rows
// rebuilt and sorted by the model and by the list window, and thousands of records
// deleted from a sorted list or pasted at once, against the bank's one-by-one edits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <strings.h>
#include <vector>

#include "files/BankStream.h"
#include "model/Bank.h"
#include "views/BankTableModel.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"
#include "views/SondrelView.h"

namespace {

using namespace sondrel;

constexpr int kBigBank = 100000;
constexpr int kViewWidth = 900;
constexpr int kViewHeight = 700;

// Names in no particular order, many values shared, so every key and tie-break works.
Bank bigBank(int programs)
{
    Bank bank(programs, 0);
    std::uint32_t state = 12345;
    for (int i = 0; i < programs; ++i) {
        state = state * 1103515245u + 12345u;
        char name[32];
        std::snprintf(name, sizeof name, "%s %06u", (state >> 8) % 2 ? "Pad" : "lead",
                      (state >> 4) % 1000000u);
        Program& p = bank.program(i);
        p.setName(name);
        p.global[kWavetable] = static_cast<std::int32_t>((state >> 12) % 32);
        p.global[kKeyboardSplit] = static_cast<std::int32_t>((state >> 20) % 64);
    }
    return bank;
}

// Every step-th position: a selection spread over the whole bank.
std::vector<int> spreadPositions(int count, int step)
{
    std::vector<int> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(i * step);
    }
    return positions;
}

const Bank& sharedBigBank()
{
    static const Bank bank = bigBank(kBigBank);
    return bank;
}

// A document with the big bank in a shown program list, sorted by name.
struct ListWindow {
    CSondrelDoc* document = new CSondrelDoc;
    std::unique_ptr<CSondrelView> view;

    ListWindow()
    {
        document->GetBank()->assign(sharedBigBank());
        view = std::make_unique<CSondrelView>(document);
        view->resize(kViewWidth, kViewHeight);
        view->show();
        view->OnInitialUpdate();
    }
    ~ListWindow()
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The rows as the user sees them: the list lays out and paints.
    void paint() { view->GetListCtrl()->viewport()->repaint(); }
};

void BM_ReadBankStream(benchmark::State& state)
{
    const std::vector<std::uint8_t> stream = writeBankStream(sharedBigBank());
    for (auto _ : state) {
        Bank bank(kDocumentPrograms, kDocumentCombis);
        readBankStream(bank, stream);
        benchmark::DoNotOptimize(bank.programCount());
    }
    state.SetLabel("100,000 programs");
}

// arg: sort column (-1: bank order, 0 name, 1 "#", 2 wavetable with name tie-breaks).
void BM_ModelRebuild(benchmark::State& state)
{
    Bank bank = sharedBigBank();
    BankTableModel model(kProgramRecords);
    model.setBank(&bank);
    model.setSortState({static_cast<int>(state.range(0)), false});
    for (auto _ : state) {
        model.rebuild();
        benchmark::DoNotOptimize(model.positionAt(0));
    }
}

// Sorting 100,000 programs by name once their names are known to the model (each
// round turns the direction round, a whole new order), against the floor in the same
// run: std::stable_sort of the positions by a case-insensitive compare of the same
// names. Counters: both medians and their ratio (goal: at most 2).
void BM_SortByNameAgainstFloor(benchmark::State& state)
{
    const Bank bank = sharedBigBank();
    BankTableModel model(kProgramRecords);
    model.setBank(&bank);
    model.setSortState({0, false});
    // The floor's names side by side, as tight as they can be.
    std::vector<std::array<char, kNameSize>> names(static_cast<std::size_t>(bank.programCount()));
    for (int i = 0; i < bank.programCount(); ++i) {
        std::memcpy(names[static_cast<std::size_t>(i)].data(), bank.program(i).name, kNameSize);
    }
    std::vector<int> order(static_cast<std::size_t>(bank.programCount()));
    std::vector<double> sondrel;
    std::vector<double> floor;
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        const auto start = std::chrono::steady_clock::now();
        model.setSortState({0, descending});
        const auto middle = std::chrono::steady_clock::now();
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return strncasecmp(names[static_cast<std::size_t>(a)].data(),
                               names[static_cast<std::size_t>(b)].data(), kNameSize) < 0;
        });
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(order.data());
        sondrel.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        floor.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["sondrel_ms"] = median(sondrel);
    state.counters["floor_ms"] = median(floor);
    state.counters["ratio"] = median(sondrel) / median(floor);
}

// The first sort of a new list by name: every name collated once.
void BM_FirstSortByName(benchmark::State& state)
{
    const Bank bank = sharedBigBank();
    for (auto _ : state) {
        BankTableModel model(kProgramRecords);
        model.setBank(&bank);
        model.setSortState({0, false});
        benchmark::DoNotOptimize(model.positionAt(0));
    }
}

// Opening a window on a 100,000-program document: rows built, sorted by name, painted.
void BM_OpenListWindow(benchmark::State& state)
{
    for (auto _ : state) {
        ListWindow window;
        window.view->GetModel()->setSortState({0, false});
        window.paint();
    }
}

void BM_ListRebuild(benchmark::State& state)
{
    ListWindow window;
    window.view->GetModel()->setSortState({0, false});
    for (auto _ : state) {
        window.view->RebuildRows();
        window.paint();
    }
}

// arg: rows selected and deleted, spread over a list sorted by name.
void BM_ListDeleteSelection(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ListWindow window;
    window.view->GetModel()->setSortState({0, false});
    for (auto _ : state) {
        state.PauseTiming();
        window.document->GetBank()->assign(sharedBigBank());
        window.view->RebuildRows();
        window.view->SelectPositions(spreadPositions(count, kBigBank / count));
        state.ResumeTiming();
        window.view->DeleteSelection();
        window.paint();
    }
}

// arg: records deleted from the bank; one pass over the array.
void BM_BankDeleteAt(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<int> positions = spreadPositions(count, kBigBank / count);
    for (auto _ : state) {
        state.PauseTiming();
        Bank bank = sharedBigBank();
        state.ResumeTiming();
        bank.deleteProgramsAt(positions);
        benchmark::DoNotOptimize(bank.programCount());
    }
}

// The same deletions one record at a time, highest position first.
void BM_BankDeleteOneByOne(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<int> positions = spreadPositions(count, kBigBank / count);
    for (auto _ : state) {
        state.PauseTiming();
        Bank bank = sharedBigBank();
        state.ResumeTiming();
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            bank.deletePrograms(*it, 1);
        }
        benchmark::DoNotOptimize(bank.programCount());
    }
}

// arg: records pasted in the middle of the bank at once through the document, which
// has the list rebuilt.
void BM_PasteMany(benchmark::State& state)
{
    const Bank pasted = bigBank(static_cast<int>(state.range(0)));
    ListWindow window;
    window.view->GetModel()->setSortState({0, false});
    for (auto _ : state) {
        state.PauseTiming();
        window.document->GetBank()->assign(sharedBigBank());
        state.ResumeTiming();
        window.document->InsertRecords(kProgramRecords, kBigBank / 2, pasted);
        window.paint();
    }
}

// The same records inserted one at a time.
void BM_BankInsertOneByOne(benchmark::State& state)
{
    const Bank pasted = bigBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Bank bank = sharedBigBank();
        state.ResumeTiming();
        for (int i = 0; i < pasted.programCount(); ++i) {
            bank.insertProgram(&pasted.program(i), kBigBank / 2 + i);
        }
        benchmark::DoNotOptimize(bank.programCount());
    }
}

} // namespace

BENCHMARK(BM_ReadBankStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelRebuild)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNameAgainstFloor)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDeleteSelection)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankDeleteAt)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankDeleteOneByOne)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteMany)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankInsertOneByOne)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
