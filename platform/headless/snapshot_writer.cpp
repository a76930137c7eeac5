#include "platform/headless/snapshot_writer.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

#include "platform/headless/png_snapshot.h"

namespace plat {

namespace {

// The cores this process may run on (one when it is pinned), at least one.
size_t usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return size_t(std::max(CPU_COUNT(&set), 1));
}

}  // namespace

SnapshotWriter::~SnapshotWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool SnapshotWriter::write(const std::string& path, const FramePixels& pixels, std::string& error) {
  if (pixels.empty()) {
    error = "nothing to write: the screen is empty";
    return false;
  }
  std::FILE* file = openPng(path, error);
  if (!file) return false;
  Job job{file, path, {}, pixels.width, pixels.height};
  job.pixels.resize(size_t(pixels.width) * pixels.height * 3);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(job.pixels.data() + size_t(y) * pixels.width * 3, pixels.row(y), size_t(pixels.width) * 3);
  startWorkers();
  std::unique_lock<std::mutex> lock(mutex_);
  // Two pictures waiting for each worker keep every one busy without holding a whole tour in memory.
  changed_.wait(lock, [this] { return queue_.size() < 2 * workers_.size(); });
  queue_.push_back(std::move(job));
  changed_.notify_all();
  return true;
}

bool SnapshotWriter::drain(std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  if (failure_.empty()) return true;
  error = std::move(failure_);
  failure_.clear();
  return false;
}

void SnapshotWriter::startWorkers() {
  if (!workers_.empty()) return;
  for (size_t i = 0, n = usableCores(); i < n; ++i) workers_.emplace_back([this] { work(); });
}

// Every queued job is written before a worker stops, so that no opened file is left behind.
void SnapshotWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    changed_.notify_all();  // room in the queue
    lock.unlock();
    std::string error;
    FramePixels frame{job.pixels.data(), job.width, job.height, ptrdiff_t(job.width) * 3};
    bool written = writePng(job.file, job.path, frame, error);
    lock.lock();
    --busy_;
    if (!written && failure_.empty()) failure_ = std::move(error);
    changed_.notify_all();
  }
}

}  // namespace plat
