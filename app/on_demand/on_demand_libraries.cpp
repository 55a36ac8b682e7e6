#include "on_demand/on_demand_libraries.h"

#include "command/command_error.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// Where the module lies: installed, relative to the program's folder, as
// `cmake --install` puts both; or in the build tree, where the tests, the
// tools and the program run before they are installed. The installed one
// comes first, so that an installed program never loads a build's module.
std::filesystem::path installedModule()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path() / TARMELOVA_ON_DEMAND_INSTALLED_RELATIVE;
}

const OnDemandLibraries* load(QString& failure)
{
    for (const std::filesystem::path& path : {installedModule(), std::filesystem::path(TARMELOVA_ON_DEMAND_BUILT)}) {
        if (path.empty() || !std::filesystem::exists(path))
            continue;
        // Loaded for good: its functions are called until the program ends.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        const auto entry =
            reinterpret_cast<const OnDemandLibraries* (*)()>(dlsym(module, onDemandEntryPoint));
        const OnDemandLibraries* table = entry ? entry() : nullptr;
        if (!table || table->layout != onDemandLayout || table->size != sizeof(OnDemandLibraries)) {
            failure = QStringLiteral("%1 patří k jiné verzi programu").arg(QString::fromStdString(path.string()));
            return nullptr;
        }
        return table;
    }
    failure = QStringLiteral("%1 chybí").arg(QString::fromStdString(installedModule().filename().string()));
    return nullptr;
}

} // namespace

const OnDemandLibraries& onDemandLibraries()
{
    static std::once_flag once;
    static const OnDemandLibraries* table = nullptr;
    static QString failure;
    std::call_once(once, [] { table = load(failure); });
    if (!table)
        throw CommandError(
            QStringLiteral("Knihovny pro tisk a pro soubory PDF a fotografií nelze načíst: %1.").arg(failure));
    return *table;
}
