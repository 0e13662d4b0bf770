// The receiver that picks a Wave V8 dump out of MIDI traffic, fed bytes directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/midi/DumpReceiver.h"
#include "files/Import.h"
#include "files/SysEx.h"
#include "tests/support/BankFixtures.h"

using namespace sondrel;
using namespace sondrel::fixtures;
using sondrel::cli::midi::DumpReceiver;
using Status = DumpReceiver::Status;

namespace {

const Bytes& dump()
{
    static const Bytes bytes = buildSysEx(sampleBank());
    return bytes;
}

// Concatenates the parts in the order given; an empty list yields empty Bytes.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Half-open range [from, to); callers must keep from <= to <= bytes.size().
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// Complete messages as other senders would send them, used to surround or interrupt the dump.
const Bytes kClock{0xF8};
const Bytes kActiveSensing{0xFE};
const Bytes kNoteOn{0x90, 0x3C, 0x64};
const Bytes kNoteOff{0x80, 0x3C, 0x00};
const Bytes kProgramChange{0xC0, 0x05};
const Bytes kSongPosition{0xF2, 0x01, 0x02};
const Bytes kTuneRequest{0xF6};
// A whole SysEx from F0 to F7 that is not a Wave V8 dump, which the receiver must skip.
const Bytes kYamahaSysEx{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

// One scenario: the bytes fed in, the expected status and dumpSize, and the sizes of any
// broken-off dumps that takeDiscarded reports, in order.
struct Case {
    const char* name;
    Bytes stream;
    Status status;
    std::size_t dumpSize;
    std::vector<std::size_t> discarded;
};

std::vector<Case> cases()
{
    const Bytes& d = dump();
    // The dump without its last byte, so it never closes.
    const Bytes open = slice(d, 0, d.size() - 1);
    Bytes clocked; // a real-time byte after every 100 bytes of the dump
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Inserts 0xF8 before indices 50, 150, 250 and so on, never before index 0, so the stream
        // still starts with the dump's first byte.
        if (i % 100 == 50) {
            clocked.push_back(0xF8);
        }
        clocked.push_back(d[i]);
    }
    Bytes wrongHeader = d;
    // Changing byte 3 gives a header the receiver must not take as a dump; the last case expects
    // Waiting with dumpSize 0 when nothing else follows.
    wrongHeader[3] = 0x0C;
    Bytes longer = open;
    longer.insert(longer.end(), {0x01, 0x02, 0x03, 0xF7});
    return {
        {"alone", d, Status::Complete, d.size(), {}},
        {"real-time bytes inside", clocked, Status::Complete, d.size(), {}},
        {"traffic before and after",
         join({kClock, kActiveSensing, kNoteOn, kProgramChange, kYamahaSysEx, kNoteOff, d, kClock,
               kNoteOn}),
         Status::Complete,
         d.size(),
         {}},
        {"messages of other senders between its pieces",
         join({slice(d, 0, 3000), kNoteOn, slice(d, 3000, 6000), kProgramChange, kSongPosition,
               kTuneRequest, slice(d, 6000, d.size())}),
         Status::Complete,
         d.size(),
         {}},
        {"after a dump with another header",
         join({wrongHeader, d}),
         Status::Complete,
         d.size(),
         {}},
        {"after a SysEx that only begins like one",
         join({{0xF0, 0x29, 0x01, 0xF7}, d}),
         Status::Complete,
         d.size(),
         {}},
        {"after one broken off by another start",
         join({slice(d, 0, 5000), d}),
         Status::Complete,
         d.size(),
         {5000}},
        {"longer than the decoder reads", longer, Status::Complete, longer.size(), {}},
        {"without its end", join({open, kClock, kNoteOn}), Status::Waiting, open.size(), {}},
        {"with another header only", join({kClock, wrongHeader, kNoteOff}), Status::Waiting, 0, {}},
    };
}

} // namespace

TEST(DumpReceiver, PicksTheDumpOutOfTheTraffic)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Whole, and in the pieces a driver might deliver.
        for (const std::size_t piece : {c.stream.size(), std::size_t{1}, std::size_t{256}}) {
            SCOPED_TRACE(piece);
            DumpReceiver receiver(kMaxInputFileSize);
            std::vector<std::size_t> discarded;
            for (std::size_t at = 0; at < c.stream.size(); at += piece) {
                receiver.take(slice(c.stream, at, std::min(c.stream.size(), at + piece)));
                // Collected after every take so that discards reported mid-stream are not lost
                // across pieces.
                const std::vector<std::size_t> now = receiver.takeDiscarded();
                discarded.insert(discarded.end(), now.begin(), now.end());
            }
            EXPECT_EQ(receiver.status(), c.status);
            EXPECT_EQ(receiver.dumpSize(), c.dumpSize);
            EXPECT_EQ(discarded, c.discarded);
            if (c.status == Status::Complete) {
                EXPECT_EQ(receiver.dump(), dump());
            }
        }
    }
}

TEST(DumpReceiver, StopsAtTheFirstCompleteDump)
{
    Bytes other = dump();
    // A second dump that differs at byte 100; the receiver must keep the first complete one and
    // ignore this.
    other[100] = 0x0A;
    DumpReceiver receiver(kMaxInputFileSize);
    EXPECT_EQ(receiver.take(join({dump(), other})), Status::Complete);
    EXPECT_EQ(receiver.take(other), Status::Complete);
    EXPECT_EQ(receiver.dump(), dump());
}

TEST(DumpReceiver, RefusesADumpPastTheLimit)
{
    // The limit is inclusive: a dump of exactly the limit is Complete, one byte less makes it
    // TooLarge.
    DumpReceiver atLimit(dump().size());
    EXPECT_EQ(atLimit.take(dump()), Status::Complete);

    DumpReceiver pastLimit(dump().size() - 1);
    EXPECT_EQ(pastLimit.take(dump()), Status::TooLarge);
    // Nothing after the refusal counts, not even a dump that would fit.
    EXPECT_EQ(pastLimit.take(join({{0xF0, 0x29, 0x01, 0x0D, 0xF7}})), Status::TooLarge);
}
