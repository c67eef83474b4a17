/*
 * Workers, the calling thread among them, draw indices from one shared counter until it reaches
 * count.
 */
#include "tools/data/lib/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

std::vector<std::string> RunInParallel(size_t count, const std::function<void(size_t)>& job) {
    std::vector<std::string> failures(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (const std::exception& e) {
                // Each index is drawn once, so no two threads write the same entry and the vector
                // needs no lock.
                failures[i] = e.what();
            }
        }
    };
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return failures;
}
