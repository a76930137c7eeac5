// The registry as a tree of keys and values, and its .reg text form: "Windows Registry Editor Version
// 5.00", then [ROOT\path] sections with "Name"="text", "Name"=dword:0000002a and "Name"=hex(N):.. values.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace plat {

constexpr size_t kRegMaxDepth = 512;  // keys below a root
constexpr size_t kRegMaxKeyName = 255;
constexpr size_t kRegMaxValueName = 16383;

struct RegValue {
  std::u16string name;  // as written
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegKey {
  std::u16string name;  // as written
  RegKey* parent = nullptr;
  std::map<std::u16string, std::unique_ptr<RegKey>> subkeys;  // by folded name
  std::map<std::u16string, RegValue> values;                  // by folded name

  // The subkey of that name ignoring case, or nullptr.
  RegKey* find(std::u16string_view name) const;
  // The subkey of that name, made when missing.
  RegKey& obtain(std::u16string_view name);
  // How far below its root the key lies: 0 for a root, 1 for its subkeys.
  size_t depth() const;
};

// The roots in the order of the predefined handles: classes root, current user, local machine, users.
struct RegTree {
  std::array<RegKey, 4> roots;
};

// The case-insensitive form of a key or value name.
std::u16string regFold(std::u16string_view name);
// A name the text form can hold: at most maxLength units, no control characters, surrogates paired.
bool regValidName(std::u16string_view name, size_t maxLength);

// Reads the text (UTF-8, or UTF-16LE after its byte-order mark) into the tree as far as it parses: a line
// that does not parse is skipped, and the values of a section whose header does not parse are dropped.
void parseRegFile(std::string_view bytes, RegTree& tree);
// The whole tree in the text form, UTF-8; every key written, so empty keys survive.
std::string formatRegFile(const RegTree& tree);

}  // namespace plat
