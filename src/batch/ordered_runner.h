// Runs numbered jobs on worker threads and hands their results on in job
// order, on the calling thread, as soon as each next one is ready. So the
// output is the same whatever the number of threads. Workers stay at most a
// few jobs per thread ahead of the delivery, so that a slow consumer does not
// make finished results pile up in memory. With one thread the jobs run on
// the calling thread itself.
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
  if (threads <= 1) {
    // One thread: the calling one, with no worker at all. Cheaper, and it
    // runs where threads cannot be started (some user-mode emulators).
    for (std::size_t job = 0; job < jobs; ++job) deliver(job, work(job));
    return;
  }
  std::vector<std::optional<Result>> results(jobs);
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable room;
  std::atomic<std::size_t> nextJob{0};
  std::size_t delivered = 0;
  bool stop = false;
  const std::size_t ahead = 4 * static_cast<std::size_t>(std::max(threads, 1U));

  const auto worker = [&] {
    while (true) {
      const std::size_t job = nextJob++;
      if (job >= jobs) return;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return job < delivered + ahead || stop; });
        if (stop) return;
      }
      try {
        Result result = work(job);
        const std::lock_guard lock(mutex);
        results[job] = std::move(result);
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        nextJob = jobs;  // stop handing out work
        stop = true;
        room.notify_all();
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
        delivered = job + 1;
      }
      room.notify_all();
      deliver(job, std::move(result));
    }
  } catch (...) {
    {
      const std::lock_guard lock(mutex);
      nextJob = jobs;  // the workers finish what they hold, then the pool joins
      stop = true;
    }
    room.notify_all();
    throw;
  }
  pool.clear();  // joins
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vellamir::batch
