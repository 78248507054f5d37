#pragma once
// Starting another program without waiting for it: from an argument list, never through a
// shell, so that no text of a file or folder name can change what is run.

#include <string>
#include <vector>

// Starts the program detached, in the working folder; false when it could not be started
// (missing, not executable). The caller keeps no handle and never learns how it ends.
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder);
