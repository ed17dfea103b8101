#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <map>
#include <random>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"

namespace vorn::game {
namespace {

// A million hand-overs through every site with random answers: the stack depth at each hand-over
// and the heap in use stay the same however long the game goes on.
TEST(Soak, MillionHandOversKeepStackAndHeapFlat) {
    constexpr long total = 1'000'000;
    // Any key or line at all, and the moves that lead somewhere from the scene just entered; the
    // walk mostly follows a lead, so it reaches every scene, and now and then strays.
    const std::vector<std::string> anything = {"n",   "s",  "e",   "w",   "f",   "B",   "q",   "",
                                               "x\r", "\r", "Y\r", "y\r", "N\r", "n\r", "no\r"};
    const std::map<SceneId, std::vector<std::string>> leads = {
        {SceneId::ColorQuestion, {"N\r", "Y\r", "\" \"\r"}},
        {SceneId::TextColorMenu, {"R\r", "y\r"}},
        {SceneId::ColorConfirm, {"Y\r", "N\r", "\r"}},
        {SceneId::CreditsQuestion, {"N\r", "Y\r"}},
        {SceneId::StartQuestion, {"n\r", "N\r"}},
        {SceneId::KeyWait, {"sss", "eess", "eeeeeeesssssss", "f", "B\rs", "q", "n", "w"}},
        {SceneId::QuitQuestion, {"N\r", "y\r"}},
        {SceneId::ArenaMenu, {"d\r", "Q\r", "x\r"}},
        {SceneId::ArenaRound, {"y\r", "N\r", "d\r"}},
        {SceneId::MountainDoor, {"OPEN DOOR\r", "continue\r", "x\r"}},
        {SceneId::MonsterFight, {"\r"}},
        {SceneId::MonsterReplay, {"Y\r", "N\r", "x\r"}},
        {SceneId::KeyChoice, {"SQUARE\r", "round\r", "QUIT\rno\r", "QUIT\rx\r\ry\r", "x\r"}},
        {SceneId::GargoyleRoom, {"y\r", "NO\r", "x\r"}},
        {SceneId::GargoyleFight, {"\r"}},
        {SceneId::HoleChoice, {"S\r", "C\r", "x\r"}},
        {SceneId::CastleGate, {"\rS\r", "\rg\r", "\rx\r"}},
        {SceneId::CastleHall, {"R\r", "L\r", "x\r"}},
        {SceneId::JunkRoom, {"M\r", "G\r", "x\r"}},
        {SceneId::WallOpened, {"C\r", "R\r", "x\r"}},
        {SceneId::CaveCorner, {"K\r", "C\r", "x\r"}},
        {SceneId::LumpFight, {"\r"}},
        {SceneId::DiningRoom, {"S\r", "L\r", "x\r"}},
        {SceneId::Spiderwebs, {"C\r", "T\r", "\r", "x\r"}},
        {SceneId::SlabTrap, {"y\r", "N\r", "x\r"}},
    };
    std::mt19937 random(12345);
    SceneId current = SceneId::ColorQuestion;
    host::HeadlessHost host;
    host.set_recording(false);
    host.set_key_source([&]() -> std::optional<std::vector<console::Key>> {
        const auto lead = leads.find(current);
        const std::vector<std::string>& choices =
            lead != leads.end() && random() % 5 != 0 ? lead->second : anything;
        std::vector<console::Key> keys = console::keys_of(choices[random() % choices.size()]);
        if (keys.empty()) keys.push_back({'\r', 28});
        return keys;
    });
    host.set_clock_source([&] { return (random() % 86'400'000) / 1000.0; });
    Game game(host);
    host.set_sound_tick([&game] { game.music.generator().tick(); });

    long handed_over = 0;
    const char* stack_mark = nullptr;
    std::size_t heap_at_start = 0;
    std::array<bool, scene_count> seen{};
    const SceneObserver observer = [&](const Next& next) {
        const char here = 0;
        if (stack_mark == nullptr) stack_mark = &here;
        ASSERT_EQ(&here, stack_mark) << "the stack grew at hand-over " << handed_over;
        seen[static_cast<std::size_t>(next.scene)] = true;
        current = next.scene;
        if (++handed_over == 10'000) heap_at_start = mallinfo2().uordblks;
        if (handed_over >= total) throw host::Shutdown(0);
    };
    try {
        // Goodbye ends a run; the soak starts a new game and goes on.
        for (;;)
            run_game(game, observer);
    } catch (const host::Shutdown&) {
    }
    EXPECT_EQ(handed_over, total);
    EXPECT_LE(mallinfo2().uordblks, heap_at_start + 64 * 1024);
    std::string missed;
    for (std::size_t i = 0; i < scene_count; ++i)
        if (!seen[i]) missed += std::string(scene_name(static_cast<SceneId>(i))) + " ";
    EXPECT_EQ(missed, "");
}

}  // namespace
}  // namespace vorn::game
