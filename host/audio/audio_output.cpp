/*
 * Plays the generator's sound through an SDL device that is open only while it is needed. A keeper
 * thread opens the device, after which SDL's audio thread renders and ticks in fill(). After a
 * quiet spell the keeper closes the device and hands the ticks to the clock, until wake_ticks()
 * asks for the device again. If opening fails, the clock keeps the ticks and the run goes on
 * silently. The lock guards the state and its changes, while atomics carry the audio thread's
 * progress to the keeper.
 */
#include "host/audio/audio_output.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "host/common/messages_aside.h"

namespace vorn::host {

namespace {

using namespace std::chrono_literals;

// How long the end of the run waits for the sound to come to rest before it closes the device.
constexpr auto longest_fade = 300ms;

void report_to_stderr(std::string_view line) {
    // The view need not end in a null character, so its length is passed along with it.
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(line.size()),
                 line.data());
}

// SDL's reason, on one line.
std::string sdl_reason() {
    // SDL keeps its error text per thread, so this has to run on the thread whose call failed.
    std::string reason = SDL_GetError();
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    return reason.empty() ? "no audio device" : reason;
}

}  // namespace

AudioOptions AudioOptions::from_environment() {
    AudioOptions options;
    const char* messages = std::getenv("VORN_AUDIO_MESSAGES");
    // A variable that is set but empty counts as not set.
    options.library_messages = messages != nullptr && *messages != '\0';
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // SDL's disk driver writes the samples to a file. Without a rest time the device stays open
    // until the end of the run, so the output is not broken by a close and reopen.
    if (driver != nullptr && std::string_view(driver) == "disk") options.rest_after.reset();
    return options;
}

AudioOutput::AudioOutput(sound::ToneGenerator& generator, Host& host, AudioOptions options)
    : generator_(generator), host_(host), options_(std::move(options)), clock_(generator, host) {
    if (!options_.report) options_.report = report_to_stderr;
    // The program's own signal handling stays in place. Hints are set here, on the thread that
    // made the window, before SDL is used elsewhere.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    generator_.set_tick_waker(this);
    // The thread starts last because it uses the options, the report function and the hint set up
    // above.
    keeper_ = std::jthread([this](std::stop_token stop) { keep(stop); });
}

