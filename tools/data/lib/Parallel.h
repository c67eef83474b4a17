#pragma once
// Runs independent jobs on every core.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Calls job(0) .. job(count - 1), several at a time, and waits for all of them. A job
// that throws leaves its message at its index; the others' entries are empty.
std::vector<std::string> RunInParallel(size_t count, const std::function<void(size_t)>& job);
