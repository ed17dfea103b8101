#include "host/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/quote.h"
#include "console/key_queue.h"
#include "host/common/local_time.h"
#include "host/common/messages_aside.h"
#include "host/frame/frame.h"
#include "host/frame/placement.h"
#include "host/frame/shown_frame.h"
#include "host/window/event_relay.h"
#include "host/window/shown_picture.h"
#include "host/window/window_keys.h"
#include "host/window/window_size.h"
#include "pictures/graphics_screen.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;

// Closing the window ends the run as Ctrl-C ends it in a terminal: status 128 + SIGINT.
constexpr int closed_status = 128 + SIGINT;
// Enlarged frames stay within this many pixels a side, whatever the renderer allows and however
// large the window: about 40 MB at most. Up to a 4K screen's 4:3 area (2880 x 2160) the whole
// steps reach the area; beyond it the smooth step enlarges a little, without visible blur.
constexpr int max_enlarged = 3200;
constexpr int unit_width = window_unit_width;
constexpr int unit_height = window_unit_height;

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

std::string sdl_error(const std::string& what) {
    return what + ": " + SDL_GetError();
}

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL's video and events while it lives. SDL installs no signal handlers of its own, so that the
// program's handlers can tell a signal from the close button; the screen saver stays allowed,
// since a player may leave the game waiting at a question for a long time. Without a display
// SDL would fall back on drawing nowhere, and the game would run unseen: that is refused unless
// SDL_VIDEODRIVER asks for a driver by name.
class SdlVideo {
  public:
    SdlVideo() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (set("SDL_VIDEODRIVER")) {
            if (SDL_InitSubSystem(subsystems) != 0)
                throw StartError(sdl_error("cannot start SDL video"));
            return;
        }
        // Only the kinds of display the environment names are tried, each with what their
        // libraries print kept aside; SDL would otherwise go on to the others, which say why
        // they cannot start either, and end on drawing nowhere.
        std::string tried;
        for (const auto& [variable, driver] :
             {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
            if (!set(variable)) continue;
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
            {
                const MessagesAside aside;
                if (SDL_InitSubSystem(subsystems) == 0) return;
            }
            tried += std::string(tried.empty() ? "" : " or ") + variable + " '" +
                     quote(std::getenv(variable)) + "'";
        }
        if (tried.empty()) throw StartError("no display to open a window on (DISPLAY is not set)");
        // What the failed tries set up (SDL's connection to the session bus) goes with SDL.
        SDL_Quit();
        throw StartError("cannot open a window on " + tried);
    }
    ~SdlVideo() {
        SDL_QuitSubSystem(subsystems);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

  private:
    static constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
};

// The part of the first display that windows may take; empty where it is not known.
WindowSize usable_display() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
    return {usable.w, usable.h};
}

// The smallest rectangle that holds every display.
SDL_Rect all_displays() {
    SDL_Rect all{};
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (all.w == 0) {
            all = bounds;
        } else {
            SDL_UnionRect(&all, &bounds, &all);
        }
    }
    return all;
}

bool is_modifier(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// Whether `event` puts away the final screen: a key other than a modifier alone, the
// full-screen switch or the mute key, a click, or the close button.
bool dismisses(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_TEXTINPUT:
            return true;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN: {
            const Press::Action action =
                interpret_press(event.key.keysym.sym, event.key.keysym.mod).action;
            return action != Press::Action::toggle_fullscreen &&
                   action != Press::Action::toggle_mute && !is_modifier(event.key.keysym.sym);
        }
        default:
            return false;
    }
}

SdlPtr<SDL_Texture> frame_texture(SDL_Renderer* renderer, int width) {
    SdlPtr<SDL_Texture> texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24,
                                                  SDL_TEXTUREACCESS_STREAMING, width,
                                                  pictures::Picture::height));
    if (!texture) throw StartError(sdl_error("cannot make a texture"));
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

}  // namespace

struct WindowHost::State {
    explicit State(Mute& mute);
    // Remembers the window's size and state for the next run.
    ~State();
    void remember();

    // Shows `display` unless the window already shows it as it looks now. Returns the parts of
    // it that blink.
    Blinking draw(const Display& display);
    void show();
    // Draws the frame into `enlarged`, made or remade at the placement's size. False when the
    // renderer cannot.
    bool enlarge(const Placement& placement);
    // Handles events until `done()` holds or `deadline` passes.
    void wait(const Display& display, console::KeyQueue& keys,
              std::optional<Clock::time_point> deadline, const std::function<bool()>& done);
    // Handles every event queued, starting with `first`. An end of the run that is queued
    // (a caught signal, the close button) is seen before any other event, and presses of the
    // full-screen key count together, so that a flood of them costs one switch at most.
    void handle_queued(const SDL_Event& first, console::KeyQueue& keys);
    void handle(const SDL_Event& event, console::KeyQueue& keys);
    void toggle_fullscreen();
    // Brings a window that has grown beyond all the displays together back within them: nothing
    // could show more, and the renderer's buffers follow the window's size.
    void keep_within_displays();
    void note_windowed_size();

