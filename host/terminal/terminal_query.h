#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "host/terminal_input/key_decoder.h"

namespace vorn::host {

// What the terminal is asked at start: the kitty graphics query, whether it knows private mode
// 8452, the cell size, the text area's size, the sixel geometry, and last the primary device
// attributes. Every terminal answers
// those, and answers come in order, so their arrival ends the wait.
std::string graphics_queries();

// The part of the graphics queries that a new size can change the answers to: the cell size, the
// text area's size and the sixel geometry, then the device attributes.
std::string size_queries();

// Hands `bytes` to the terminal; false where it did not take them all.
using SendToTerminal = std::function<bool(std::string_view bytes)>;

// The longest the queries may hold up the start.
constexpr std::chrono::milliseconds query_wait{100};

// Sends the graphics queries through `send`, then reads `in` through `decoder` until the device
// attributes have come or `limit` has passed; the answers are then in decoder.answers(). Keys
// typed meanwhile are appended to `keys`. Gives up at once where the queries were not all sent
// or the terminal cannot be read.
void ask_terminal(int in, const SendToTerminal& send, KeyDecoder& decoder,
                  std::vector<console::Key>& keys, std::chrono::milliseconds limit = query_wait);

// Reads `in` through `decoder` until the device attributes have come `count` times in all, or
// `limit` has passed; keys go to `keys`. So answers still due are not left for the shell to
// read once the terminal is handed back.
void await_answers(int in, KeyDecoder& decoder, std::vector<console::Key>& keys, int count,
                   std::chrono::milliseconds limit = query_wait);

}  // namespace vorn::host
