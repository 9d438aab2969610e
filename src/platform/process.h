// Starting another of vorn's programs from this one.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// The file of the program called name in the folder this program's own file is in.
std::string ProgramBesideThisOne(const std::string& name);

// Runs program with args in place of this process, so that its output and exit status are this
// process's. Returns only when it could not be started, with the system's reason.
std::string RunInPlaceOfThisProcess(const std::string& program,
                                    const std::vector<std::string>& args);

}  // namespace vorn
