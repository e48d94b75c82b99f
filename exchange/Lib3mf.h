// lib3mf's C calls that the 3MF reader makes, loaded from the shared library the first time
// a 3MF file is read: a program start that meets no 3MF file does not map and initialise
// lib3mf and the zip and crypto libraries it brings (about 5 ms of every start).
#pragma once

#include <Model/COM/NMR_DLLInterfaces.h>

#include <string>

namespace orvel::exchange::lib3mf {

#define ORVEL_LIB3MF_CALLS(X)               \
  X(basematerial_getdisplaycolor)           \
  X(builditem_getobjectresource)            \
  X(builditem_getobjecttransform)           \
  X(builditemiterator_getcurrent)           \
  X(builditemiterator_movenext)             \
  X(component_getobjectresource)            \
  X(component_gettransform)                 \
  X(component_hastransform)                 \
  X(componentsobject_getcomponent)          \
  X(componentsobject_getcomponentcount)     \
  X(createmodel)                            \
  X(defaultpropertyhandler_getbasematerial) \
  X(defaultpropertyhandler_getcolor)        \
  X(defaultpropertyhandler_getpropertytype) \
  X(getlasterror)                           \
  X(meshobject_createpropertyhandler)       \
  X(meshobject_gettrianglecount)            \
  X(meshobject_gettriangleindices)          \
  X(meshobject_getvertexcount)              \
  X(meshobject_getvertices)                 \
  X(model_getbasematerialbyid)              \
  X(model_getbuilditems)                    \
  X(model_getunit)                          \
  X(model_queryreader)                      \
  X(object_createdefaultpropertyhandler)    \
  X(object_getnameutf8)                     \
  X(object_iscomponentsobject)              \
  X(object_ismeshobject)                    \
  X(propertyhandler_getbasematerial)        \
  X(propertyhandler_getcolor)               \
  X(propertyhandler_getpropertytype)        \
  X(reader_readfrombuffer)                  \
  X(release)

// Each call by its name without the "lib3mf_" prefix, typed as the header declares it.
struct Calls {
#define ORVEL_LIB3MF_POINTER(name) decltype(&NMR::lib3mf_##name) name = nullptr;
  ORVEL_LIB3MF_CALLS(ORVEL_LIB3MF_POINTER)
#undef ORVEL_LIB3MF_POINTER
};

// The calls, loaded on the first request and kept; null when the library or one of its
// calls cannot be found, with the loader's reason in `why`.
const Calls* Load(std::string* why);

}  // namespace orvel::exchange::lib3mf
