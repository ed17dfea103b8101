/*
 * Funnels wake-ups and signals through one helper thread into a single queued SDL event. The
 * helper sleeps in poll, records a signal and pushes the event; the waiting thread then calls
 * received, which lets the next event be queued and reads the signal.
 */
#include "host/window/event_relay.h"

#include <SDL_events.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>

#include "host/interface/host.h"

namespace vorn::host {

EventRelay::EventRelay() : event_type_(SDL_RegisterEvents(1)) {
    if (event_type_ == static_cast<std::uint32_t>(-1)) throw StartError("no SDL event type left");
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd_ < 0) throw StartError("cannot make the wake-up descriptor");
    // Started last, since the thread uses wake_fd_ and event_type_ at once.
    helper_ = std::thread([this] { relay(); });
}

EventRelay::~EventRelay() {
    // The flag is set before the wake, so the helper sees it on leaving poll; the descriptor
    // closes only after the join.
    stopping_ = true;
    wake();
    helper_.join();
    close(wake_fd_);
}

void EventRelay::wake() noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

std::optional<int> EventRelay::received() {
    // Taking the flag here, before the caller looks at anything, means a wake-up that comes
    // while the caller looks queues a fresh event.
    event_queued_.exchange(false, std::memory_order_acq_rel);
    const int caught = caught_.load();
    if (caught == 0) return std::nullopt;
    return caught;
}

void EventRelay::relay() {
    for (;;) {
        std::array<pollfd, 2> fds = {{{signals_.fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        bool news = (fds[1].revents & POLLIN) != 0;
        if (news) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = read(wake_fd_, &count, sizeof count);
        }
        if (stopping_) return;
        while (const auto signal_number = signals_.take()) {
            news = true;
            int none = 0;
            // Only the first signal is kept: after 2, a 15 fails the exchange, and received goes
            // on returning 2.
            caught_.compare_exchange_strong(none, *signal_number);
        }
        if (news && !event_queued_.exchange(true, std::memory_order_acq_rel)) {
            SDL_Event event{};
            event.type = event_type_;
            // A failed push clears the flag, or later wake-ups would queue no event.
            if (SDL_PushEvent(&event) != 1) event_queued_ = false;
        }
    }
}

}  // namespace vorn::host
