// The tool's MIDI connections, over RtMidi: one client of the ALSA sequencer or
// of a JACK server, with at most one port of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class RtMidi;
class RtMidiIn;
class RtMidiOut;

namespace sondrel::cli::midi {

enum class Api { Alsa, Jack };

// "ALSA" or "JACK", for messages.
const char* apiText(Api api);

// The API a user gets without asking: ALSA where the sequencer can be opened, else JACK.
Api defaultApi();

// The MIDI system cannot be reached, or a port cannot be opened or written; what()
// says why in the library's words.
class MidiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What RtMidi reports through its error callback, kept until an operation asks.
class ErrorLog {
public:
    void record(const std::string& text);
    // Raises MidiError with the first report since the last call, if any.
    void raiseIfAny();

private:
    std::mutex m_mutex;
    std::string m_first;
};

class MidiIn {
public:
    // Called on the library's thread with each message or piece of one.
    using Receive = std::function<void(std::span<const std::uint8_t>)>;

    // Raises MidiError when the MIDI system cannot be reached.
    MidiIn(Api api, Receive receive);
    ~MidiIn();
    MidiIn(const MidiIn&) = delete;
    MidiIn& operator=(const MidiIn&) = delete;

    // The ports that can be read from, by number.
    std::vector<std::string> portNames();
    // Connects to port `number`, or opens a port that others connect to; MidiError.
    void open(unsigned number);
    void openVirtual(const std::string& name);

private:
    static void deliver(double, std::vector<unsigned char>* message, void* self);

    Receive m_receive;
    ErrorLog m_errors;
    std::unique_ptr<RtMidiIn> m_in; // last: it is closed before what its thread uses goes
};

class MidiOut {
public:
    // Raises MidiError when the MIDI system cannot be reached.
    explicit MidiOut(Api api);
    ~MidiOut();
    MidiOut(const MidiOut&) = delete;
    MidiOut& operator=(const MidiOut&) = delete;

    // The ports that can be written to, by number.
    std::vector<std::string> portNames();
    void open(unsigned number); // MidiError
    // One whole message; MidiError when the library refuses it.
    void send(std::span<const std::uint8_t> message);
    // Closes the port once the bytes have left: ALSA hands them to the sequencer
    // while sending, JACK's client waits for the next process cycle.
    void close();

private:
    ErrorLog m_errors;
    std::unique_ptr<RtMidiOut> m_out;
};

} // namespace sondrel::cli::midi
