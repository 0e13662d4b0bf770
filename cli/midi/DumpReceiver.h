// Picks one Wave V8 SysEx dump out of the MIDI bytes that arrive on a port, in
// whatever pieces the driver delivers them. Bytes are read as a MIDI stream:
//   F8..FF           real-time messages, skipped wherever they stand
//   F0 ... F7        a System Exclusive message; ours starts F0 29 01 0D, any
//                    other is someone else's and is skipped whole
//   80..EF, F1..F6   a short message with its data bytes; outside a SysEx it is
//                    skipped, inside one it is another sender's message merged
//                    between two pieces of the SysEx and skipped as well
// A dump is complete at its F7. One that is still open when a new SysEx starts
// is discarded, and one that grows past the limit is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sondrel::cli::midi {

class DumpReceiver {
public:
    enum class Status {
        Waiting,  // no complete dump yet
        Complete, // dump() holds it
        TooLarge, // a dump grew past the limit
    };

    // A dump of more than maxDumpSize bytes is refused: a sender that never stops
    // must not fill memory, and only the first bytes are ever decoded.
    explicit DumpReceiver(std::size_t maxDumpSize);

    // Reads the bytes that arrived; once the status is no longer Waiting, further
    // bytes are not looked at.
    Status take(std::span<const std::uint8_t> bytes);

    [[nodiscard]] Status status() const { return m_status; }

    // Bytes of the dump that is open (or complete) so far, 0 when none has started.
    [[nodiscard]] std::size_t dumpSize() const { return m_dumpSize; }

    // The sizes of the dumps discarded because another SysEx started before their
    // F7, since the last call.
    std::vector<std::size_t> takeDiscarded();

    // The complete dump as a .syx file holds it: header, the nibble pairs that the
    // decoder reads (bytes beyond those are counted, not kept) and F7.
    [[nodiscard]] const std::vector<std::uint8_t>& dump() const { return m_dump; }

private:
    enum class State {
        Outside, // between messages
        Header,  // in a SysEx whose first bytes match ours so far
        Dump,    // in our dump
        Foreign, // in someone else's SysEx
    };

    void startSysEx();
    void takeDataByte(std::uint8_t byte);

    std::size_t m_maxDumpSize;
    Status m_status = Status::Waiting;
    State m_state = State::Outside;
    std::size_t m_skipDataBytes = 0; // of a short message merged into the stream
    std::size_t m_dumpSize = 0;
    std::vector<std::uint8_t> m_dump;
    std::vector<std::size_t> m_discarded;
};

} // namespace sondrel::cli::midi
