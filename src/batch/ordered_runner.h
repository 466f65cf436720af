// Runs numbered jobs on worker threads and hands their results on in job
// order, on the calling thread, as soon as each next one is ready. So the
// output is the same whatever the number of threads. Workers stay at most a
// few jobs per thread ahead of the delivery, so that a slow consumer does not
// make finished results pile up in memory: the results wait in a ring of
// that many slots, whatever the number of jobs. With one thread the jobs run
// on the calling thread itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vellamir::batch {

template <typename Result>
void RunInOrder(std::uint64_t jobs, unsigned threads, const std::function<Result(std::uint64_t)>& work,
                const std::function<void(std::uint64_t, Result&&)>& deliver) {
  if (threads <= 1) {
    // One thread: the calling one, with no worker at all. Cheaper, and it
    // runs where threads cannot be started (some user-mode emulators).
    for (std::uint64_t job = 0; job < jobs; ++job) deliver(job, work(job));
    return;
  }
  const std::size_t ahead = 4 * static_cast<std::size_t>(threads);
  // Job j waits for j < delivered + ahead, so its slot j % ahead is free.
  std::vector<std::optional<Result>> results(ahead);
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable room;
  std::atomic<std::uint64_t> nextJob{0};
  std::uint64_t delivered = 0;
  bool stop = false;

  const auto worker = [&] {
    while (true) {
      const std::uint64_t job = nextJob++;
      if (job >= jobs) return;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return job < delivered + ahead || stop; });
        if (stop) return;
      }
      try {
        Result result = work(job);
        const std::lock_guard lock(mutex);
        results[job % ahead] = std::move(result);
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
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);

  try {
    for (std::uint64_t job = 0; job < jobs; ++job) {
      Result result;
      std::optional<Result>& slot = results[job % ahead];
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return slot.has_value() || failure; });
        if (!slot) break;
        result = std::move(*slot);
        slot.reset();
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
