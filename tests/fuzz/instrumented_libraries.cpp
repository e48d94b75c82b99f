// The OBJ and glTF libraries' own code, built into the fuzz targets with the same coverage
// and sanitizers as ours, so the fuzzer also steers through their parsers.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
