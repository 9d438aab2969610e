#include "socket_backlog.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vorn::test {

std::set<int> OpenSockets() {
    std::set<int> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().rfind("socket:", 0) == 0) {
            sockets.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return sockets;
}

std::set<int> SocketsOpenedSince(const std::set<int>& before) {
    std::set<int> opened;
    for (const int fd : OpenSockets()) {
        if (before.count(fd) == 0) opened.insert(fd);
    }
    return opened;
}

std::size_t WaitingBytes(const std::set<int>& sockets) {
    std::size_t total = 0;
    for (const int fd : sockets) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
            total += static_cast<std::size_t>(waiting);
        }
    }
    return total;
}

bool BytesArrive(const std::set<int>& sockets, int timeoutMs) {
    std::vector<pollfd> polled;
    for (const int fd : sockets) polled.push_back({fd, POLLIN, 0});
    return ::poll(polled.data(), polled.size(), timeoutMs) > 0;
}

}  // namespace vorn::test
