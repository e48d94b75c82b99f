// The process's memory ceiling and what it can have now, from sysconf, /proc/meminfo and
// the control group files.
#include "exchange/MemoryLimit.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return kNoLimit;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

// A limit or usage file's number; "max" and anything unreadable mean none.
std::optional<uint64_t> ReadNumber(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text)) return std::nullopt;
  uint64_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

// The memory control group's folder and each of its ancestors' (v2 layout, or v1's
// memory hierarchy), with the names of their limit and usage files.
struct GroupFiles {
  const char* limit;
  const char* usage;
};
template <class Visit>
void VisitMemoryGroups(const MemorySources& s, Visit visit) {
  std::ifstream in(s.procSelfCgroup);
  std::string line;
  while (std::getline(in, line)) {
    // "hierarchy:controllers:path"; v2 has hierarchy 0 and no controllers.
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    fs::path group = line.substr(second + 1);
    fs::path base;
    GroupFiles files{};
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      base = s.cgroupRoot;
      files = {"memory.max", "memory.current"};
    } else {
      std::stringstream list(controllers);
      std::string c;
      bool memory = false;
      while (std::getline(list, c, ',')) memory = memory || c == "memory";
      if (!memory) continue;
      base = s.cgroupRoot / "memory";
      files = {"memory.limit_in_bytes", "memory.usage_in_bytes"};
    }
    for (;;) {
      visit(base / group.relative_path(), files);
      if (group.relative_path().empty()) break;
      group = group.parent_path();
    }
  }
}

// MemAvailable of a meminfo file, in bytes.
std::optional<uint64_t> MemAvailable(const fs::path& meminfo) {
  std::ifstream in(meminfo);
  std::string key;
  uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return kib * 1024;
  }
  return std::nullopt;
}

}  // namespace

uint64_t MemoryLimit(const MemorySources& s) {
  uint64_t limit = s.physical ? *s.physical : PhysicalMemory();
  VisitMemoryGroups(s, [&limit](const fs::path& folder, const GroupFiles& files) {
    if (auto v = ReadNumber(folder / files.limit)) limit = std::min(limit, *v);
  });
  return limit;
}

bool FitsInMemory(uint64_t bytes, const MemorySources& sources) {
  return bytes <= MemoryLimit(sources);
}

uint64_t MemoryAvailable(const MemorySources& s) {
  std::optional<uint64_t> free = s.available ? s.available : MemAvailable(s.meminfo);
  uint64_t available = free ? *free : (s.physical ? *s.physical : PhysicalMemory());
  VisitMemoryGroups(s, [&available](const fs::path& folder, const GroupFiles& files) {
    const auto limit = ReadNumber(folder / files.limit);
    if (!limit) return;
    const uint64_t used = ReadNumber(folder / files.usage).value_or(0);
    available = std::min(available, *limit > used ? *limit - used : 0);
  });
  return available;
}

bool FitsInAvailableMemory(uint64_t bytes, const MemorySources& sources) {
  return bytes <= MemoryAvailable(sources);
}

}  // namespace orvel
