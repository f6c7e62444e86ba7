// A folder of a benchmark's own under the system's temporary folder, gone with all it holds when
// the benchmark ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace gf::bench {

class ScratchFolder {
public:
    // tag: what the folder's name says of the benchmark ("edit": gloamfell-bench-edit-<number>).
    explicit ScratchFolder(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() /
                ("gloamfell-bench-" + tag + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(root_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& name) const { return (root_ / name).string(); }
    // A path under the root that names nothing (removed when it exists).
    std::string fresh(const std::string& name) const {
        std::error_code ec;
        std::filesystem::remove_all(root_ / name, ec);
        return path(name);
    }

private:
    std::filesystem::path root_;
};

}  // namespace gf::bench
