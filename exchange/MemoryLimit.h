// How much memory the process can have at most: the physical memory, and the limit of its
// control group where one is set. Used to refuse loads that could only end the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orvel {

// Where the limits are read; tests point these at files of their own.
struct MemorySources {
  std::filesystem::path procSelfCgroup = "/proc/self/cgroup";
  std::filesystem::path cgroupRoot = "/sys/fs/cgroup";
  std::optional<uint64_t> physical{};  // unset: the machine's physical memory
  std::filesystem::path meminfo = "/proc/meminfo";
  std::optional<uint64_t> available{};  // unset: MemAvailable of `meminfo`
};

// The smallest of the physical memory and the memory limits of the process's control
// group and its ancestors (cgroup v2 "memory.max", v1 "memory.limit_in_bytes").
uint64_t MemoryLimit(const MemorySources& sources = {});

// True when `bytes` more can be had at all under MemoryLimit.
bool FitsInMemory(uint64_t bytes, const MemorySources& sources = {});

// What the process can have now: the smallest of MemAvailable and, for its control group
// and each ancestor, the group's limit less its usage (v2 "memory.max" - "memory.current",
// v1 "memory.limit_in_bytes" - "memory.usage_in_bytes").
uint64_t MemoryAvailable(const MemorySources& sources = {});
// True when `bytes` more can be had now under MemoryAvailable.
bool FitsInAvailableMemory(uint64_t bytes, const MemorySources& sources = {});

}  // namespace orvel
