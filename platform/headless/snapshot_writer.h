// Writes the headless display's snapshots on a pool of threads, one picture per thread at a time, so that
// a run taking many snapshots (a tour of every screen) encodes them on every core it may use while the
// program goes on. The file is opened when the snapshot is taken, so a path that cannot be written
// fails at once; a failure while encoding is told when the writer is drained.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/frame_pixels.h"

namespace plat {

class SnapshotWriter {
 public:
  SnapshotWriter() = default;
  SnapshotWriter(const SnapshotWriter&) = delete;
  SnapshotWriter& operator=(const SnapshotWriter&) = delete;
  ~SnapshotWriter();  // waits for every picture queued

  // Opens path and queues a copy of the pixels to be written there; waits while the queue is full.
  // False with a message when there is nothing to write or path cannot be opened.
  bool write(const std::string& path, const FramePixels& pixels, std::string& error);

  // Waits until every queued picture is written. False with the first failure since the last drain.
  bool drain(std::string& error);

 private:
  struct Job {
    std::FILE* file;
    std::string path;
    std::vector<uint8_t> pixels;
    int width, height;
  };

  void startWorkers();
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  size_t busy_ = 0;  // jobs taken by a worker and not yet written
  bool stopping_ = false;
  std::string failure_;
  std::vector<std::thread> workers_;
};

}  // namespace plat
