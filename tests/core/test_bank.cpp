/*
 * Tests Bank's program and combi arrays through their public calls: the defaults of a new document
 * bank, insertion with Basic padding past the end, copying a bank's own records, deletes that
 * ignore or clamp bad ranges, resize, assign, bulk edits checked against one-by-one edits, moves
 * and positionOf. Small helpers build a bank from program names and read the names back, so most
 * expectations are lists of names.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/Bank.h"

using namespace sondrel;

namespace {

// A default Program whose only change is its name.
Program named(const std::string& name)
{
    Program p;
    p.setName(name);
    return p;
}

std::vector<std::string> programNames(const Bank& bank)
{
    std::vector<std::string> names;
    for (int i = 0; i < bank.programCount(); ++i) {
        names.emplace_back(bank.program(i).nameText());
    }
    return names;
}

// Starts from a bank with no records and appends each named program at the current count, so the
// names end up in the order listed.
Bank bankOf(std::initializer_list<const char*> names)
{
    Bank bank(0, 0);
    for (const char* n : names) {
        const Program p = named(n);
        bank.insertProgram(&p, bank.programCount());
    }
    return bank;
}

} // namespace

// A document bank has 87 Basic programs and 20 combis whose encoded image is all zero bytes.
TEST(Bank, NewDocumentBankHoldsDefaults)
{
    const Bank bank(kDocumentPrograms, kDocumentCombis);
    ASSERT_EQ(bank.programCount(), 87);
    ASSERT_EQ(bank.combiCount(), 20);
    EXPECT_EQ(bank.nameText(), "");
    EXPECT_FALSE(bank.isWave2V);
    const Program reference;
    for (int i = 0; i < bank.programCount(); ++i) {
        EXPECT_EQ(bank.program(i).nameText(), "Basic");
        EXPECT_EQ(bank.program(i).group, reference.group);
    }
    for (int i = 0; i < bank.combiCount(); ++i) {
        std::array<std::uint8_t, kCombiRecordSize> bytes{};
        bank.combi(i).encodeImage(bytes.data());
        EXPECT_EQ(bytes, (std::array<std::uint8_t, kCombiRecordSize>{}));
    }
}

TEST(Bank, InsertBeyondTheEndPadsWithDefaults)
{
    Bank bank = bankOf({"a", "b", "c"});
    const Program x = named("x");
    // With three programs, inserting at 5 fills positions 3 and 4 with default Basic programs,
    // puts x at 5 and returns 5.
    EXPECT_EQ(bank.insertProgram(&x, 5), 5);
    EXPECT_EQ(programNames(bank), (std::vector<std::string>{"a", "b", "c", "Basic", "Basic", "x"}));
    // A null record returns -1 and leaves the count at 6.
    EXPECT_EQ(bank.insertProgram(nullptr, 0), -1);
    EXPECT_EQ(bank.programCount(), 6);
}

TEST(Bank, InsertAtZeroMovesEveryProgramUp)
{
    Bank bank = bankOf({"a", "b"});
    const Program x = named("x");
    bank.insertProgram(&x, 0);
    EXPECT_EQ(programNames(bank), (std::vector<std::string>{"x", "a", "b"}));
}

TEST(Bank, InsertingARecordOfTheSameBankCopiesIt)
{
    Bank bank = bankOf({"a", "b"});
    // Inserting b, the record at position 1, at position 0 gives b, a, b.
    bank.insertProgram(&bank.program(1), 0);
    EXPECT_EQ(programNames(bank), (std::vector<std::string>{"b", "a", "b"}));
    // Padding past the end grows the array before the copy lands: the source must not dangle.
    bank.insertPrograms(std::span<const Program>(&bank.program(0), 2), 5);
    // The first two records, b and a, inserted at 5 into three programs, give padding at 3 and 4,
    // then b and a.
    EXPECT_EQ(programNames(bank),
              (std::vector<std::string>{"b", "a", "b", "Basic", "Basic", "b", "a"}));
}

TEST(Bank, DeleteStopsAtTheEnd)
{
    Bank bank(87, 20);
    bank.program(84).setName("keep");
    // Of 87 programs, only 85 and 86 exist from the range 85..94, so two are deleted and 84 is
    // untouched.
    bank.deletePrograms(85, 10);
    EXPECT_EQ(bank.programCount(), 85);
    EXPECT_EQ(bank.program(84).nameText(), "keep");
    // A negative start, a zero count and a start past the end each delete nothing.
    bank.deletePrograms(-1, 3);
    bank.deletePrograms(0, 0);
    bank.deletePrograms(200, 1);
    EXPECT_EQ(bank.programCount(), 85);

    // Deleting combis does not touch the programs.
    bank.deleteCombis(0, 2);
    EXPECT_EQ(bank.combiCount(), 18);
    EXPECT_EQ(bank.programCount(), 85);
}

TEST(Bank, ShrinkThenGrowGivesDefaultRecords)
{
    Bank bank(12, 3);
    bank.program(10).setName("old");
    bank.combi(2).used = 1;
    // Shrinking drops records 10 and 11 and combi 2, so growing again brings back defaults rather
    // than the old ones.
    bank.resize(10, 2);
    bank.resize(12, 3);
    EXPECT_EQ(bank.program(10).nameText(), "Basic");
    EXPECT_EQ(bank.combi(2).used, 0);
}

TEST(Bank, AssignCopiesEverythingButTheWave2VFlag)
{
    Bank source = bankOf({"one", "two"});
    source.setName("Source");
    source.isWave2V = true;
    source.resize(2, 1);
    source.combi(0).multi = 3;
    Bank target(87, 20);
    // Target's own false flag survives, while the name, the programs and the combi count of one
    // come from the source.
    target.assign(source);
    EXPECT_FALSE(target.isWave2V);
    EXPECT_EQ(target.nameText(), "Source");
    EXPECT_EQ(programNames(target), programNames(source));
    ASSERT_EQ(target.combiCount(), 1);
    EXPECT_EQ(target.combi(0).multi, 3);
}

TEST(Bank, BulkOperationsMatchOneByOne)
{
    Bank bulk = bankOf({"a", "b", "c", "d", "e", "f"});
    Bank single = bulk;
    const std::vector<Program> extra{named("x"), named("y")};
    // Both give a, b, x, y, c, d, e, f.
    bulk.insertPrograms(extra, 2);
    for (std::size_t k = 0; k < extra.size(); ++k) {
        single.insertProgram(&extra[k], 2 + static_cast<int>(k));
    }
    EXPECT_EQ(programNames(bulk), programNames(single));

    // In a, b, x, y, c, d, e, f, positions 6, 0 and 3 are e, a and y. The repeated 3, the 99 and
    // the -1 are ignored. The one-by-one deletes go from the highest position down so that earlier
    // deletes do not shift later positions.
    const std::vector<int> doomed{6, 0, 3, 3, 99, -1};
    bulk.deleteProgramsAt(doomed);
    for (int p : {6, 3, 0}) {
        single.deletePrograms(p, 1);
    }
    EXPECT_EQ(programNames(bulk), programNames(single));
    EXPECT_EQ(programNames(bulk), (std::vector<std::string>{"b", "x", "c", "d", "f"}));

    // With five programs, inserting at 8 pads positions 5 to 7 with Basic.
    bulk.insertPrograms(extra, 8);
    EXPECT_EQ(programNames(bulk), (std::vector<std::string>{"b", "x", "c", "d", "f", "Basic",
                                                            "Basic", "Basic", "x", "y"}));
}

TEST(Bank, MoveTakesRecordsOutAndPutsThemBackTogether)
{
    // Each case gives the positions to move, the destination counted in the original order, the
    // names expected afterwards and the expected return, which is where the first moved record
    // lands.
    struct Case {
        std::vector<int> positions;
        int destination;
        std::vector<std::string> names;
        int first;
    };
    // Worked example: {4, 0, 2} to 3 takes e, a and c out in that order, leaving b and d. They are
    // then placed before d, which is the record that stays at 3, giving b, e, a, c, d with the
    // first at 1.
    const Case cases[] = {
        {{1, 2}, 0, {"b", "c", "a", "d", "e"}, 0},
        {{0, 1}, 4, {"c", "d", "a", "b", "e"}, 2},
        {{0}, 5, {"b", "c", "d", "e", "a"}, 4},
        // In the order listed, wherever they stood.
        {{4, 0, 2}, 3, {"b", "e", "a", "c", "d"}, 1},
        // Onto one of the moved records: before the next record that stays.
        {{1, 3}, 3, {"a", "c", "b", "d", "e"}, 2},
        {{1, 2, 3}, 2, {"a", "b", "c", "d", "e"}, 1},
        // Repeated, outside and clamped positions.
        {{3, 3, -1, 9}, -4, {"d", "a", "b", "c", "e"}, 0},
        {{2}, 99, {"a", "b", "d", "e", "c"}, 4},
        {{}, 2, {"a", "b", "c", "d", "e"}, 2},
    };
    for (const Case& c : cases) {
        Bank bank = bankOf({"a", "b", "c", "d", "e"});
        EXPECT_EQ(bank.movePrograms(c.positions, c.destination), c.first);
        EXPECT_EQ(programNames(bank), c.names);
    }

    Bank combis(0, 3);
    for (int i = 0; i < 3; ++i) {
        combis.combi(i).used = i;
    }
    // Moving combi 0 to the end leaves used values 1, 2, 0 and returns 2.
    EXPECT_EQ(combis.moveCombis(std::vector<int>{0}, 3), 2);
    EXPECT_EQ(combis.combiCount(), 3);
    EXPECT_EQ(combis.combi(0).used, 1);
    EXPECT_EQ(combis.combi(2).used, 0);
}

TEST(Bank, PositionOfKnowsOnlyItsOwnRecords)
{
    // Only a record's own address in this bank is found. An equal Program held elsewhere, or a
    // null pointer, gives -1.
    Bank bank(3, 2);
    const Program outside;
    EXPECT_EQ(bank.positionOf(&bank.program(2)), 2);
    EXPECT_EQ(bank.positionOf(&bank.combi(1)), 1);
    EXPECT_EQ(bank.positionOf(&outside), -1);
    EXPECT_EQ(bank.positionOf(static_cast<const Program*>(nullptr)), -1);
}
