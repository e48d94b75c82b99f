// The editor's Russian words for every fault kind a library reports: one table, read by
// every message box that tells a user why a file could not be opened or written.
#pragma once

#include <string>

#include "scene/Fault.h"

namespace orvel {

// The Russian words of a kind, with the placeholders of FillFaultWording; null only for
// kCount. They never use {file} (the box names the file itself) nor {detail} (a
// library's English words, left to standard error).
const char* FaultRussianWording(FaultKind kind);

// The system's text for `err` in Russian for the common causes, else as the system says
// it (after the program's own words, as the boxes show it).
std::string RussianSystemText(int err);

// The fault as the editor tells it.
std::string FaultRussian(const Fault& f);

}  // namespace orvel
