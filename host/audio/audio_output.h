#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "host/interface/host.h"
#include "host/interface/mute.h"
#include "host/interface/tick_side.h"
#include "host/ticker/clock_ticks.h"
#include "sound/sound_renderer.h"
#include "sound/tone_generator.h"

namespace vorn::host {

struct AudioOptions {
    // With no sound for this long, the device is closed, so that no audio thread runs while the
    // player thinks; the next sound opens it again. Empty: the device stays open.
    std::optional<std::chrono::milliseconds> rest_after{std::chrono::milliseconds(2000)};
    // Lets through what the audio library writes to standard error while it looks for a device.
    bool library_messages = false;
    // Told once, in one line, when the game goes on without sound because no device opened; on
    // the device's thread, before wait_for_device() returns. Without it the line goes to
    // standard error, after the program's name.
    std::function<void(std::string_view)> report;
    // The player's choice of silence; none: always heard. It must outlive the output.
    const Mute* mute = nullptr;

    // The options the programs run with: the library's messages shown where
    // VORN_AUDIO_MESSAGES is set and not empty, and no rest for SDL's disk driver, which
    // starts its file afresh at each opening, so that a recording of the sound is kept whole.
    static AudioOptions from_environment();
};

// The tone generator made audible through SDL2 audio. The device is opened on a thread of its
// own, so that nothing waits for it; until it opens, and while it is closed at rest, the sound's
// timing is kept by the clock (ClockTicks). A sound that starts meanwhile waits up to
// `open_wait` for the device, so that it is heard from its beginning; after that the clock keeps
// its time and the device joins in. Where no device opens, the clock alone keeps the timing for
// the rest of the run. The generator and the host must outlive this object; while it lives, the
// tick side of the generator belongs to it.
class AudioOutput : public TickSide, private sound::TickWaker {
  public:
    static constexpr int requested_rate = 48000;
    // Frames per callback: about 10.7 ms at 48 kHz.
    static constexpr int buffer_frames = 512;
    static constexpr std::chrono::milliseconds open_wait{50};

    AudioOutput(sound::ToneGenerator& generator, Host& host, AudioOptions options = {});
    // Lets the sound come to rest, then pauses and closes the device.
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Blocks until the first attempt to open the device is over; true when it opened.
    bool wait_for_device();
    // True while the device is open.
    bool device_open();
    // The rate of the device opened last, 0 before any.
    int sample_rate() const { return rate_.load(std::memory_order_relaxed); }

  private:
    enum class State : std::uint8_t { opening, open, closed, silent };

    // Runs on SDL's audio thread while the device is open and not paused.
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void wake_ticks() noexcept override;
    // The device's thread: opens, rests and reopens the device.
    void keep(const std::stop_token& stop);
    void keep_device(const std::stop_token& stop);
    bool start_audio();
    bool open_device();
    // Waits until the output has been at rest for `rest_after`; false when asked to stop.
    bool rest(std::unique_lock<std::mutex>& lock, const std::stop_token& stop);
    void close_device();
    void give_up();

    sound::ToneGenerator& generator_;
    Host& host_;
    AudioOptions options_;
    ClockTicks clock_;
    std::mutex lock_;
    std::condition_variable_any changed_;
    State state_ = State::opening;
    bool first_attempt_over_ = false;
    bool audio_started_ = false;
    std::uint32_t device_ = 0;
    std::atomic<int> rate_{0};
    // Written only while the device is closed or paused.
    std::optional<sound::SoundRenderer> renderer_;
    // Shared with the audio thread.
    std::atomic<bool> ticking_{false};
    std::atomic<bool> resting_{false};
    std::atomic<std::uint64_t> sounding_buffers_{0};
    std::jthread keeper_;
};

}  // namespace vorn::host