AudioOutput::~AudioOutput() {
    // The order matters: with the waker gone the generator no longer asks for the device, and once
    // the keeper has been joined no other thread opens or closes it.
    generator_.set_tick_waker(nullptr);
    keeper_.request_stop();
    keeper_.join();
    if (device_ != 0) {
        // The audio thread runs no more ticks and lets the sound ring out.
        ticking_ = false;
        // Cleared so that the loop waits for fill() to report rest again. At 2 ms a step it gives
        // up after 150 sleeps.
        resting_ = false;
        for (auto waited = 0ms; !resting_ && waited < longest_fade; waited += 2ms)
            std::this_thread::sleep_for(2ms);
        SDL_PauseAudioDevice(device_, 1);
        SDL_CloseAudioDevice(device_);
    }
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::wait_for_device() {
    std::unique_lock lock(lock_);
    // Success and failure of the first attempt both set the flag, so the wait ends either way. The
    // result is the state at that moment.
    changed_.wait(lock, [this] { return first_attempt_over_; });
    return state_ == State::open;
}

bool AudioOutput::device_open() {
    const std::lock_guard lock(lock_);
    return state_ == State::open;
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    sound::SoundRenderer& renderer = *output.renderer_;
    // The length comes in bytes: 2048 bytes are 512 floats, which are 512 frames as there is one
    // channel.
    const std::span<float> samples(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(bytes) / sizeof(float));
    if (!output.ticking_.load(std::memory_order_acquire)) {
        renderer.render_fade_out(samples);
        output.resting_.store(renderer.at_rest(), std::memory_order_release);
        return;
    }
    if (renderer.render(samples)) output.host_.wake();
    const bool resting = output.generator_.dormant() && renderer.at_rest();
    // Counting the buffers that were not at rest lets rest() notice a sound that began and ended
    // between two of its looks.
    if (!resting) output.sounding_buffers_.fetch_add(1, std::memory_order_relaxed);
    output.resting_.store(resting, std::memory_order_release);
}

void AudioOutput::wake_ticks() noexcept {
    const std::lock_guard lock(lock_);
    switch (state_) {
        case State::open:
            // The audio thread ticks.
            return;
        case State::closed:
            // Only the first wake after a close changes the state and rouses the keeper; further
            // wakes while the device is opening just reach the clock.
            state_ = State::opening;
            changed_.notify_all();
            [[fallthrough]];
        case State::opening:
            clock_.wake(open_wait);
            return;
        case State::silent:
            clock_.wake();
            return;
    }
}

void AudioOutput::keep(const std::stop_token& stop) {
    keep_device(stop);
    // SDL keeps what it needs per thread (its error text) until it is told that the thread ends.
    SDL_TLSCleanup();
}

void AudioOutput::keep_device(const std::stop_token& stop) {
    if (!start_audio()) return give_up();
    for (;;) {
        if (!open_device()) return give_up();
        std::unique_lock lock(lock_);
        // False means that the run is ending; the device is left open so that the destructor can
        // let the sound fade.
        if (!rest(lock, stop)) return;
        // Closing without the lock keeps wake_ticks() from being held up. A wake that arrives
        // meanwhile sets the state to opening, and the wait below then returns at once.
        lock.unlock();
        close_device();
        lock.lock();
        changed_.wait(lock, stop, [this] { return state_ == State::opening; });
        if (stop.stop_requested()) return;
    }
}

bool AudioOutput::start_audio() {
    std::optional<MessagesAside> aside;
    if (!options_.library_messages) aside.emplace();
    audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audio_started_;
}

bool AudioOutput::open_device() {
    SDL_AudioSpec wanted{};
    wanted.freq = requested_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = buffer_frames;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec granted{};
    {
        std::optional<MessagesAside> aside;
        if (!options_.library_messages) aside.emplace();
        // A device opens paused.
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device_ == 0) return false;
    // The device may grant another rate than the one asked for, so the renderer is built from the
    // granted one. fill() needs it, and cannot run yet because the device is still paused.
    renderer_.emplace(generator_, granted.freq,
                      options_.mute != nullptr ? &options_.mute->flag() : nullptr);
    rate_ = granted.freq;
    resting_ = false;
    const std::lock_guard lock(lock_);
    // The clock is held before the audio thread may tick, so the two do not both drive the
    // generator.
    clock_.hold();
    ticking_ = true;
    state_ = State::open;
    first_attempt_over_ = true;
    changed_.notify_all();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioOutput::rest(std::unique_lock<std::mutex>& lock, const std::stop_token& stop) {
    std::uint64_t seen = sounding_buffers_.load(std::memory_order_relaxed);
    for (;;) {
        if (!options_.rest_after) {
            changed_.wait(lock, stop, [] { return false; });
            return false;
        }
        // The condition is never true, so notifications do not shorten the wait; only the full
        // rest time or a stop request ends it.
        changed_.wait_for(lock, stop, *options_.rest_after, [] { return false; });
        if (stop.stop_requested()) return false;
        const std::uint64_t now = sounding_buffers_.load(std::memory_order_relaxed);
        // Quiet has to last a whole period: a count of 40 at both looks passes, while 40 and then
        // 41 means another round.
        if (now == seen && resting_.load(std::memory_order_acquire)) {
            // With the audio thread shut out, nothing can start between this look and the
            // hand-over to the clock.
            SDL_LockAudioDevice(device_);
            const bool still = generator_.dormant() && resting_.load(std::memory_order_acquire);
            if (still) {
                // The audio thread gives up the ticks before the clock takes them, the reverse of
                // the order in open_device().
                ticking_ = false;
                state_ = State::closed;
                clock_.release();
            }
            SDL_UnlockAudioDevice(device_);
            if (still) return true;
        }
        seen = now;
    }
}

void AudioOutput::close_device() {
    SDL_PauseAudioDevice(device_, 1);
    SDL_CloseAudioDevice(device_);
    // Zero tells the destructor that there is no device left to fade out or close.
    device_ = 0;
}

void AudioOutput::give_up() {
    // Read first, so that shutting the subsystem down cannot replace the text.
    const std::string reason = sdl_reason();
    // Some drivers keep a thread watching for devices while the audio subsystem runs.
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started_ = false;
    options_.report("playing without sound: " + reason);
    const std::lock_guard lock(lock_);
    // This state is final: the keeper ends after it, and later wakes go to the clock alone.
    state_ = State::silent;
    first_attempt_over_ = true;
    changed_.notify_all();
}

}  // namespace vorn::host
