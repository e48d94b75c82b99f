// The texts of system errors: the system's own (what the file layer reports, also on
// standard error) and the Russian ones the editor's message boxes show for the common
// causes a user can fix.
#pragma once

#include <string>

namespace orvel {

// The system's text for `err` (as std::generic_category gives it).
std::string ErrnoText(int err);

// The Russian text for the common causes (no space, no permission, read-only file
// system, no such file or folder, is a folder, not a folder, file too large, quota,
// input/output error); empty for every other one.
std::string RussianErrnoText(int err);

}  // namespace orvel
