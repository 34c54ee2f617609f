// executable_folder.cpp -- the running executable's folder, as the kernel names it.
#include "platform/data_folder.h"

#include <filesystem>
#include <system_error>

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::string();
    return exe.parent_path().string();
}
