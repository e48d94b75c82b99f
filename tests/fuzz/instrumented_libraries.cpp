// The glTF library's own code, built into the fuzz targets with the same coverage and
// sanitizers as ours, so the fuzzer also steers through its parser.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
