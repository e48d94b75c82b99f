// Loads lib3mf by its shared object name, once, and finds the reader's calls in it.
#include "exchange/Lib3mf.h"

#include <dlfcn.h>

namespace orvel::exchange::lib3mf {

namespace {

struct Loaded {
  Calls calls;
  std::string error;  // empty once every call is found
};

Loaded LoadOnce() {
  Loaded out;
  // Kept for the program's life: lib3mf's objects may outlive any one read.
  void* lib = dlopen(ORVEL_LIB3MF_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    out.error = e ? e : ORVEL_LIB3MF_SONAME " cannot be loaded";
    return out;
  }
#define ORVEL_LIB3MF_FIND(name)                                                               \
  if (out.error.empty()) {                                                                    \
    out.calls.name = reinterpret_cast<decltype(out.calls.name)>(dlsym(lib, "lib3mf_" #name)); \
    if (!out.calls.name) out.error = ORVEL_LIB3MF_SONAME " lacks lib3mf_" #name;              \
  }
  ORVEL_LIB3MF_CALLS(ORVEL_LIB3MF_FIND)
#undef ORVEL_LIB3MF_FIND
  return out;
}

}  // namespace

const Calls* Load(std::string* why) {
  static const Loaded loaded = LoadOnce();
  if (!loaded.error.empty()) {
    if (why) *why = loaded.error;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace orvel::exchange::lib3mf
