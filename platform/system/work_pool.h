// Runs independent jobs (pictures to encode and write) on a pool of threads, one per core this process
// may use, while the caller goes on. The queue holds two jobs a thread, so that every thread stays busy
// without the caller's whole work held in memory at once; a failure is told when the pool is drained.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

class WorkPool {
 public:
  // A job answers false with a message when it fails.
  using Job = std::function<bool(std::string& error)>;

  // threads 0: one for each core this process may run on (one when it is pinned). The threads start
  // with the first job.
  explicit WorkPool(size_t threads = 0);
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;
  ~WorkPool();  // runs every job queued, then stops the threads

  // Queues job; waits while the queue is full.
  void run(Job job);

  // Waits until every queued job has run. False with the message of the failure queued first since the
  // last drain, so that the message is the same whatever the number of threads.
  bool drain(std::string& error);

 private:
  struct Queued {
    Job job;
    uint64_t number;
  };

  void startThreads();
  void work();
  void finished(uint64_t number, bool done, std::string& error);

  const size_t threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;
  uint64_t queued_ = 0;  // jobs queued so far, which numbers them
  size_t busy_ = 0;      // jobs taken by a thread and not yet finished
  bool stopping_ = false;
  uint64_t failedJob_ = 0;  // the number of the failure told, when failure_ holds one
  std::string failure_;
  std::vector<std::thread> workers_;
};

}  // namespace plat
