// orvel-scene export: the scene's objects as a mesh file for other programs.
#pragma once

#include <string>
#include <vector>

// Runs "orvel-scene export ARGS..." (the arguments after the command's name) and returns
// the exit status.
int RunExportCommand(const std::vector<std::string>& args);
