/*
 * Carries out the small steps scenes are built from: asking, pausing, printing and sounding, all
 * on the Game passed in. Waiting is left to game.host, which gets the current display and the key
 * queue each time. Questions take their keys from that same queue, so keys typed ahead can answer
 * them.
 */
#include "game/game.h"

#include "console/line_input.h"

namespace vorn::game {

namespace {

// The returned function keeps a reference to `game`, so it must not outlive it.
sound::WaitUntil sound_wait(Game& game) {
    return [&game](const std::function<bool()>& ready) {
        game.host.wait_for_sound(game.display(), game.keys, ready);
    };
}

}  // namespace

void ask(Game& game, std::string_view prompt) {
    console::LineInput input;
    input.start(game.screen, prompt);
    bool waited = false;
    for (;;) {
        // Empties the queue before waiting. Keys after the one that completes the answer stay
        // queued for the next question.
        while (const auto key = game.keys.pop()) {
            if (input.feed(game.screen, *key)) {
                game.state.answer = input.answer();
                // Answered from keys typed ahead, the question has not been shown by any wait:
                // the player still saw it, with its answer, before what follows.
                if (!waited) game.host.present(game.display());
                return;
            }
        }
        game.host.wait_for_key(game.display(), game.keys);
        waited = true;
    }
}

void ask_at(Game& game, int row, int column, std::string_view prompt, vorn::SourceLocation where) {
    game.screen.locate(row, column, where);
    ask(game, prompt);
}

void pause(Game& game, int counts) {
    game.host.sleep(game.display(), counts * pause_count, game.keys);
}

// next() stays below 1, so the product truncates to 0..n-1: with n = 5, 0.99 gives 4.95, then 4,
// then 5.
int roll_die(Game& game, int n) {
    return static_cast<int>(game.random.next() * n) + 1;
}

void print_at(Game& game, int row, int column, std::string_view text, vorn::SourceLocation where) {
    game.screen.locate(row, column, where);
    game.screen.print_text(text);
    game.screen.end_line();
}

// A pause of 500 counts of 150 µs is 75 ms, so 25 rows take about 1.9 seconds. The screen is left
// clear.
void rising_line(Game& game, std::string_view text, int column) {
    game.screen.clear();
    for (int row = console::TextScreen::rows; row >= 1; --row) {
        print_at(game, row, column, text);
        pause(game, 500);
        game.screen.clear();
    }
}

void not_understood(Game& game, std::string_view text, int row, int column) {
    game.screen.clear();
    print_at(game, row, column, text);
}

void tone(Game& game, std::int16_t frequency, double duration, vorn::SourceLocation where) {
    game.music.tone(frequency, duration, sound_wait(game), where);
}

void play_music(Game& game, std::string_view text, vorn::SourceLocation where) {
    game.music.play(text, sound_wait(game), where);
}

void finish_sound(Game& game) {
    game.music.finish(sound_wait(game));
}

}  // namespace vorn::game
