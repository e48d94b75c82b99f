// Makes one fault on purpose, named by its argument, so the sanitized build's tests can show
// that each kind is caught and reported: a read past a heap block, signed overflow, and a
// leak of our own (which the suppressions of the system libraries' leaks must not hide).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Opaque to the optimizer, so the faults below stay in the program.
volatile int opaque = 1;
void* volatile lastBlock = nullptr;

int OverflowRead() {
  char* block = new char[8];
  std::memset(block, 1, 8);
  // Through a pointer the compiler cannot follow, so the address checks see the read.
  char* volatile unknown = block;
  const int value = unknown[8 * opaque];
  delete[] block;
  return value;
}

int SignedOverflow() {
  int value = std::numeric_limits<int>::max() - 1 + opaque;
  value += opaque;
  return value == 0 ? 1 : 0;
}

int Leak() {
  char* block = static_cast<char*>(std::malloc(64 * opaque));
  std::memset(block, 2, 64);
  lastBlock = block;
  lastBlock = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "overflow-read") == 0) return OverflowRead();
  if (std::strcmp(argv[1], "signed-overflow") == 0) return SignedOverflow();
  if (std::strcmp(argv[1], "leak") == 0) return Leak();
  std::fprintf(stderr, "unknown fault %s\n", argv[1]);
  return 2;
}
