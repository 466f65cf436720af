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

namespace vellamir::experiment {

// How many jobs a worker may run ahead of the delivery: the ring holds this
// many finished results a worker.
inline constexpr std::size_t kResultsAheadPerWorker = 4;

template <typename Result>
void RunInOrder(std::uint64_t jobs, unsigned threads, const std::function<Result(std::uint64_t)>& work,
                const std::function<void(std::uint64_t, Result&&)>& deliver) {
  // Never more workers than jobs: the others would only wait.
  if (threads > jobs) threads = static_cast<unsigned>(jobs);
  if (threads <= 1) {
    // One thread: the calling one, with no worker at all. Cheaper, and it
    // runs where threads cannot be started (some user-mode emulators).
    for (std::uint64_t job = 0; job < jobs; ++job) deliver(job, work(job));
    return;
  }
  const std::size_t ahead = kResultsAheadPerWorker * static_cast<std::size_t>(threads);
  // Job j waits for j < delivered + ahead, so its slot j % ahead is free.
  // Each slot has its own condition: delivering job d frees slot d % ahead
  // for job d + ahead, and wakes only the worker that waits for it, not
  // every waiting worker (with hundreds of workers on tiny jobs, waking
  // them all at each delivery costs far more than the jobs).
  std::vector<std::optional<Result>> results(ahead);
  std::vector<std::condition_variable> room(ahead);
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::uint64_t> nextJob{0};
  std::uint64_t delivered = 0;
  std::uint64_t awaited = jobs;  // the job the caller waits for, if any
  bool stop = false;

  // Under the lock: no new job is handed out, and every waiting worker
  // wakes to see it.
  const auto stopAll = [&] {
    nextJob = jobs;
    stop = true;
    for (std::condition_variable& slot : room) slot.notify_all();
  };

  const auto worker = [&] {
    while (true) {
      const std::uint64_t job = nextJob++;
      if (job >= jobs) return;
      {
        std::unique_lock lock(mutex);
        room[job % ahead].wait(lock, [&] { return job < delivered + ahead || stop; });
        if (stop) return;
      }
      bool wake = true;
      try {
        Result result = work(job);
        const std::lock_guard lock(mutex);
        results[job % ahead] = std::move(result);
        wake = job == awaited;  // the caller sleeps only for that one
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stopAll();
      }
      if (wake) ready.notify_one();
    }
  };

  std::vector<std::jthread> pool;
  // Stops the workers and waits for them (they finish the job they hold).
  const auto stopAndJoin = [&] {
    {
      const std::lock_guard lock(mutex);
      stopAll();
    }
    pool.clear();  // joins
  };
  try {
    pool.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
  } catch (...) {
    // A thread that could not be started (the system's limit on threads or
    // memory): the started ones are stopped before the failure goes on.
    stopAndJoin();
    throw;
  }

  try {
    for (std::uint64_t job = 0; job < jobs; ++job) {
      Result result;
      std::optional<Result>& slot = results[job % ahead];
      {
        std::unique_lock lock(mutex);
        awaited = job;
        ready.wait(lock, [&] { return slot.has_value() || failure; });
        awaited = jobs;
        if (!slot) break;
        result = std::move(*slot);
        slot.reset();
        delivered = job + 1;
      }
      room[job % ahead].notify_all();  // for job + ahead
      deliver(job, std::move(result));
    }
  } catch (...) {
    stopAndJoin();
    throw;
  }
  pool.clear();  // joins
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vellamir::experiment
