// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vorn::testing {

// Owns one uniquely named folder under the system temporary directory and removes it recursively
// when destroyed. Copying is deleted so only one owner removes it.
class TempFolder {
public:
    // Names are UTF-8 on every system, as the core's paths are.
    TempFolder() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name already exists, so a new random name is
        // drawn until one is created. Other errors throw.
        do {
            path_ = base / ("vorn-test-" + std::to_string(random() % 1000000000));
        } while (!std::filesystem::create_directory(path_));
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner permissions are added back first, since a test may have removed them and
        // remove_all needs them to enter. Errors are ignored so the destructor cannot throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const {
        return (path_ / std::filesystem::u8path(name)).u8string();
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path_ / std::filesystem::u8path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / std::filesystem::u8path(name), std::ios::binary);
        // A missing or unreadable file gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

}  // namespace vorn::testing
