#include "cli/user_settings.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "cli/profile_module/profile_module.h"

namespace snapkeep::cli {

bool LoadUserSettings(VivudivovaSettings& settings, std::string& error) {
    std::error_code ignored;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::filesystem::path module = executable.parent_path() / kProfileModuleFile;
    // The module stays loaded for the rest of the run: Qt keeps state that must not be unloaded.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = std::string("cannot load the settings reader: ") + dlerror();
        return false;
    }
    using LoadFunction = void (*)(VivudivovaSettings*);
    const auto load = reinterpret_cast<LoadFunction>(dlsym(handle, kProfileModuleEntry));
    if (load == nullptr) {
        error = std::string("the settings reader has no entry point: ") + module.string();
        return false;
    }
    load(&settings);
    return true;
}

}  // namespace snapkeep::cli
