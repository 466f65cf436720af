// Runs numbered jobs on worker threads and hands their results on in job
// order, on the calling thread, as soon as each next one is ready. So the
// output is the same whatever the number of threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vellamir::batch {

template <typename Result>
void RunInOrder(std::size_t jobs, unsigned threads, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&&)>& deliver) {
  std::vector<std::optional<Result>> results(jobs);
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> nextJob{0};

  const auto worker = [&] {
    while (true) {
      const std::size_t job = nextJob++;
      if (job >= jobs) return;
      try {
        Result result = work(job);
        const std::lock_guard lock(mutex);
        results[job] = std::move(result);
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        nextJob = jobs;  // stop handing out work
      }
      ready.notify_one();
    }
  };

  std::vector<std::jthread> pool;
  for (unsigned i = 0; i < std::max(threads, 1U); ++i) pool.emplace_back(worker);

  try {
    for (std::size_t job = 0; job < jobs; ++job) {
      Result result;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return results[job].has_value() || failure; });
        if (!results[job]) break;
        result = std::move(*results[job]);
        results[job].reset();
      }
      deliver(job, std::move(result));
    }
  } catch (...) {
    nextJob = jobs;  // the workers finish what they hold, then the pool joins
    throw;
  }
  pool.clear();  // joins
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vellamir::batch
