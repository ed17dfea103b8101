#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace vorn::sound {

// The samples of a file of 32-bit floats in the machine's order, as SDL's disk audio driver
// writes them; none when there is no such file.
inline std::vector<float> read_samples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    for (float sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
        samples.push_back(sample);
    return samples;
}

// Where the signal rises through zero, as fractional sample positions.
inline std::vector<double> rising_crossings(std::span<const float> samples) {
    std::vector<double> at;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const float a = samples[i - 1];
        const float b = samples[i];
        if (a < 0.0f && b >= 0.0f) at.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    return at;
}

// The pitch of a steady square wave, from the spacing of its first and last rising crossing.
inline double measured_pitch(std::span<const float> samples, double rate) {
    const std::vector<double> at = rising_crossings(samples);
    if (at.size() < 2) return 0.0;
    return rate * static_cast<double>(at.size() - 1) / (at.back() - at.front());
}

}  // namespace vorn::sound
