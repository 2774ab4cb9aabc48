/*
 * Implements the port system on RtMidi. Each RtPortSystem probes its back end once in its
 * constructor and keeps the answer, so every later listing or open on a back end that did not
 * answer fails at once with the probe's reason. Listing goes through one cached RtMidi client per
 * direction. Opening makes a fresh client, finds the port by its stable name, opens it and wraps
 * the client in a connection that owns it. RtMidi errors are caught by an error callback that
 * writes into a string, and each step checks that string after the call.
 */
#include "platform/rtmidi/RtMidiPortSystem.h"

#include "platform/alsa/AlsaLibMessages.h"
#include "platform/jack/JackLibrary.h"
#include "platform/jack/JackPeriodOrder.h"

#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cctype>

namespace nd {

namespace rtmidiportsystem {

    RtMidi::Api ToRtMidi(MidiApi api)
    {
        // Anything other than JackMidi maps to RtMidi's ALSA back end.
        return api == MidiApi::JackMidi ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
    }

    // Whether the back end answers, without RtMidi printing why not.
    bool BackEndAnswers(MidiApi api, std::string& why)
    {
        if (api == MidiApi::AlsaSequencer) {
            KeepAlsaLibMessages();
            snd_seq_t* seq = nullptr;
            // The handle only tests that the sequencer can be opened; on success it is closed at
            // once.
            const int rc = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0);
            TakeAlsaLibMessage();
            if (rc < 0) {
                why = std::string("the ALSA sequencer cannot be opened: ") + snd_strerror(rc);
                return false;
            }
            snd_seq_close(seq);
            return true;
        }
        // If the library does not load, the probe fails with why as JackLoadLibrary left it.
        const JackApi* jack = JackLoadLibrary(&why);
        if (!jack)
            return false;
        jack_status_t status {};
        jack_client_t* client
            = jack->clientOpen("NimbuloDovo probe", JackNoStartServer, &status, nullptr);
        if (!client) {
            why = "no JACK server is running";
            return false;
        }
        jack->clientClose(client);
        return true;
    }

    // RtMidi reports through this once a callback is set, instead of throwing or printing.
    void KeepError(RtMidiError::Type, const std::string& text, void* user)
    {
        *static_cast<std::string*>(user) = text;
    }

    // Finds the port whose stable name is name; -1 when none.
    int FindPort(RtMidi& rt, const std::string& name)
    {
        const unsigned count = rt.getPortCount();
        // Names are compared after StablePortName, so a name given without the sequencer's numbers
        // still matches; with duplicate names, the lowest index wins.
        for (unsigned i = 0; i < count; ++i)
            if (StablePortName(rt.getPortName(i)) == name)
                return static_cast<int>(i);
        return -1;
    }

    class RtInputConnection final : public MidiInputConnection {
    public:
        RtInputConnection(std::unique_ptr<RtMidiIn> in, MidiInputSink& sink, MidiApi api)
            : in_(std::move(in))
            , api_(api)
        {
            // From here on, errors land in error_, so a later openPort failure surfaces through
            // Error() and not as an exception.
            in_->setErrorCallback(&KeepError, &error_);
            // Every message reaches the sink: the components decide what to drop.
            in_->ignoreTypes(false, false, false);
            // Published before RtMidi may call: the callback's thread takes this object (and the
            // sink) through it.
            sink_.store(&sink, std::memory_order_release);
            in_->setCallback(&OnMessage, this);
        }
        ~RtInputConnection() override
        {
            // The callback is cancelled before the port closes, so no message reaches this object
            // or its sink once destruction has begun.
            in_->cancelCallback();
            in_->closePort();
        }
        RtMidiIn& In() { return *in_; }
        const std::string& Error() const { return error_; }

    private:
        static void OnMessage(double, std::vector<unsigned char>* message, void* user)
        {
            auto* self = static_cast<RtInputConnection*>(user);
            MidiInputSink* sink = self->sink_.load(std::memory_order_acquire);
            // Missing or empty messages are dropped, so the sink is never called with zero bytes.
            if (!sink || !message || message->empty())
                return;
            const bool jack = self->api_ == MidiApi::JackMidi;
            // On JACK, this runs on JACK's process thread, and the sink call is bracketed as one
            // period.
            if (jack)
                JackPeriodBegins();
            sink->MidiReceived(message->data(), message->size());
            if (jack)
                JackPeriodEnds();
        }

