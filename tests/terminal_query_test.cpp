#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/terminal_query.h"

namespace vorn::host {
namespace {

using namespace std::chrono_literals;
using console::Key;
using Keys = std::vector<Key>;

// What a terminal does when it is asked: bytes it sends, each after a delay.
// Sends as the terminal host does when the terminal takes it all.
SendToTerminal writer(int fd) {
    return [fd](std::string_view bytes) {
        return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
}

struct Reply {
    std::chrono::milliseconds after;
    std::string bytes;
};

struct QueryCase {
    const char* name;
    std::vector<Reply> replies;
    // How long the query may wait. Where the terminal answers, so long that a query that did
    // not stop at the device attributes would run into the test's time-out.
    std::chrono::milliseconds limit;
    TerminalAnswers answers;  // known when the query returns
    Keys keys;
    TerminalAnswers later;  // once what came after the query is read too
};

class Querying : public testing::TestWithParam<QueryCase> {};

TEST_P(Querying, TakesTheAnswersOutOfTheKeys) {
    const QueryCase& c = GetParam();
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const int game = ends[0], terminal = ends[1];
    std::thread replying([&] {
        const std::string queries = graphics_queries();
        std::string asked(queries.size(), '\0');
        ASSERT_EQ(read(terminal, asked.data(), asked.size()), static_cast<ssize_t>(asked.size()));
        EXPECT_EQ(asked, queries);
        for (const Reply& reply : c.replies) {
            std::this_thread::sleep_for(reply.after);
            ASSERT_EQ(write(terminal, reply.bytes.data(), reply.bytes.size()),
                      static_cast<ssize_t>(reply.bytes.size()));
        }
        shutdown(terminal, SHUT_WR);
    });
    KeyDecoder decoder;
    Keys keys;
    ask_terminal(game, writer(game), decoder, keys, c.limit);
    EXPECT_EQ(decoder.answers(), c.answers);
    EXPECT_EQ(keys, c.keys);
    replying.join();
    // The rest, as the game's own reading would take it.
    char byte = 0;
    while (read(game, &byte, 1) == 1)
        decoder.feed(static_cast<std::uint8_t>(byte), keys);
    decoder.timeout(keys);
    EXPECT_EQ(decoder.answers(), c.later);
    EXPECT_EQ(keys, c.keys);
    close(game);
    close(terminal);
}

TerminalAnswers vt340() {
    TerminalAnswers a;
    a.device_attributes = 1;
    a.sixel = true;
    a.sixel_limit = PixelSize{480, 325};
    return a;
}

TerminalAnswers kitty() {
    TerminalAnswers a;
    a.device_attributes = 1;
    a.kitty_graphics = true;
    a.cell = PixelSize{8, 16};
    a.text_area = PixelSize{640, 400};
    return a;
}

const std::string vt340_reply = "\x1b[?2;0;480;325S\x1b[?63;1;2;4;6;9;15;16;22;28c";
// xterm 379 as a VT340: it knows the mode that leaves the cursor beside a sixel image, reset.
const std::string xterm_reply = "\x1b[?8452;2$y\x1b[?2;0;640;400S\x1b[?63;1;2;4;6;9;15;16;22;28c";

TerminalAnswers xterm() {
    TerminalAnswers a = vt340();
    a.sixel_limit = PixelSize{640, 400};
    a.sixel_cursor_mode = true;
    return a;
}
const std::string kitty_reply = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[4;400;640t\x1b[?62;22c";

INSTANTIATE_TEST_SUITE_P(
    TerminalQuery, Querying,
    testing::Values(
        QueryCase{"sixel_terminal", {{0ms, vt340_reply}}, 60s, vt340(), {}, vt340()},
        QueryCase{"xterm_with_the_cursor_mode", {{0ms, xterm_reply}}, 60s, xterm(), {}, xterm()},
        // The answers may come in pieces.
        QueryCase{"kitty_terminal_in_pieces",
                  {{0ms, kitty_reply.substr(0, 7)}, {5ms, kitty_reply.substr(7)}},
                  60s,
                  kitty(),
                  {},
                  kitty()},
        QueryCase{"keys_typed_meanwhile",
                  {{0ms, "ab" + vt340_reply.substr(0, 10)}, {5ms, vt340_reply.substr(10)}},
                  60s,
                  vt340(),
                  {{'a', 0}, {'b', 0}},
                  vt340()},
        QueryCase{"silent_terminal", {}, 100ms, {}, {}, {}},
        // The answer after the query gave up still never becomes keys.
        QueryCase{
            "slow_terminal", {{0ms, "n"}, {300ms, vt340_reply}}, 100ms, {}, {{'n', 0}}, vt340()},
        QueryCase{"garbage", {{0ms, "\x1b[?62;;c\x1b[6;13t\x1b[?2;0;0;0S"}}, 100ms, {}, {}, {}},
        // A line that echoes what it is sent gives neither answers nor keys.
        QueryCase{"echoed_queries", {{0ms, graphics_queries()}}, 100ms, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the terminal is handed back, answers still due are read, even in pieces, and the keys
// among them kept.
TEST(TerminalQuery, AnswersStillDueAreReadBeforeHandingBack) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    std::thread replying([terminal = ends[1]] {
        const std::string first = "x\x1b[6;16;";
        const std::string rest = "8t\x1b[?62cy";
        ASSERT_EQ(write(terminal, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        std::this_thread::sleep_for(30ms);
        ASSERT_EQ(write(terminal, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    });
    KeyDecoder decoder;
    Keys keys;
    // A minute's limit: only stopping at the answer lets the test finish.
    await_answers(ends[0], decoder, keys, 1, 60s);
    replying.join();
    EXPECT_EQ(decoder.answers().device_attributes, 1);
    EXPECT_EQ(decoder.answers().cell, (PixelSize{8, 16}));
    EXPECT_EQ(keys, (Keys{{'x', 0}, {'y', 0}}));
    // Nothing more is due: nothing is waited for.
    await_answers(ends[0], decoder, keys, 1, 60s);
    close(ends[0]);
    close(ends[1]);
}

TEST(TerminalQuery, AClosedTerminalEndsTheWaitAtOnce) {
    int from_terminal[2], to_terminal[2];
    ASSERT_EQ(pipe(from_terminal), 0);
    ASSERT_EQ(pipe(to_terminal), 0);
    close(from_terminal[1]);
    KeyDecoder decoder;
    Keys keys;
    // A minute's limit: only giving up at once lets the test finish.
    ask_terminal(from_terminal[0], writer(to_terminal[1]), decoder, keys, 60s);
    EXPECT_EQ(decoder.answers().device_attributes, 0);
    for (const int fd : {from_terminal[0], to_terminal[0], to_terminal[1]})
        close(fd);
}

// A terminal that does not take the queries (its output stopped) owes no answers.
TEST(TerminalQuery, QueriesNotTakenAreNotWaitedFor) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    KeyDecoder decoder;
    Keys keys;
    // A minute's limit: only giving up at once lets the test finish.
    ask_terminal(
        ends[0], [](std::string_view) { return false; }, decoder, keys, 60s);
    EXPECT_EQ(decoder.answers().device_attributes, 0);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
}  // namespace vorn::host
