// Test doubles for the serial layer: a backend that serves a given port list and records every
// open, write call, flush, close and pause in one trace, over fake devices or real ports.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/print_worker.hpp"
#include "printing/serial/serial_port.hpp"

namespace lumaro::print::testing {

using Clock = std::chrono::steady_clock;

struct TraceEvent {
    std::string line;  // "open P", "write P 64", "flush P", "close P", "sleep 8", "list"
    Clock::time_point at;
};

// The trace takes no lock, so adding and reading must not overlap between threads.
struct Trace {
    std::vector<TraceEvent> events;

    void add(std::string line) { events.push_back({std::move(line), Clock::now()}); }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (const auto& event : events) result.push_back(event.line);
        return result;
    }
    void clear() { events.clear(); }
};

// Wraps a port and passes each call on before recording it, so a line tells the outcome and its
// time is that of the call's end.
class TracingPort final : public SerialPort {
public:
    TracingPort(std::string name, std::shared_ptr<Trace> trace, std::unique_ptr<SerialPort> inner)
        : name_(std::move(name)), trace_(std::move(trace)), inner_(std::move(inner)) {}
    ~TracingPort() override {
        // Members are destroyed after this body, so without the reset the close would be recorded
        // before the port had really closed.
        inner_.reset();
        trace_->add("close " + name_);
    }

    IoResult<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        auto result = inner_->write(bytes);
        // The number recorded is what the port accepted, not what was offered: 100 bytes offered
        // and 64 taken reads "write P 64". A failure records the system's error code instead.
        if (auto* accepted = std::get_if<std::size_t>(&result)) {
            trace_->add("write " + name_ + " " + std::to_string(*accepted));
        } else {
            trace_->add("write " + name_ + " failed " + std::to_string(std::get<IoError>(result).os_code));
        }
        return result;
    }

    IoResult<Done> flush() override {
        auto result = inner_->flush();
        trace_->add(std::holds_alternative<Done>(result) ? "flush " + name_ : "flush " + name_ + " failed");
        return result;
    }

private:
    std::string name_;
    std::shared_ptr<Trace> trace_;
    std::unique_ptr<SerialPort> inner_;
};

class TracingBackend final : public SerialBackend {
public:
    using Opener = std::function<OpenResult(const std::string&)>;

    TracingBackend(std::shared_ptr<Trace> trace, Opener opener) : trace_(std::move(trace)), opener_(std::move(opener)) {}

    // A test may change this between listings, or put a failure text in it; each listing returns
    // what it holds at that moment.
    Result<std::vector<PortEntry>> ports = std::vector<PortEntry>{};

    Result<std::vector<PortEntry>> list_ports() override {
        trace_->add("list");
        return ports;
    }

    // A port that opens is wrapped so its later calls reach the same trace; a failure is recorded
    // and handed back as it came.
    OpenResult open_port(const std::string& name) override {
        OpenResult opened = opener_(name);
        if (auto* port = std::get_if<std::unique_ptr<SerialPort>>(&opened)) {
            trace_->add("open " + name);
            return std::make_unique<TracingPort>(name, trace_, std::move(*port));
        }
        trace_->add("open " + name + " failed");
        return opened;
    }

private:
    std::shared_ptr<Trace> trace_;
    Opener opener_;
};

// A pause that is only recorded, or recorded and really taken.
inline PrintWorker::Sleep traced_sleep(std::shared_ptr<Trace> trace, bool really = false) {
    return [trace, really](std::chrono::milliseconds pause) {
        // The real pause comes first, so the recorded time is the moment it ended.
        if (really) PrintWorker::sleep_on_this_thread(pause);
        trace->add("sleep " + std::to_string(pause.count()));
    };
}

// A device in memory: it keeps what it received and answers scripted write and flush results.
struct FakeDevice {
    std::vector<std::uint8_t> received;
    // Each write uses up one step from the front. Once the script is empty, writes are accepted
    // whole.
    std::deque<IoResult<std::size_t>> write_script;  // a count accepts at most that many bytes
    std::optional<IoError> flush_failure;
    std::optional<OpenError> open_failure;
};

// The opener and the ports it makes refer back into this object, so it must outlive them. A
// std::map keeps its elements in place, so a port's device stays valid while other names are
// added.
class FakeDevices {
public:
    FakeDevice& operator[](const std::string& name) { return devices_[name]; }

    TracingBackend::Opener opener() {
        return [this](const std::string& name) -> OpenResult {
            // An unknown name creates a device that opens and accepts everything, so a port meant
            // to be missing needs its open_failure set.
            FakeDevice& device = devices_[name];
            if (device.open_failure) return *device.open_failure;
            return std::make_unique<Port>(device);
        };
    }

private:
    class Port final : public SerialPort {
    public:
        explicit Port(FakeDevice& device) : device_(device) {}
        IoResult<std::size_t> write(std::span<const std::uint8_t> bytes) override {
            std::size_t accepted = bytes.size();
            if (!device_.write_script.empty()) {
                auto next = device_.write_script.front();
                device_.write_script.pop_front();
                if (auto* failure = std::get_if<IoError>(&next)) return *failure;
                // A step of 10 for a 64-byte write keeps the first 10 bytes and answers 10,
                // leaving the rest to the caller. A step above the offered size is cut to it, and
                // a failure step keeps nothing.
                accepted = std::min(accepted, std::get<std::size_t>(next));
            }
            device_.received.insert(device_.received.end(), bytes.begin(), bytes.begin() + accepted);
            return accepted;
        }
        IoResult<Done> flush() override {
            // Unlike a write step, this failure is not used up: each flush fails until the test
            // clears it.
            if (device_.flush_failure) return *device_.flush_failure;
            return Done{};
        }

    private:
        FakeDevice& device_;
    };

    std::map<std::string, FakeDevice> devices_;
};

// The optional texts run product, manufacturer, serial, the reverse of their order in
// UsbPortDetails, so the name a test most often needs can be given alone.
inline PortEntry usb_port(std::string name, std::optional<std::string> product = std::nullopt,
                          std::optional<std::string> manufacturer = std::nullopt,
                          std::optional<std::string> serial = std::nullopt) {
    return PortEntry{std::move(name), PortKind::usb,
                     UsbPortDetails{0x0416, 0x5011, std::move(serial), std::move(manufacturer), std::move(product)}};
}

inline PortEntry native_port(std::string name) { return PortEntry{std::move(name), PortKind::native, std::nullopt}; }
inline PortEntry bluetooth_port(std::string name) {
    return PortEntry{std::move(name), PortKind::bluetooth, std::nullopt};
}

// The remainder is taken before the seed is added: seed 1 gives 2, 9, 16 and so on, and repeats
// after 251 bytes. Its values stay within 2 to 252, so no data byte can be mistaken for a leading
// zero; seeds above 4 can wrap round to 0.
inline std::vector<std::uint8_t> pattern_bytes(std::size_t count, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 % 251 + 1);
    return bytes;
}

// Builds what a device should receive from the first print after its port is opened: the run of
// zeros, then the data.
inline std::vector<std::uint8_t> with_zeros(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes(fresh_port_zero_bytes, 0);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

}  // namespace lumaro::print::testing
