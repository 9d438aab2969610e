// What a connection to the X server has waiting unread: the events the server sent to a client
// that has not taken them in yet, as the operating system holds them.
#pragma once

#include <cstddef>
#include <set>

namespace vorn::test {

// The sockets this process has open now, by descriptor.
std::set<int> OpenSockets();

// The sockets opened since `before` was taken.
std::set<int> SocketsOpenedSince(const std::set<int>& before);

// Bytes waiting unread on the sockets.
std::size_t WaitingBytes(const std::set<int>& sockets);

// Waits until bytes wait on one of the sockets, or the time is up; true when some do.
bool BytesArrive(const std::set<int>& sockets, int timeoutMs);

}  // namespace vorn::test
