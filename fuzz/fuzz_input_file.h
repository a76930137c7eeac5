// For targets whose reader takes a path: the input written to a file of this process, named by kind
// ("map", "conf", ...) and overwritten by each input. Answers the host path; empty when it cannot be
// written.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline std::string writeFuzzInput(const std::string& kind, const uint8_t* data, size_t size) {
  const std::string path = "/tmp/quellar-fuzz-" + kind + "-" + std::to_string(getpid()) + "." + kind;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "";
  bool written = std::fwrite(data, 1, size, file) == size;
  return (std::fclose(file) == 0 && written) ? path : "";
}
