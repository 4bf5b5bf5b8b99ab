// A pseudo-terminal standing in for a serial receipt printer in the benchmarks: its far side is
// drained on a thread of its own, and a serial backend lists it as the one USB printer, so the
// real worker opens, paces, flushes and settles on it as on a port.
#pragma once

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "printing/serial/serial_port.hpp"
#include "printing/serial/serial_posix_port.hpp"

namespace lumaro::print::bench {

class PtyPrinter {
public:
    // False when the system gives no pseudo-terminal.
    bool open() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return false;
        path_ = name;
        drain_ = std::thread([this] {
            std::vector<std::uint8_t> buffer(65536);
            while (!stop_) {
                pollfd watch{master_, POLLIN, 0};
                if (poll(&watch, 1, 20) > 0 && (watch.revents & POLLIN)) {
                    const ssize_t got = read(master_, buffer.data(), buffer.size());
                    if (got > 0) received_ += static_cast<unsigned long long>(got);
                }
            }
        });
        return true;
    }

    ~PtyPrinter() {
        stop_ = true;
        if (drain_.joinable()) drain_.join();
        // The port's side stays open until here, so the worker closing its port never hangs
        // the terminal up.
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }

    const std::string& path() const { return path_; }
    unsigned long long received() const { return received_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long long> received_{0};
    std::thread drain_;
};

class PtyBackend final : public SerialBackend {
public:
    explicit PtyBackend(std::string path) : path_(std::move(path)) {}
    Result<std::vector<PortEntry>> list_ports() override {
        return std::vector<PortEntry>{
            PortEntry{path_, PortKind::usb, UsbPortDetails{0x0416, 0x5011, {}, {}, "POS-58"}}};
    }
    OpenResult open_port(const std::string& name) override { return open_posix_serial_port(name); }

private:
    std::string path_;
};

}  // namespace lumaro::print::bench
