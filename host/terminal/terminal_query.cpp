/*
 * Finds out what the terminal can show by writing queries to it and reading the replies from its
 * input. ask_terminal() notes how many device attributes answers the decoder has counted, sends
 * the queries and waits for one more; await_answers() does the waiting, feeding each byte it reads
 * to the decoder, which also turns typed keys into entries of `keys`.
 */
#include "host/terminal/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "host/terminal_input/terminal_answers.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::string size_queries() {
    return "\x1b[16t\x1b[14t\x1b[?2;1;0S\x1b[c";
}

std::string graphics_queries() {
    // The kitty query asks about a one-pixel image that is never kept (a=q); then whether the
    // mode that leaves the cursor beside a sixel image is known.
    return "\x1b_Gi=" + std::to_string(kitty_query_id) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\" +
           "\x1b[?8452$p" + size_queries();
}

void ask_terminal(int in, const SendToTerminal& send, KeyDecoder& decoder,
                  std::vector<console::Key>& keys, std::chrono::milliseconds limit) {
    // Taken before sending, so that an earlier answer does not end this wait: with 1 already
    // counted, the wait is for 2.
    const int answered = decoder.answers().device_attributes;
    if (!send(graphics_queries())) return;
    await_answers(in, decoder, keys, answered + 1, limit);
}

void await_answers(int in, KeyDecoder& decoder, std::vector<console::Key>& keys, int count,
                   std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // A count already reached returns without reading anything.
    while (decoder.answers().device_attributes < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd fd{in, POLLIN, 0};
        // The time left was cut to whole milliseconds, so one is added: with 3.7 ms left poll
        // waits 4, not 3.
        const int ready = poll(&fd, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (fd.revents & POLLIN) == 0) return;
        std::array<std::uint8_t, 512> bytes{};
        const ssize_t n = read(in, bytes.data(), bytes.size());
        // The deadline still bounds these retries, as the time left is worked out anew on every
        // pass.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i)
            decoder.feed(bytes[static_cast<std::size_t>(i)], keys);
    }
}

}  // namespace vorn::host
