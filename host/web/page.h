#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/key_queue.h"
#include "host/frame/placement.h"

// The page around the game: its canvas, its keys, its clock and its audio worklet. Each call goes
// to the page's script (page/main.js), which hands the module the page as `vornPage`.
namespace vorn::host::page {

// How a key travels between the page and the module: one number, code | scan << 8.
constexpr int packed(console::Key key) {
    return key.code | key.scan << 8;
}
constexpr console::Key unpacked(int key) {
    return console::Key{static_cast<std::uint8_t>(key & 0xFF),
                        static_cast<std::uint8_t>((key >> 8) & 0xFF)};
}
// No key: none is left to take, or a key event that types a character.
constexpr int no_key = -1;

// The canvas's size in device pixels.
int output_width();
int output_height();
// Shows `rgba`, a frame of width x height pixels, enlarged by the placement's whole numbers and
// then scaled smoothly to its area, with black around it.
void show(std::span<const std::uint8_t> rgba, int width, int height, const Placement& placement);
// True once since the last call when the canvas must be drawn again: it was resized, or the
// player switched between the smooth picture and the crisp one.
bool take_resized();
// The player's choice of picture: crisp (whole device pixels for each frame pixel) or smooth.
bool crisp();

// The game's time in milliseconds: how long the page has been shown. It stands still while the
// page is hidden.
double shown_ms();

// Suspends the game until a key, a resize, a report of the audio worklet or a wake arrives, or
// `timeout_ms` passes (never, when negative).
void wait(double timeout_ms);
// The next key the page has taken from the keyboard, packed, or no_key when none is left.
int take_key();
// Tells a screen reader `text`, what the listener has not heard yet of the game's text, in UTF-8:
// lines ended by line ends, a prompt left open. `question` is the question that waits (with what
// has been typed of its answer), or empty.
void tell(std::string_view text, std::string_view question);

// Ends the page's run: `status` is the program's exit status.
void finished(int status);
// Keeps the last screen in view and offers to play again; returns when the player asks to.
void offer_again();
bool again_asked();

// The audio worklet. Usable once the first key or tap has made the audio context.
bool audio_usable();
// The sound has work (resume the audio context) or none left (it may rest once quiet).
void audio_active(bool active);
// Sends the worklet the changes of pitch the ticks made since the last call: pairs of a tick
// number and a divisor. With `anchor` >= 0, first tells it that tick `anchor` starts no earlier
// than its next sample, and begins a new epoch of reports.
void audio_send(double anchor, int epoch, std::span<const double> changes);
// The worklet's last report: how many ticks it has started, in the numbering of `epoch`; -1
// when it has sent none in that epoch.
double audio_reported(int epoch);

// The game kept in the page's storage as it is played (page/keeping.js). Only one page of the
// site keeps its game at a time.
// Waits until the page knows whether it keeps its game; false when another page does.
bool keeps_game();
// The record an earlier visit left, and when it was last written in seconds since the epoch.
std::optional<std::string> kept_record();
double kept_written();
// Begins a new record with `first`, keeping the one left as the one before when `keep_old`.
void keep_begin(std::string_view first, bool keep_old);
// Writes on the record; false when the storage refused it.
bool keep_line(std::string_view line);
// The record left does not fit the game: it is set aside.
void keep_set_aside();
// The game came to its end: nothing is left to continue.
void keep_finished();
// Shows `question` in the page's panel with Continue and New game (Enter for Continue) and
// returns true for Continue once the player has chosen.
bool offer_to_continue(std::string_view question);

}  // namespace vorn::host::page
