// Outputs of orvel-scene, through the atomic file writer.
#include "tools/OutputFile.h"

namespace orvel::tool {

// Both writers take their options from here, so they differ in one flag only and return the atomic
// writer's status unchanged.
AtomicWriteOptions OutputOptions() {
  AtomicWriteOptions options;
  options.writeIntoDevices = true;
  return options;
}

Status ReplaceFile(std::filesystem::path out, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomically(out, bytes, OutputOptions());
}

Status FillFile(std::filesystem::path out, const std::vector<uint8_t>& bytes) {
  AtomicWriteOptions options = OutputOptions();
  // Set on this call's own copy, so ReplaceFile still replaces the file.
  options.writeInPlace = true;
  return WriteFileAtomically(out, bytes, options);
}

}  // namespace orvel::tool
