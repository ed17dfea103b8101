#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "host/terminal/key_decoder.h"

namespace vorn::host {

// What the terminal is asked at start: the kitty graphics query, the cell size, the text area's
// size, the sixel geometry, and last the primary device attributes. Every terminal answers
// those, and answers come in order, so their arrival ends the wait.
std::string graphics_queries();

// Writes all of `bytes` to `fd`; false where the terminal cannot take them.
bool write_all(int fd, std::string_view bytes);

// The longest the queries may hold up the start.
constexpr std::chrono::milliseconds query_wait{100};

// Sends the graphics queries to `out`, then reads `in` through `decoder` until the device
// attributes have come or `limit` has passed; the answers are then in decoder.answers(). Keys
// typed meanwhile are appended to `keys`. Gives up at once where the terminal cannot be
// written to or read.
void ask_terminal(int in, int out, KeyDecoder& decoder, std::vector<console::Key>& keys,
                  std::chrono::milliseconds limit = query_wait);

// Reads `in` through `decoder` until the device attributes have come `count` times in all, or
// `limit` has passed; keys go to `keys`. So answers still due are not left for the shell to
// read once the terminal is handed back.
void await_answers(int in, KeyDecoder& decoder, std::vector<console::Key>& keys, int count,
                   std::chrono::milliseconds limit = query_wait);

}  // namespace vorn::host
