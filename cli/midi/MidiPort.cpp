#include "cli/midi/MidiPort.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>

namespace sondrel::cli::midi {
namespace {

constexpr const char* kClientName = "sondrel-cli";
constexpr const char* kAlsaSequencer = "/dev/snd/seq";
// Several periods of any usual JACK set-up (1024 frames at 48 kHz are 21 ms).
constexpr auto kJackConnectionSettles = std::chrono::milliseconds(100);

// The libraries' own chatter on stderr; RtMidi's report of the same failure is what
// the user is shown.
void ignoreJack(const char*) {}
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(ignoreJack);
        jack_set_info_function(ignoreJack);
        snd_lib_error_set_handler(ignoreAlsa);
    });
}

// RtMidi's report without the "MidiInJack::initialize: " of its source and the
// blank lines around it.
std::string plainText(std::string text)
{
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos && text.substr(0, colon).find("::") != std::string::npos) {
        text.erase(0, colon + 2);
    }
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

void recordError(RtMidiError::Type type, const std::string& text, void* log)
{
    if (type != RtMidiError::DEBUG_WARNING) {
        static_cast<ErrorLog*>(log)->record(text);
    }
}

// Until the error callback is set, RtMidi writes its reports to std::cerr.
class CerrCapture {
public:
    CerrCapture() : m_old(std::cerr.rdbuf(m_said.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_old); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;
    std::string said() const { return plainText(m_said.str()); }

private:
    std::ostringstream m_said;
    std::streambuf* m_old;
};

template <typename Client> std::unique_ptr<Client> makeClient(Api api, ErrorLog& errors)
{
    quietLibraries();
    const RtMidi::Api wanted = api == Api::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    // Asked for an API it lacks, RtMidi would quietly take another one.
    if (std::find(compiled.begin(), compiled.end(), wanted) == compiled.end()) {
        throw MidiError(std::string("this RtMidi was built without ") + apiText(api));
    }
    std::unique_ptr<Client> client;
    std::string said;
    try {
        const CerrCapture capture;
        client = std::make_unique<Client>(wanted, kClientName);
        said = capture.said();
    } catch (const RtMidiError& error) {
        throw MidiError(plainText(error.getMessage()));
    }
    if (!said.empty()) {
        throw MidiError(said);
    }
    client->setErrorCallback(recordError, &errors);
    return client;
}

std::vector<std::string> portNamesOf(RtMidi& client, ErrorLog& errors)
{
    std::vector<std::string> names;
    const unsigned count = client.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        names.push_back(client.getPortName(i));
    }
    errors.raiseIfAny();
    return names;
}

template <typename Client>
void openPortOf(Client& client, ErrorLog& errors, unsigned number, const char* ownName)
{
    client.openPort(number, ownName);
    errors.raiseIfAny();
    if (!client.isPortOpen()) {
        throw MidiError("the port did not open");
    }
    // A JACK server puts a new connection into its graph at a later cycle, a busy one
    // some cycles later; what is sent before that goes nowhere. An ALSA subscription
    // holds when the call returns.
    if (client.getCurrentApi() == RtMidi::UNIX_JACK) {
        std::this_thread::sleep_for(kJackConnectionSettles);
    }
}

} // namespace

const char* apiText(Api api)
{
    return api == Api::Alsa ? "ALSA" : "JACK";
}

Api defaultApi()
{
    if (::access(kAlsaSequencer, R_OK | W_OK) == 0) {
        try {
            ErrorLog errors;
            makeClient<RtMidiIn>(Api::Alsa, errors);
            return Api::Alsa;
        } catch (const MidiError&) {
            // No sequencer after all: JACK is the other way in.
        }
    }
    return Api::Jack;
}

void ErrorLog::record(const std::string& text)
{
    const std::lock_guard lock(m_mutex);
    if (m_first.empty()) {
        m_first = plainText(text);
    }
}

void ErrorLog::raiseIfAny()
{
    const std::lock_guard lock(m_mutex);
    if (!m_first.empty()) {
        throw MidiError(std::exchange(m_first, {}));
    }
}

MidiIn::MidiIn(Api api, Receive receive)
    : m_receive(std::move(receive)), m_in(makeClient<RtMidiIn>(api, m_errors))
{
    // SysEx is what we wait for; clock and active sensing would only cost time.
    m_in->ignoreTypes(false, true, true);
    m_in->setCallback(deliver, this);
    m_errors.raiseIfAny();
}

MidiIn::~MidiIn() = default;

std::vector<std::string> MidiIn::portNames()
{
    return portNamesOf(*m_in, m_errors);
}

void MidiIn::open(unsigned number)
{
    openPortOf(*m_in, m_errors, number, "receive");
}

void MidiIn::openVirtual(const std::string& name)
{
    m_in->openVirtualPort(name);
    m_errors.raiseIfAny();
}

void MidiIn::deliver(double, std::vector<unsigned char>* message, void* self)
{
    static_cast<MidiIn*>(self)->m_receive(*message);
}

MidiOut::MidiOut(Api api) : m_out(makeClient<RtMidiOut>(api, m_errors)) {}

MidiOut::~MidiOut() = default;

std::vector<std::string> MidiOut::portNames()
{
    return portNamesOf(*m_out, m_errors);
}

void MidiOut::open(unsigned number)
{
    openPortOf(*m_out, m_errors, number, "send");
}

void MidiOut::send(std::span<const std::uint8_t> message)
{
    m_out->sendMessage(message.data(), message.size());
    m_errors.raiseIfAny();
}

void MidiOut::close()
{
    m_out->closePort();
    m_errors.raiseIfAny();
}

} // namespace sondrel::cli::midi
