// Writes the headless display's snapshots on a pool of threads, one picture per thread at a time, so that
// a run taking many snapshots (a tour of every screen) encodes them on every core it may use while the
// program goes on. The file is opened when the snapshot is taken, so a path that cannot be written
// fails at once; a failure while encoding is told when the writer is drained.
#pragma once

#include <string>

#include "platform/device/frame_pixels.h"
#include "platform/system/work_pool.h"

namespace plat {

class SnapshotWriter {
 public:
  // Opens path and queues a copy of the pixels to be written there; waits while the queue is full.
  // False with a message when there is nothing to write or path cannot be opened.
  bool write(const std::string& path, const FramePixels& pixels, std::string& error);

  // Waits until every queued picture is written. False with the first failure since the last drain.
  bool drain(std::string& error) { return pool_.drain(error); }

 private:
  WorkPool pool_;  // its end waits for every picture queued
};

}  // namespace plat
