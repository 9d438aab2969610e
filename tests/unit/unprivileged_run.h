// Permission bits stop every user but root, and CI runs the tests as root. A test of what they
// stop runs its body here when this is not root; as root, in a child process switched to the
// unprivileged user that VORN_TEST_USER names (scripts/test makes one), so that it really runs.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "child_process.h"

namespace vorn::testing {

enum class UnprivilegedRun { Passed, Failed, NoUser };

// Runs body where permission bits apply. failed() tells, after body, whether the test failed.
// In the child the temporary folder and the working folder are /tmp, which that user can use.
// NoUser (body not run) when this is root and no user is named.
inline UnprivilegedRun RunWherePermissionsApply(const std::function<void()>& body,
                                                const std::function<bool()>& failed) {
    if (::geteuid() != 0) {
        body();
        return failed() ? UnprivilegedRun::Failed : UnprivilegedRun::Passed;
    }
    const char* name = std::getenv("VORN_TEST_USER");
    if (name == nullptr || *name == '\0') return UnprivilegedRun::NoUser;
    const passwd* user = ::getpwnam(name);
    if (user == nullptr) {
        std::fprintf(stderr, "VORN_TEST_USER names no user: %s\n", name);
        return UnprivilegedRun::Failed;
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    const int status = RunInChildProcess(
        [uid, gid] {
            return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
                   ::geteuid() != 0 && ::setenv("TMPDIR", "/tmp", 1) == 0 && ::chdir("/tmp") == 0;
        },
        [&] {
            body();
            return failed() ? 1 : 0;
        });
    return status == 0 ? UnprivilegedRun::Passed : UnprivilegedRun::Failed;
}

}  // namespace vorn::testing
