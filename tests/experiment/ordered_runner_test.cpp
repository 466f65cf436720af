/*
 * Runs small jobs through RunInOrder and checks what its caller can count on. Results come out in
 * job order, workers do not run far ahead of a slow consumer, and an exception from either
 * callback reaches the caller. The first callback makes a job's result and the second takes it
 * with its job number. With one thread, the jobs run on the calling thread.
 */
#include "experiment/ordered_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vellamir::experiment {
namespace {

TEST(OrderedRunner, DeliversInJobOrderWhateverFinishesFirst) {
  for (const unsigned threads : {1U, 2U, 5U}) {
    std::vector<std::size_t> delivered;
    RunInOrder<std::size_t>(
        40, threads,
        [](std::size_t job) {
          // Early jobs take longest, so later ones finish first.
          std::this_thread::sleep_for(std::chrono::microseconds((40 - job) * 50));
          return job * job;
        },
        [&](std::size_t job, std::size_t&& result) {
          EXPECT_EQ(result, job * job);
          // The vector has no lock, so the output calls must not overlap.
          delivered.push_back(job);
        });
    ASSERT_EQ(delivered.size(), 40U);
    for (std::size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);
  }
}

TEST(OrderedRunner, WorkersStayAFewJobsAheadOfASlowConsumer) {
  std::atomic<std::size_t> started{0};
  std::size_t mostAhead = 0;
  RunInOrder<int>(
      200, 2,
      [&](std::size_t) {
        ++started;
        return 0;
      },
      [&](std::size_t job, int&&) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // started counts this job too and is at least job + 1 here, so the subtraction cannot
        // wrap: with job 10 delivered and 15 started it gives 5.
        mostAhead = std::max(mostAhead, started.load() - job);
      });
  EXPECT_LE(mostAhead, 4U * 2U + 2U);
}

TEST(OrderedRunner, AFailingJobStopsTheRunAndIsRethrown) {
  std::size_t delivered = 0;
  EXPECT_THROW(RunInOrder<int>(
                   100, 2,
                   [](std::size_t job) {
                     if (job == 10) throw std::runtime_error("job failed");
                     return 1;
                   },
                   [&](std::size_t, int&&) { ++delivered; }),
               std::runtime_error);
  // Only jobs 0 to 9 come before the failing job 10, and some of them may still be undelivered
  // when the run stops.
  EXPECT_LE(delivered, 10U);
  EXPECT_THROW(RunInOrder<int>(
                   50, 3, [](std::size_t) { return 1; },
                   [](std::size_t job, int&&) {
                     if (job == 5) throw std::runtime_error("output failed");
                   }),
               std::runtime_error);
}

TEST(OrderedRunner, OneThreadRunsEveryJobOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::size_t> order;
  RunInOrder<std::thread::id>(
      6, 1, [](std::size_t) { return std::this_thread::get_id(); },
      [&](std::size_t job, std::thread::id&& ran) {
        EXPECT_EQ(ran, caller);
        order.push_back(job);
      });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace vellamir::experiment
