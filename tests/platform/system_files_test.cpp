// Files and read-only mappings: opening, reading in pieces, mapping views, and every refusal with its
// last error, through device paths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

#include "platform/device/live_objects.h"
#include "platform/system/paths.h"
#include "platform/win_system.h"
#include "tests/support/temp_folder.h"

namespace {

// These tests drive the Win32-style file calls against real files in a temporary host folder,
// whose paths are turned into device paths before each open. Control runs from a file handle to
// reads and pointer moves, or on to a mapping and then to views of it. Refused calls are checked
// both by their return value and by the last error they leave. The fixture compares the number of
// live kernel handles and views before and after a test, so each test has to close and unmap what
// it opened.
std::u16string device(const std::string& host) {
  return plat::devicePath(host);
}

HANDLE openRead(const std::string& host) {
  return CreateFile(device(host).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
}

// The i / 251 term keeps pages apart: 4096 * 7 is a multiple of 256, so without it each page would
// hold the same bytes and a view mapped at the wrong page would still compare equal. With it, byte
// 0 is 0 and byte 4096 is 16.
std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The count is compared with its value at the start, not with zero, so handles held elsewhere in
// the process don't matter. TearDown also runs after a failed ASSERT has left the test body early,
// so a leak message may then merely follow from the first failure.
class SystemFiles : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = plat::liveKernelHandles(); }
  void TearDown() override {
    EXPECT_EQ(plat::liveKernelHandles(), liveAtStart_) << "kernel handle or view leaked";
  }

  support::TempFolder folder_;
  size_t liveAtStart_ = 0;
};