    SdlVideo video;
    EventRelay relay;
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    SdlPtr<SDL_Texture> wide_texture;    // 640 x 200, for 80 columns of text
    SdlPtr<SDL_Texture> narrow_texture;  // 320 x 200, for the graphics screen and 40 columns
    SdlPtr<SDL_Texture> enlarged;
    int enlarged_width = 0;
    int enlarged_height = 0;
    bool targets = false;
    int max_size = max_enlarged;
    bool toggle_pending = false;
    // While the final screen shows: a key, a click or the close button dismisses it.
    bool final_screen = false;
    bool dismissed = false;
    Clock::time_point blink_start = Clock::now();

    ShownFrame shown;
    bool window_stale = true;
    Mute& mute;
    RememberedWindow remembered;
    // The window's size the last time it was out of full screen.
    WindowSize windowed;
};

WindowHost::State::State(Mute& mute_switch) : mute(mute_switch), remembered(recall_window()) {
    mute.set(remembered.muted);
    const WindowSize usable = usable_display();
    windowed = remembered.size ? restored_window_size(*remembered.size, usable)
                               : default_window_size(usable);
    window.reset(SDL_CreateWindow("Vorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  windowed.width, windowed.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw StartError(sdl_error("cannot open a window"));
    renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) throw StartError(sdl_error("cannot draw in the window"));
    // Set once the renderer is made, since making it may make the window afresh without them.
    SDL_SetWindowMinimumSize(window.get(), unit_width, unit_height);
    const SDL_Rect largest = all_displays();
    SDL_SetWindowMaximumSize(window.get(), std::max(largest.w, unit_width),
                             std::max(largest.h, unit_height));
    if (remembered.fullscreen) SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer.get(), &info) == 0) {
        targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        for (const int limit : {info.max_texture_width, info.max_texture_height})
            if (limit > 0) max_size = std::min(max_size, limit);
    }
    wide_texture = frame_texture(renderer.get(), 2 * pictures::Picture::width);
    narrow_texture = frame_texture(renderer.get(), pictures::Picture::width);
    SDL_StartTextInput();
}

WindowHost::State::~State() {
    remember();
}

void WindowHost::State::remember() {
    remembered.size = windowed;
    remembered.fullscreen = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    remembered.muted = mute.on();
    remember_window(remembered);
}

Blinking WindowHost::State::draw(const Display& display) {
    const bool changed = shown.update(display, Clock::now() - blink_start);
    if (changed || window_stale) show();
    return shown.blinking();
}

void WindowHost::State::show() {
    window_stale = false;
    const Frame& frame = shown.frame();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    const Placement placement = place_frame(frame.width, frame.height, width, height, max_size);
    SDL_Texture* source =
        frame.width == 2 * pictures::Picture::width ? wide_texture.get() : narrow_texture.get();
    SDL_UpdateTexture(source, nullptr, frame.pixels.data(),
                      frame.width * static_cast<int>(sizeof(Rgb)));
    if (enlarge(placement)) source = enlarged.get();
    SDL_SetRenderTarget(renderer.get(), nullptr);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer.get());
    const SDL_Rect area{placement.area.x, placement.area.y, placement.area.width,
                        placement.area.height};
    SDL_RenderCopy(renderer.get(), source, nullptr, &area);
    SDL_RenderPresent(renderer.get());
}

bool WindowHost::State::enlarge(const Placement& placement) {
    if (!targets) return false;
    const Frame& frame = shown.frame();
    const int width = frame.width * placement.scale_x;
    const int height = frame.height * placement.scale_y;
    if (!enlarged || width != enlarged_width || height != enlarged_height) {
        enlarged.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
        if (!enlarged) return false;
        SDL_SetTextureScaleMode(enlarged.get(), SDL_ScaleModeLinear);
        enlarged_width = width;
        enlarged_height = height;
    }
    SDL_Texture* source =
        frame.width == 2 * pictures::Picture::width ? wide_texture.get() : narrow_texture.get();
    if (SDL_SetRenderTarget(renderer.get(), enlarged.get()) != 0) return false;
    SDL_RenderCopy(renderer.get(), source, nullptr, nullptr);
    return true;
}

void WindowHost::State::wait(const Display& display, console::KeyQueue& keys,
                             std::optional<Clock::time_point> deadline,
                             const std::function<bool()>& done) {
    for (;;) {
        const Blinking parts = draw(display);
        if (done()) return;
        const auto now = Clock::now();
        if (deadline && now >= *deadline) return;
        std::optional<Clock::duration> timeout;
        if (deadline) timeout = *deadline - now;
        if (parts.any()) {
            const Clock::duration blink = until_blink_change(now - blink_start);
            timeout = timeout ? std::min(*timeout, blink) : blink;
        }
        // Rounded up, so that the wait does not end just before its time and go round again.
        const int milliseconds =
            timeout
                ? static_cast<int>(std::clamp<std::int64_t>(
                      std::chrono::ceil<std::chrono::milliseconds>(*timeout).count(), 1, INT_MAX))
                : -1;
        SDL_Event event{};
        if (SDL_WaitEventTimeout(&event, milliseconds) == 1) handle_queued(event, keys);
    }
}

