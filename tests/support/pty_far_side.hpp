// The printer's end of a pseudo-terminal: a thread drains it and keeps every byte, and a test
// can make it stop reading or hang up once some bytes have arrived.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lumaro::print::testing {

class PtyFarSide {
public:
    PtyFarSide() {
        char name[128] = {};
        // Both ends stay open here. Holding the port's side keeps the terminal alive when the code
        // under test closes its own handle, so the reader can go on across a reopen.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
        path_ = name;
        reader_ = std::thread([this] { drain(); });
    }
    PtyFarSide(const PtyFarSide&) = delete;
    PtyFarSide& operator=(const PtyFarSide&) = delete;
    // The reader may close master_ itself, so the descriptor is looked at only after the join. The
    // join is short, as the loop checks stop_ between brief waits.
    ~PtyFarSide() {
        stop_ = true;
        reader_.join();
        if (master_ >= 0) close(master_);
        close(slave_);
    }

    const std::string& path() const { return path_; }
    // A handle of our own on the port's side, to look at the settings the port was given.
    int port_side_fd() const { return slave_; }

    std::vector<std::uint8_t> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }
    // Counts the bytes since the last clear. Returns true as soon as enough have arrived and false
    // when the limit runs out first.
    bool wait_for(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    }
    // Bytes then pile up in the terminal's buffer, until a writer finds no more room.
    void stop_reading() { reading_ = false; }
    void hang_up_after(std::size_t count) { hang_up_after_ = count; }

private:
    void drain() {
        std::uint8_t buffer[4096];
        while (!stop_ && master_ >= 0) {
            if (!reading_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd watch{master_, POLLIN, 0};
            // The 10 ms limit lets the loop notice stop_ and reading_ even when no bytes come.
            if (poll(&watch, 1, 10) <= 0 || !(watch.revents & POLLIN)) continue;
            ssize_t count = read(master_, buffer, sizeof buffer);
            if (count <= 0) continue;
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), buffer, buffer + count);
            arrived_.notify_all();
            // The count is checked after a whole read, so more bytes than asked for may have been
            // kept. The lock is still held, so a test woken by these bytes finds the hang-up
            // already done. The default of SIZE_MAX means no hang-up.
            if (received_.size() >= hang_up_after_) {
                close(master_);
                master_ = -1;
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint8_t> received_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> reading_{true};
    std::atomic<std::size_t> hang_up_after_{SIZE_MAX};
    std::thread reader_;
};

}  // namespace lumaro::print::testing
