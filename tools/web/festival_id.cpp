/*
 * Derives identifiers by hashing, so equal settings and event ids give equal results without
 * anything being stored. The ids form a chain: the URL namespace and the festival's settings give
 * the festival's UUID, which is in turn the namespace for its events. Changing the year, or the
 * base URL or name in use, therefore changes the ids of all events.
 */
#include "tools/web/festival_id.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <cstdio>

namespace web {
namespace {

// The namespace of URLs (RFC 4122, appendix C).
constexpr char kUrlNamespace[] = "6ba7b811-9dad-11d1-80b4-00c04fd430c8";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 16 bytes of a UUID's text; hyphens are skipped, anything else that is not hex is read as 0.
void uuidBytes(const std::string& text, uint8_t bytes[16]) {
  int at = 0;
  // Each step takes two characters, the loop's own ++i and the one at the end of the body; "6b"
  // becomes 0x6B.
  for (size_t i = 0; i + 1 < text.size() && at < 16; ++i) {
    if (text[i] == '-') continue;
    bytes[at++] = uint8_t(std::max(hexValue(text[i]), 0) << 4 | std::max(hexValue(text[i + 1]), 0));
    ++i;
  }
  while (at < 16) bytes[at++] = 0;
}

std::string uuidText(const uint8_t bytes[16]) {
  std::string out;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += hex;
  }
  return out;
}

}  // namespace

std::string uuid5(const std::string& space, const std::string& name) {
  uint8_t spaceBytes[16], digest[SHA1_DIGEST_SIZE];
  uuidBytes(space, spaceBytes);
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, sizeof spaceBytes, spaceBytes);
  sha1_update(&context, name.size(), reinterpret_cast<const uint8_t*>(name.data()));
  // SHA-1 yields 20 bytes; the UUID uses the first 16.
  sha1_digest(&context, sizeof digest, digest);
  // The high half of byte 6 becomes the version, so A7 turns into 57; below, the top two bits of
  // byte 8 become the variant 10, so F3 turns into B3.
  digest[6] = uint8_t((digest[6] & 0x0F) | 0x50);
  digest[8] = uint8_t((digest[8] & 0x3F) | 0x80);
  return uuidText(digest);
}

std::string festivalUuid(const FestivalConf& conf) {
  std::string what = conf.baseUrl.empty() ? "quellar:" + conf.name : conf.baseUrl;
  return uuid5(kUrlNamespace, what + "#" + std::to_string(conf.year));
}

std::string eventUuid(const std::string& festival, int32_t eventId) {
  return uuid5(festival, "event/" + std::to_string(eventId));
}

std::string eventUid(const FestivalConf& conf, const std::string& festival, int32_t eventId) {
  std::string host = conf.host();
  return eventUuid(festival, eventId) + (host.empty() ? "" : "@" + host);
}

}  // namespace web
