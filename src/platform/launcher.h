// Opening a web address in the default browser, without a shell or a command line.
#pragma once

#include <memory>
#include <string>

namespace vorn {

class Launcher {
public:
    virtual ~Launcher() = default;
    // False when no browser could be started.
    virtual bool OpenAddress(const std::string& address) = 0;
};

std::unique_ptr<Launcher> CreateLauncher();

}  // namespace vorn
