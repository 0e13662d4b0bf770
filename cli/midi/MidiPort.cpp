#include "cli/midi/MidiPort.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

namespace sondrel::cli::midi {
namespace {

constexpr const char* kClientName = "sondrel-cli";
constexpr const char* kAlsaSequencer = "/dev/snd/seq";
// How long a busy JACK server may take to let a client in or to put a new connection
// into its graph; both normally take a few milliseconds.
constexpr auto kJackBusyLimit = std::chrono::seconds(10);
constexpr auto kJackPollInterval = std::chrono::milliseconds(5);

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

// A client of the JACK server of its own, beside RtMidi's, to look at the graph.
class JackGraph {
public:
    JackGraph()
    {
        const auto deadline = std::chrono::steady_clock::now() + kJackBusyLimit;
        jack_status_t status{};
        // Refused for a name taken at the same moment (see makeClient), not for a
        // server that is not there.
        while ((m_client = jack_client_open(kClientName, JackNoStartServer, &status)) == nullptr &&
               (status & JackServerFailed) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kJackPollInterval);
        }
    }
    ~JackGraph()
    {
        if (m_client != nullptr) {
            jack_client_close(m_client);
        }
    }
    JackGraph(const JackGraph&) = delete;
    JackGraph& operator=(const JackGraph&) = delete;

    [[nodiscard]] bool serverAnswered() const { return m_client != nullptr; }

    // The number of ports named ":portName" connected to the port `target`, or
    // nothing when the graph cannot be read.
    std::optional<std::size_t> connectionsNamed(const std::string& target,
                                                const std::string& portName) const
    {
        const jack_port_t* port =
            m_client != nullptr ? jack_port_by_name(m_client, target.c_str()) : nullptr;
        if (port == nullptr) {
            return std::nullopt;
        }
        const char** names = jack_port_get_all_connections(m_client, port);
        std::size_t count = 0;
        const std::string suffix = ":" + portName;
        for (const char** name = names; name != nullptr && *name != nullptr; ++name) {
            const std::string_view connected(*name);
            if (connected.size() > suffix.size() && connected.ends_with(suffix)) {
                ++count;
            }
        }
        jack_free(static_cast<void*>(names));
        return count;
    }

private:
    jack_client_t* m_client = nullptr;
};

bool jackServerAnswers()
{
    return JackGraph().serverAnswered();
}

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
    const auto deadline = std::chrono::steady_clock::now() + kJackBusyLimit;
    for (;;) {
        std::unique_ptr<Client> client;
        std::string said;
        try {
            const CerrCapture capture;
            client = std::make_unique<Client>(wanted, kClientName);
            said = capture.said();
        } catch (const RtMidiError& error) {
            throw MidiError(plainText(error.getMessage()));
        }
        if (said.empty()) {
            client->setErrorCallback(recordError, &errors);
            return client;
        }
        // A JACK server refuses one of two clients that open under the same name at
        // the same moment: another sondrel-cli, or this one's own two.
        if (api != Api::Jack || !jackServerAnswers() ||
            std::chrono::steady_clock::now() >= deadline) {
            throw MidiError(said);
        }
        std::this_thread::sleep_for(kJackPollInterval);
    }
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
    // A JACK server puts a new connection into the graph it runs at a later cycle, a
    // busy one many cycles later, and what is sent before that goes nowhere; the
    // connection counts once the graph shows it. An ALSA subscription holds when the
    // call returns.
    std::optional<JackGraph> graph;
    std::string target;
    std::optional<std::size_t> before;
    if (client.getCurrentApi() == RtMidi::UNIX_JACK) {
        target = client.getPortName(number);
        graph.emplace();
        before = graph->connectionsNamed(target, ownName);
        if (!before) {
            throw MidiError("the JACK server does not show the connections of '" + target + "'");
        }
    }
    client.openPort(number, ownName);
    errors.raiseIfAny();
    if (!client.isPortOpen()) {
        throw MidiError("the port did not open");
    }
    if (!graph) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kJackBusyLimit;
    while (graph->connectionsNamed(target, ownName).value_or(0) <= *before) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw MidiError("the JACK server did not make the connection within " +
                            std::to_string(kJackBusyLimit.count()) + " s");
        }
        std::this_thread::sleep_for(kJackPollInterval);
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
