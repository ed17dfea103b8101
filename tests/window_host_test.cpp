// The window host itself under SDL's offscreen video driver, fed events through SDL's queue.
#include "host/window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "tests/temp_dir.h"

namespace vorn::host {
namespace {

// The window keeps its size in the state folder: a folder of the tests' own, never the player's.
class PrivateState : public testing::Environment {
  public:
    void SetUp() override {
        dir_.emplace("vorn-window-state");
        setenv("XDG_STATE_HOME", dir_->path().c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

  private:
    std::optional<testing_support::TempDir> dir_;
};
const testing::Environment* const private_state =
    testing::AddGlobalTestEnvironment(new PrivateState);

SDL_Event full_screen_key() {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_F11;
    return event;
}

bool full_screen() {
    SDL_Window* window = SDL_GetWindowFromID(1);
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// A window host on SDL's offscreen driver, showing a blank text screen.
class OffscreenWindow : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        window = std::make_unique<WindowHost>(mute);
        window->present(display);
    }

    Mute mute;
    console::TextScreen text;
    console::KeyQueue keys;
    const Display display{text};
    std::unique_ptr<WindowHost> window;
};

// A flood of full-screen presses queued before the close button: the end is seen first, and
// none of the presses is carried out.
TEST_F(OffscreenWindow, AQueuedEndComesBeforeAFloodOfFullScreenPresses) {
    for (int i = 0; i < 51; ++i) {
        SDL_Event press = full_screen_key();
        SDL_PushEvent(&press);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_THROW(window->wait_for_key(display, keys), Shutdown);
    EXPECT_FALSE(full_screen());
}

// However large the window is made, it is brought back within the displays, and with it the
// buffers that follow its size.
TEST_F(OffscreenWindow, AHugeResizeIsBroughtBackWithinTheDisplays) {
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    SDL_SetWindowSize(SDL_GetWindowFromID(1), 20000, 20000);
    SDL_Event typed{};
    typed.text.type = SDL_TEXTINPUT;
    typed.text.text[0] = 'a';
    SDL_PushEvent(&typed);
    window->wait_for_key(display, keys);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &width, &height);
    EXPECT_LE(width, std::max(bounds.w, 320));
    EXPECT_LE(height, std::max(bounds.h, 240));
}

}  // namespace
}  // namespace vorn::host
