/*
 * Scans an incoming MIDI byte stream for one SysEx dump that starts with kSysExHeader. Real-time
 * bytes and the data bytes of short messages mixed into the stream are ignored. take feeds bytes
 * through a small state machine and returns Complete when the end byte closes a dump, or TooLarge
 * once a dump passes the limit given to the constructor. After either status, later bytes are
 * ignored. A dump cut off by a new F0 has its size recorded, and takeDiscarded hands over these
 * sizes and clears them.
 */
#include "cli/midi/DumpReceiver.h"

#include <utility>

#include "files/SysEx.h"

namespace sondrel::cli::midi {
namespace {

constexpr std::uint8_t kStatusBit = 0x80;
constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kFirstRealTime = 0xF8;

// The decoder reads the header and the 5120 nibble pairs; nothing after them.
constexpr std::size_t kDecodedSize = kSysExFileSize - 1;

// The data bytes that follow a status byte of a short message.
std::size_t dataBytesAfter(std::uint8_t status)
{
    switch (status >> 4) {
    case 0xC: // program change
    case 0xD: // channel pressure
        return 1;
    case 0xF:
        // F2 (song position) has two data bytes, F1 and F3 have one each, and every other F status
        // has none.
        return status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
    default: // note off/on, poly pressure, control change, pitch bend
        return 2;
    }
}

} // namespace

DumpReceiver::DumpReceiver(std::size_t maxDumpSize) : m_maxDumpSize(maxDumpSize) {}

DumpReceiver::Status DumpReceiver::take(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes) {
        if (m_status != Status::Waiting) {
            break;
        }
        // Real-time bytes from F8 up can arrive anywhere, even inside SysEx, and change no state.
        if (byte >= kFirstRealTime) {
            continue;
        }
        if (byte == kSysExStart) {
            startSysEx();
        } else if (byte == kSysExEnd) {
            if (m_state == State::Dump) {
                // The end byte goes through takeDataByte so that it is stored and counted against
                // the size limit. The dump is Complete only if that byte did not make it TooLarge.
                takeDataByte(byte);
                if (m_status == Status::Waiting) {
                    m_status = Status::Complete;
                }
            }
            m_state = State::Outside;
        } else if ((byte & kStatusBit) != 0) {
            // Outside SysEx no skip is needed, because data bytes there are dropped anyway. Inside
            // a dump, for example, B0 skips the next two data bytes as a control change.
            m_skipDataBytes = m_state == State::Outside ? 0 : dataBytesAfter(byte);
        } else if (m_skipDataBytes > 0) {
            --m_skipDataBytes;
        } else {
            takeDataByte(byte);
        }
    }
    return m_status;
}

std::vector<std::size_t> DumpReceiver::takeDiscarded()
{
    return std::exchange(m_discarded, {});
}

void DumpReceiver::startSysEx()
{
    if (m_state == State::Dump) {
        m_discarded.push_back(m_dumpSize);
    }
    m_state = State::Header;
    m_skipDataBytes = 0;
    m_dumpSize = 0;
    m_dump.assign(1, kSysExStart);
}

void DumpReceiver::takeDataByte(std::uint8_t byte)
{
    switch (m_state) {
    case State::Outside:
    case State::Foreign:
        return;
    case State::Header:
        // m_dump holds the header bytes matched so far, starting with F0, so its size is the index
        // of the next header byte to compare.
        if (byte != kSysExHeader[m_dump.size()]) {
            m_state = State::Foreign;
            return;
        }
        m_dump.push_back(byte);
        if (m_dump.size() == kSysExHeader.size()) {
            m_state = State::Dump;
            m_dumpSize = m_dump.size();
        }
        return;
    case State::Dump:
        // m_dumpSize counts every byte from F0 on, header included, whether or not it is stored.
        if (++m_dumpSize > m_maxDumpSize) {
            m_status = Status::TooLarge;
            return;
        }
        // Only the first kDecodedSize bytes and the end byte are stored; bytes in between are
        // counted but dropped.
        if (m_dump.size() < kDecodedSize || byte == kSysExEnd) {
            m_dump.push_back(byte);
        }
        return;
    }
}

} // namespace sondrel::cli::midi
