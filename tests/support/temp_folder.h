// A fresh folder under the system's temporary folder for one test, removed with everything in it when
// the object goes. Files are written and read by name; device(name) is the path the program would use
// (backslashes), host(name) the path on this machine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string host(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return host(name); }
  std::u16string device(const std::string& name) const;

  // Writes the bytes to the named file (folders on the way are made) and answers its host path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string write(const std::string& name, std::initializer_list<uint8_t> bytes) const {
    return write(name, std::vector<uint8_t>(bytes));
  }

 private:
  std::string path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string readText(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace support