        std::unique_ptr<RtMidiIn> in_;
        // Atomic because it is written on the owning thread and read on RtMidi's callback thread.
        std::atomic<MidiInputSink*> sink_ { nullptr };
        const MidiApi api_;
        // Written only through KeepError; empty means no error since it was last cleared.
        std::string error_;
    };

    class RtOutputConnection final : public MidiOutputConnection {
    public:
        RtOutputConnection(std::unique_ptr<RtMidiOut> out, MidiApi api)
            : out_(std::move(out))
            , jack_(api == MidiApi::JackMidi)
        {
            // Send's errors land in error_, which Send clears before each message.
            out_->setErrorCallback(&KeepError, &error_);
        }
        ~RtOutputConnection() override { out_->closePort(); }

        MidiStatus Send(const std::uint8_t* bytes, std::size_t size) noexcept override
        {
            try {
                // Cleared first so that an error left by an earlier send does not fail this one.
                error_.clear();
                // RtMidi's JACK output copies the message into JACK's ring buffer for its
                // process thread.
                const JackUnseenScope<JackUnseenAccess::Writes> unseen(jack_);
                out_->sendMessage(bytes, size);
            } catch (...) {
                return MidiStatus::SendFailed;
            }
            // Success needs both no exception and no error reported through the callback.
            return error_.empty() ? MidiStatus::Ok : MidiStatus::SendFailed;
        }

    private:
        std::unique_ptr<RtMidiOut> out_;
        const bool jack_;
        std::string error_;
    };

    class RtPortSystem final : public MidiPortSystem {
    public:
        explicit RtPortSystem(MidiApi api)
            : api_(api)
        {
            // The probe runs only here: a back end that comes up later is not seen by this object.
            answers_ = BackEndAnswers(api, why_);
        }

        MidiApi Api() const override { return api_; }

        MidiStatus ListPorts(
            MidiDirection direction, std::vector<std::string>& names, std::string* why) override
        {
            // Cleared first, so a failed listing leaves names empty.
            names.clear();
            // why is filled only on failure, and only when the caller passed one.
            RtMidi* lister = Lister(direction, why);
            if (!lister)
                return MidiStatus::NoSystem;
            const unsigned count = lister->getPortCount();
            for (unsigned i = 0; i < count; ++i)
                names.push_back(StablePortName(lister->getPortName(i)));
            return MidiStatus::Ok;
        }

        std::unique_ptr<MidiInputConnection> OpenInput(const std::string& portName,
            MidiInputSink& sink, MidiStatus& status, std::string& why) override
        {
            // A fresh client for each input; when it cannot be made, Make has already set status
            // and why.
            std::unique_ptr<RtMidiIn> in = Make<RtMidiIn>(kMidiInputClientName, status, why);
            if (!in)
                return nullptr;
            // The connection is made before the port search so its error callback is in place for
            // openPort. On any later failure, returning nullptr destroys it, which cancels the
            // callback and closes the client.
            auto connection = std::make_unique<RtInputConnection>(std::move(in), sink, api_);
            const int index = FindPort(connection->In(), portName);
            if (index < 0) {
                status = MidiStatus::NoSuchPort;
                why = "no MIDI input port \"" + portName + "\"";
                return nullptr;
            }
            connection->In().openPort(static_cast<unsigned>(index), kMidiInputPortName);
            // isPortOpen is checked as well as the error text; the text is preferred as why when
            // there is one.
            if (!connection->Error().empty() || !connection->In().isPortOpen()) {
                status = MidiStatus::OpenFailed;
                why = connection->Error().empty() ? "the port did not open" : connection->Error();
                return nullptr;
            }
            status = MidiStatus::Ok;
            return connection;
        }

