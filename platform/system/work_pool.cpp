#include "platform/system/work_pool.h"

#include <sched.h>

#include <algorithm>

namespace plat {

namespace {

// The cores this process may run on, at least one.
size_t usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return size_t(std::max(CPU_COUNT(&set), 1));
}

}  // namespace

WorkPool::WorkPool(size_t threads) : threads_(threads ? threads : usableCores()) {}

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkPool::run(Job job) {
  startThreads();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < 2 * workers_.size(); });
  queue_.push_back({std::move(job), queued_++});
  changed_.notify_all();
}

bool WorkPool::drain(std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  if (failure_.empty()) return true;
  error = std::move(failure_);
  failure_.clear();
  return false;
}

void WorkPool::startThreads() {
  if (!workers_.empty()) return;
  for (size_t i = 0; i < threads_; ++i) workers_.emplace_back([this] { work(); });
}

// Every queued job runs before a thread stops, so that nothing a caller handed over is left undone.
void WorkPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Queued next = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    changed_.notify_all();  // room in the queue
    lock.unlock();
    std::string error;
    bool done = next.job(error);
    next.job = nullptr;  // what the job holds goes before the pool counts it finished
    lock.lock();
    finished(next.number, done, error);
  }
}

void WorkPool::finished(uint64_t number, bool done, std::string& error) {
  --busy_;
  if (!done && (failure_.empty() || number < failedJob_)) {
    failure_ = error.empty() ? "failed" : std::move(error);
    failedJob_ = number;
  }
  changed_.notify_all();
}

}  // namespace plat
