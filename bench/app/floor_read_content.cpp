// The floor of the program's start-up as a process: an executable linked with the program's libraries
// that reads every file of a content folder once and exits. Whatever the program does before its first
// frame beyond this is its own cost.
//   quellar-floor-read-content DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quellar-floor-read-content DIR\n");
    return 2;
  }
  std::error_code error;
  std::vector<char> buffer(1 << 20);
  size_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
      bytes += size_t(in.gcount());
  }
  if (error) {
    std::fprintf(stderr, "quellar-floor-read-content: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  return bytes > 0 ? 0 : 1;
}