        std::unique_ptr<MidiOutputConnection> OpenOutput(
            const std::string& portName, MidiStatus& status, std::string& why) override
        {
            // This local string catches open failures. RtOutputConnection's constructor points the
            // callback at its own string before this one goes out of scope.
            std::string error;
            std::unique_ptr<RtMidiOut> out = Make<RtMidiOut>(kMidiOutputClientName, status, why);
            if (!out)
                return nullptr;
            out->setErrorCallback(&KeepError, &error);
            // An empty name opens a virtual port of the program's own, with no search.
            if (portName.empty()) {
                out->openVirtualPort(kMidiOutputPortName);
            } else {
                const int index = FindPort(*out, portName);
                if (index < 0) {
                    status = MidiStatus::NoSuchPort;
                    why = "no MIDI output port \"" + portName + "\"";
                    return nullptr;
                }
                out->openPort(static_cast<unsigned>(index), kMidiOutputPortName);
            }
            // Here only the callback's text marks a failed open.
            if (!error.empty()) {
                status = MidiStatus::OpenFailed;
                why = error;
                return nullptr;
            }
            status = MidiStatus::Ok;
            return std::make_unique<RtOutputConnection>(std::move(out), api_);
        }

    private:
        template <class Rt>
        std::unique_ptr<Rt> Make(const char* clientName, MidiStatus& status, std::string& why)
        {
            // status starts as NoSystem so every early return leaves it set; it becomes Ok only
            // once the client exists.
            status = MidiStatus::NoSystem;
            if (!answers_) {
                // While the back end has not answered, every call gets the probe's cached reason.
                why = why_;
                return nullptr;
            }
            try {
                auto rt = std::make_unique<Rt>(ToRtMidi(api_), clientName);
                status = MidiStatus::Ok;
                return rt;
            } catch (const RtMidiError& e) {
                why = e.getMessage();
            }
            return nullptr;
        }

        RtMidi* Lister(MidiDirection direction, std::string* why)
        {
            MidiStatus status;
            std::string error;
            if (direction == MidiDirection::Input) {
                // Each lister is made on first use and kept; a failed make leaves it null, so the
                // next listing tries again.
                if (!inputLister_)
                    inputLister_ = Make<RtMidiIn>("NimbuloDovo List", status, error);
                if (inputLister_)
                    return inputLister_.get();
            } else {
                if (!outputLister_)
                    outputLister_ = Make<RtMidiOut>("NimbuloDovo List", status, error);
                if (outputLister_)
                    return outputLister_.get();
            }
            // error is the failed Make's why, which for a back end that did not answer is the
            // probe's reason.
            if (why)
                *why = error;
            return nullptr;
        }

        const MidiApi api_;
        bool answers_ = false;
        std::string why_;
        // Clients kept only for listing, one per direction, made lazily by Lister.
        std::unique_ptr<RtMidiIn> inputLister_;
        std::unique_ptr<RtMidiOut> outputLister_;
    };

} // namespace rtmidiportsystem

std::unique_ptr<MidiPortSystem> CreateRtMidiPortSystem(MidiApi api)
{
    return std::make_unique<rtmidiportsystem::RtPortSystem>(api);
}

std::string StablePortName(const std::string& rtMidiName)
{
    // A trailing " 14:0": a blank, digits, a colon, digits.
    std::size_t end = rtMidiName.size();
    std::size_t i = end;
    auto digitsBefore = [&](std::size_t at) {
        std::size_t j = at;
        while (j > 0 && std::isdigit(static_cast<unsigned char>(rtMidiName[j - 1])))
            --j;
        return j;
    };
    // First the trailing digits: in "Port-0 14:0", i lands on the last 0, with ':' before it.
    i = digitsBefore(end);
    // No trailing digits, nothing before them, or no colon before them: not the pattern, so the
    // name is returned as it is.
    if (i == end || i == 0 || rtMidiName[i - 1] != ':')
        return rtMidiName;
    const std::size_t colon = i - 1;
    i = digitsBefore(colon);
    // The colon needs digits before it and a blank before those, not at the very start. "Port :0"
    // and "14:0" come back unchanged.
    if (i == colon || i == 0 || rtMidiName[i - 1] != ' ')
        return rtMidiName;
    // The blank is dropped too: "Port-0 14:0" gives "Port-0".
    return rtMidiName.substr(0, i - 1);
}

} // namespace nd
