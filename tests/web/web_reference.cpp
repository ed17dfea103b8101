// What the web page must show and play, made natively from the models for the browser tests.
//
//   web_reference OUTDIR RATES GROUP...
//
// plays the game on the headless host with each GROUP of keys delivered at one key wait (the
// groups are plain text; a carriage return is Enter) and writes into OUTDIR:
//   title.ppm       the first picture of the title;
//   wait-N.ppm      the screen at the N-th wait for a key, from 0;
//   final.ppm       the screen the game ends on;
//   entries.txt     the sound entries of the first stretch of sound, one "divisor on off" a line;
//   sound-R.f32     that stretch rendered at R samples a second for each R of the comma-separated
//                   RATES, from its first tick on, as native-endian 32-bit floats.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/frame/frame.h"
#include "host/headless/headless_host.h"
#include "sound/sound_renderer.h"

namespace {

using namespace vorn;

// Renders `entries` on a generator of its own, queued as places free up, until it has gone idle
// and the output has come to rest, where the worklet stops too.
std::vector<float> render(const std::vector<sound::SoundEntry>& entries, int rate) {
    sound::ToneGenerator generator;
    sound::SoundRenderer renderer(generator, rate);
    std::vector<float> out;
    std::size_t next = 0;
    bool idle = false;
    float chunk[64];
    while (!idle || !renderer.at_rest()) {
        while (next < entries.size() && generator.append(entries[next]))
            ++next;
        renderer.render(chunk);
        out.insert(out.end(), std::begin(chunk), std::end(chunk));
        if (next == entries.size() && generator.idle()) idle = true;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: web_reference OUTDIR RATES GROUP...\n";
        return 2;
    }
    const std::string dir = argv[1];
    host::HeadlessHost host;
    for (int i = 3; i < argc; ++i)
        host.type(argv[i]);
    game::Game game(host);

    // The entries of the first stretch of sound, as the generator takes them.
    std::vector<sound::SoundEntry> entries;
    bool stretch_over = false;
    host.set_sound_tick([&] {
        const sound::TickEvent event = game.music.generator().tick();
        if (stretch_over) return;
        if (event == sound::TickEvent::entry) entries.push_back(game.music.generator().current());
        if (event == sound::TickEvent::idle) stretch_over = !entries.empty();
    });
    try {
        game::run_game(game);
    } catch (const host::Shutdown&) {
    }

    bool ok = true;
    int waits = 0;
    bool title_written = false;
    for (const host::Snapshot& snapshot : host.snapshots()) {
        if (snapshot.graphics && !title_written) {
            ok &= host::write_ppm(host::render_picture(*snapshot.graphics), dir + "/title.ppm");
            title_written = true;
        }
        if (snapshot.kind != host::WaitKind::key || snapshot.graphics) continue;
        ok &= host::write_ppm(host::render_text(snapshot.text, host::BlinkPhase{}),
                              dir + "/wait-" + std::to_string(waits++) + ".ppm");
    }

    ok &= host::write_ppm(host::render_text(game.screen, host::BlinkPhase{}), dir + "/final.ppm");

    std::ofstream list(dir + "/entries.txt");
    for (const sound::SoundEntry& entry : entries)
        list << entry.divisor << ' ' << entry.on_ticks << ' ' << entry.off_ticks << '\n';
    ok &= static_cast<bool>(list);

    std::stringstream rates(argv[2]);
    for (std::string rate; std::getline(rates, rate, ',');) {
        const std::vector<float> samples = render(entries, std::stoi(rate));
        std::ofstream out(dir + "/sound-" + rate + ".f32", std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(float)));
        ok &= static_cast<bool>(out);
    }
    if (!ok) std::cerr << "web_reference: cannot write into " << dir << "\n";
    return ok ? 0 : 1;
}