void WindowHost::State::handle_queued(const SDL_Event& first, console::KeyQueue& keys) {
    SDL_Event ending{};
    for (const Uint32 type : {static_cast<Uint32>(SDL_QUIT), relay.event_type()}) {
        if (first.type == type) handle(first, keys);
        while (SDL_PeepEvents(&ending, 1, SDL_GETEVENT, type, type) == 1)
            handle(ending, keys);
    }
    if (first.type != SDL_QUIT && first.type != relay.event_type()) handle(first, keys);
    for (SDL_Event event{}; SDL_PollEvent(&event) == 1;)
        handle(event, keys);
    if (toggle_pending) {
        toggle_pending = false;
        toggle_fullscreen();
    }
}

void WindowHost::State::handle(const SDL_Event& event, console::KeyQueue& keys) {
    if (final_screen && dismisses(event)) {
        dismissed = true;
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            throw Shutdown(closed_status);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    throw Shutdown(closed_status);
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    keep_within_displays();
                    note_windowed_size();
                    window_stale = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    window_stale = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_stale = true;
            return;
        case SDL_TEXTINPUT:
            for (const console::Key key : keys_of_text(event.text.text))
                keys.push(key);
            return;
        case SDL_KEYDOWN: {
            const Press press = interpret_press(event.key.keysym.sym, event.key.keysym.mod);
            if (press.action == Press::Action::key) keys.push(press.key);
            if (press.action == Press::Action::toggle_fullscreen && event.key.repeat == 0)
                toggle_pending = !toggle_pending;
            if (press.action == Press::Action::toggle_mute && event.key.repeat == 0) {
                mute.toggle();
                remember();
            }
            return;
        }
        default:
            break;
    }
    if (event.type == relay.event_type()) {
        if (const auto signal_number = relay.received()) throw Shutdown::by_signal(*signal_number);
    }
}

void WindowHost::State::keep_within_displays() {
    const SDL_Rect largest = all_displays();
    if (largest.w <= 0 || largest.h <= 0) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    const int fit_width = std::min(width, std::max(largest.w, unit_width));
    const int fit_height = std::min(height, std::max(largest.h, unit_height));
    if (fit_width != width || fit_height != height)
        SDL_SetWindowSize(window.get(), fit_width, fit_height);
}

void WindowHost::State::note_windowed_size() {
    if ((SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    SDL_GetWindowSize(window.get(), &windowed.width, &windowed.height);
}

void WindowHost::State::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_stale = true;
}

WindowHost::WindowHost(Mute& mute) : state_(std::make_unique<State>(mute)) {}

WindowHost::~WindowHost() = default;

void WindowHost::present(const Display& display) {
    state_->draw(display);
}

void WindowHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    if (!keys.empty()) return;
    state_->wait(display, keys, std::nullopt, [&keys] { return !keys.empty(); });
}

void WindowHost::sleep(const Display& display, std::chrono::microseconds duration,
                       console::KeyQueue& keys) {
    state_->wait(display, keys, Clock::now() + duration, [] { return false; });
}

void WindowHost::wait_for_sound(const Display& display, console::KeyQueue& keys,
                                const std::function<bool()>& ready) {
    state_->wait(display, keys, std::nullopt, ready);
}

void WindowHost::leave_final_screen(const Display& display) {
    // Keys still come in as at any wait, but none of them is read.
    console::KeyQueue ignored;
    state_->final_screen = true;
    state_->wait(display, ignored, std::nullopt, [this] { return state_->dismissed; });
}

Frame shown_picture(WindowHost& window) {
    WindowHost::State& state = *window.state_;
    if (!state.enlarged || SDL_SetRenderTarget(state.renderer.get(), state.enlarged.get()) != 0)
        return state.shown.frame();
    Frame read{state.enlarged_width, state.enlarged_height,
               std::vector<Rgb>(static_cast<std::size_t>(state.enlarged_width) *
                                static_cast<std::size_t>(state.enlarged_height))};
    const bool done = SDL_RenderReadPixels(state.renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24,
                                           read.pixels.data(), state.enlarged_width * 3) == 0;
    SDL_SetRenderTarget(state.renderer.get(), nullptr);
    return done ? read : state.shown.frame();
}

void WindowHost::wake() noexcept {
    state_->relay.wake();
}

double WindowHost::seconds_since_midnight() {
    return local_seconds_since_midnight();
}

}  // namespace vorn::host
