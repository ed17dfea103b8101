#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorn::game {

// What lies on one cell of the desert map.
enum class SiteCode : std::uint8_t { desert = 0, castle = 1, mountain = 2, hut = 3 };

// The game's variables, alive for the whole run.
struct GameState {
    static constexpr int map_size = 11;  // x and y 0..10; 1..10 are shown

    std::string answer;    // the answer text of the last question
    std::string last_key;  // the text of the key last polled on the map
    // No bounds apply to the position; 64 bits keep any walk a player can make exact.
    long long pos_x = 0;
    long long pos_y = 0;
    std::array<std::array<SiteCode, map_size>, map_size> desert_map{};  // [y][x]
    int dice = 0;

    // The cell under (x, y); any position off the grid reads as desert.
    SiteCode site_at(long long x, long long y) const;
};

}  // namespace vorn::game
