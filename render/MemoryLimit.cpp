// The process's memory ceiling from sysconf and the control group files.
#include "render/MemoryLimit.h"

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

// Finds the process's ceiling by starting from the physical memory, or the figure supplied in its
// place, and lowering it with each control group limit found. The largest uint64_t stands for "no
// limit", so std::min drops it without a special case. A membership file that cannot be opened
// yields no lines and leaves the starting figure.
uint64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

// A limit file's number; "max" and anything unreadable mean no limit.
std::optional<uint64_t> ReadLimit(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text)) return std::nullopt;
  uint64_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole word must be a number: "max" fails at its first letter, and a number too big for 64
  // bits counts as no limit.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

// The smallest limit named `file` in `group` (relative to `root`) and its ancestors.
uint64_t SmallestOnTheWayUp(const fs::path& root, fs::path group, const char* file) {
  uint64_t smallest = std::numeric_limits<uint64_t>::max();
  for (;;) {
    // relative_path drops the leading slash; joining an absolute path would replace root.
    if (auto v = ReadLimit(root / group.relative_path() / file)) smallest = std::min(smallest, *v);
    // Tested after the read, so root's own file counts too: "/a/b" reads a/b, a, then root.
    if (group.relative_path().empty()) break;
    group = group.parent_path();
  }
  return smallest;
}

}  // namespace

uint64_t MemoryLimit(const MemorySources& s) {
  uint64_t limit = s.physical ? *s.physical : PhysicalMemory();
  std::ifstream in(s.procSelfCgroup);
  std::string line;
  while (std::getline(in, line)) {
    // "hierarchy:controllers:path"; v2 has hierarchy 0 and no controllers.
    const auto first = line.find(':');
    // Only the first two colons split the line, so a path may hold colons itself.
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const fs::path group = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      limit = std::min(limit, SmallestOnTheWayUp(s.cgroupRoot, group, "memory.max"));
    } else {
      std::stringstream list(controllers);
      std::string c;
      // Version 1 lists controllers by comma, as in "cpu,memory"; only the exact name counts.
      while (std::getline(list, c, ','))
        if (c == "memory")
          limit = std::min(
              limit, SmallestOnTheWayUp(s.cgroupRoot / "memory", group, "memory.limit_in_bytes"));
    }
  }
  return limit;
}

bool FitsInMemory(uint64_t bytes, const MemorySources& sources) {
  // Compares with the ceiling alone; memory already in use is not subtracted.
  return bytes <= MemoryLimit(sources);
}

}  // namespace orvel
