#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace vorn::bench {

// Nanoseconds all the threads of process `pid` have spent on a CPU.
inline long long process_cpu_ns(pid_t pid) {
    long long total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

// The share of one core that process `pid` uses over the next `span`, in percent.
inline double idle_cpu_percent(pid_t pid, std::chrono::seconds span) {
    const long long before = process_cpu_ns(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span);
    const long long used = process_cpu_ns(pid) - before;
    const double elapsed =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return 100.0 * static_cast<double>(used) / elapsed;
}

}  // namespace vorn::bench