TEST_F(SystemFiles, RefusalsGiveTheWin32ErrorAndCreateNothing) {
  mkdir((folder_ / "dir").c_str(), 0700);
  mkfifo((folder_ / "fifo").c_str(), 0600);
  folder_.write("file", "x");
  struct Case {
    std::string path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {folder_ / "missing", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {folder_ / "nowhere/missing", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {folder_ / "file/below", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {folder_ / "dir", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {folder_ / "fifo", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},  // refused, never waited on
      {folder_ / "created", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
      {folder_ / "created", GENERIC_READ, 2 /* CREATE_ALWAYS */, ERROR_INVALID_PARAMETER},
      {folder_ / "file", GENERIC_WRITE, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    // Both openers share one signature, so a single table holds them to the same refusals.
    for (auto open : {CreateFile, CreateFileForMapping}) {
      HANDLE file = open(device(c.path).c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr);
      EXPECT_EQ(file, INVALID_HANDLE_VALUE) << c.path;
      EXPECT_EQ(GetLastError(), DWORD(c.error)) << c.path;
    }
  }
  // The refusals for this path have to come before anything touches the disk; a file left here
  // would mean a rejected access or disposition had still created it.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "created"));
  EXPECT_EQ(CreateFile(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemFiles, ReadsAFileInPiecesUpToItsEnd) {
  std::string bytes = pattern(1000);
  folder_.write("data.bin", bytes);
  // Doubled separators name the same file, as the program's paths built from its folder do.
  std::u16string path = device(folder_.path()) + u"\\\\data.bin";
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Starts nonzero so that the zero expected below proves the high half was written.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(file, &high), 1000u);
  EXPECT_EQ(high, 0u);

  std::string read;
  std::vector<DWORD> pieces;
  char buffer[300];
  // Three full buffers take 900 of the 1000 bytes, the fourth read gets the last 100, and the
  // fifth succeeds with a count of 0. The end of the file is therefore told by the count, not by a
  // failed read.
  for (int i = 0; i < 5; ++i) {
    DWORD got = 12345;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    pieces.push_back(got);
    read.append(buffer, got);
  }
  EXPECT_EQ(pieces, (std::vector<DWORD>{300, 300, 300, 100, 0}));
  EXPECT_EQ(read, bytes);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(SystemFiles, DeadAndForeignHandlesAreRefused) {
  folder_.write("f", "abc");
  HANDLE file = openRead(folder_ / "f");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Nothing is opened between this close and the loop, so the old handle value can't have been
  // given out again and has to count as dead.
  ASSERT_TRUE(CloseHandle(file));
  char buffer[4];
  // Starts nonzero so that the first refused read shows that the count is cleared even on failure.
  DWORD got = 7;
  for (HANDLE bad :
       {file, INVALID_HANDLE_VALUE, HANDLE(nullptr), reinterpret_cast<HANDLE>(uintptr_t(0x12345))}) {
    SetLastError(0);
    EXPECT_FALSE(ReadFile(bad, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CreateFileMapping(bad, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  }
}

TEST_F(SystemFiles, SetFilePointerMovesTheNextRead) {
  folder_.write("f", "abcdefgh");
  HANDLE file = openRead(folder_ / "f");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The rows form a chain, each starting where the one before left the position. From 5, moving -2
  // gives 3; -1 from the end of 8 bytes gives 7; -9 from the end would be -1, so it is refused and
  // the next read still gives 'h' at 7.
  struct Move {
    LONG distance;
    DWORD method;
    DWORD position;  // INVALID_SET_FILE_POINTER for a refused move, which leaves the position
    DWORD error;
    char next;  // the byte the next read gives, 0 at the end
  };
  const Move moves[] = {
      {5, FILE_BEGIN, 5, ERROR_SUCCESS, 'f'},
      {-2, FILE_CURRENT, 3, ERROR_SUCCESS, 'd'},
      {-1, FILE_END, 7, ERROR_SUCCESS, 'h'},
      {-9, FILE_END, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 'h'},
      {20, FILE_BEGIN, 20, ERROR_SUCCESS, 0},
      {0, 3, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 0},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.distance << " from " << m.method);
    EXPECT_EQ(SetFilePointer(file, m.distance, nullptr, m.method), m.position);
    // The test never resets the last error itself, so the row after a refused move relies on the
    // calls to bring it back to ERROR_SUCCESS. Callers need that, because INVALID_SET_FILE_POINTER
    // can also be the low half of a valid position.
    EXPECT_EQ(GetLastError(), m.error);
    // A read at or past the end leaves this 0, which is what the table's last two rows expect.
    char byte = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file, &byte, 1, &got, nullptr));
    EXPECT_EQ(byte, m.next);
    // Back to where the read started, for the next move.
    if (got) SetFilePointer(file, -1, nullptr, FILE_CURRENT);
  }
  LONG high = 1;  // 4 GiB and 2 from the start: a position past the end, the high half given back
  EXPECT_EQ(SetFilePointer(file, 2, &high, FILE_BEGIN), 2u);
  EXPECT_EQ(high, 1);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(SystemFiles, MapsViewsThatOutliveTheirHandles) {
  // Three full pages and a partial one, 12411 bytes, so the views also cover a file that doesn't
  // end on a page boundary.
  std::string bytes = pattern(3 * 4096 + 123);
  folder_.write("data.map", bytes);
  HANDLE file = CreateFileForMapping(device(folder_ / "data.map").c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(CloseHandle(file));  // the mapping keeps the file open

  auto whole = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::memcmp(whole, bytes.data(), bytes.size()), 0);
  // An offset inside a page, running to the end of the file.
  auto tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4097, 0));
  // The returned pointer addresses byte 4097 itself, not the start of the page that holds it.
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(std::memcmp(tail, bytes.data() + 4097, bytes.size() - 4097), 0);
  auto piece = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 10, 5));
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(std::string(piece, 5), bytes.substr(10, 5));

  EXPECT_TRUE(CloseHandle(mapping));
  // The tail begins at 4097, so the file's last byte, 12410, is at index 8313, which is size -
  // 4098.
  EXPECT_EQ(tail[bytes.size() - 4098], bytes.back());  // still mapped
  // Only the exact address that mapping returned is accepted, and the refusal must leave the view
  // in place, since it is unmapped properly just below.
  EXPECT_FALSE(UnmapViewOfFile(piece + 1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
  for (const char* view : {whole, tail, piece}) EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(whole));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
}

TEST_F(SystemFiles, AViewKeepsItsBytesWhenTheFileIsTruncatedOrRewritten) {
  // A host mapping would raise SIGBUS on the first read of a page the truncation took away.
  std::string bytes = pattern(5 * 4096 + 7);
  folder_.write("data.map", bytes);
  HANDLE file = openRead(folder_ / "data.map");
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  auto view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The file shrinks while its handle, mapping and view are all open, and the view must still give
  // the old bytes.
  ASSERT_EQ(truncate((folder_ / "data.map").c_str(), 0), 0);
  EXPECT_EQ(std::string(view, bytes.size()), bytes);
  // With the size restored, a shared host mapping would show the 'x' bytes instead of faulting, so
  // this catches a different failure from the truncation.
  folder_.write("data.map", std::string(bytes.size(), 'x'));  // rewritten in place, same size
  EXPECT_EQ(std::string(view, bytes.size()), bytes);
  EXPECT_TRUE(UnmapViewOfFile(view));
  for (HANDLE h : {mapping, file}) EXPECT_TRUE(CloseHandle(h));
}

TEST_F(SystemFiles, MappingRefusals) {
  folder_.write("empty", "");
  folder_.write("ten", "0123456789");
  HANDLE empty = openRead(folder_ / "empty");
  HANDLE ten = openRead(folder_ / "ten");
  ASSERT_NE(empty, INVALID_HANDLE_VALUE);
  ASSERT_NE(ten, INVALID_HANDLE_VALUE);

  // An empty file has nothing to map, a size of 11 exceeds the ten bytes of a file that a
  // read-only mapping can't extend, and write protection is refused outright.
  struct MappingCase {
    HANDLE file;
    DWORD protect;
    DWORD size;
    DWORD error;
  } mappings[] = {
      {empty, PAGE_READONLY, 0, ERROR_FILE_INVALID},
      {ten, PAGE_READONLY, 11, ERROR_NOT_ENOUGH_MEMORY},
      {ten, 0x04 /* PAGE_READWRITE */, 0, ERROR_INVALID_PARAMETER},
  };
  for (const MappingCase& c : mappings) {
    SetLastError(0);
    EXPECT_EQ(CreateFileMapping(c.file, nullptr, c.protect, 0, c.size, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }

  // A mapping of the first bytes only.
  HANDLE mapping = CreateFileMapping(ten, nullptr, PAGE_READONLY, 0, 4, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(CreateFileMapping(mapping, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);  // not a file
  char buffer[4];
  DWORD got;
  // The handle is live but of the wrong kind, so the read has to check what the handle refers to,
  // not just that it exists.
  EXPECT_FALSE(ReadFile(mapping, buffer, 4, &got, nullptr));
  // Views are limited by the mapping's 4 bytes, not the file's 10: offset 4 leaves nothing to map,
  // 2 + 3 reaches 5, and 5 bytes from 0 also run past the end.
  struct ViewCase {
    DWORD access;
    DWORD offset;
    size_t bytes;
  } views[] = {{0x0002 /* FILE_MAP_WRITE */, 0, 0},
               {FILE_MAP_READ, 4, 0},
               {FILE_MAP_READ, 2, 3},
               {FILE_MAP_READ, 0, 5}};
  for (const ViewCase& c : views)
    EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.bytes), nullptr) << c.offset << " " << c.bytes;
  auto view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 4), "0123");
  EXPECT_TRUE(UnmapViewOfFile(view));

  // A file that shrank after its mapping was made is refused instead of faulting when read.
  HANDLE whole = CreateFileMapping(ten, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(whole, nullptr);
  // This comes last because the checks above need all ten bytes; the mapping was made for 10 and
  // the file now has 2.
  ASSERT_EQ(truncate((folder_ / "ten").c_str(), 2), 0);
  EXPECT_EQ(MapViewOfFile(whole, FILE_MAP_READ, 0, 0, 0), nullptr);
  for (HANDLE h : {whole, mapping, ten, empty}) EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
