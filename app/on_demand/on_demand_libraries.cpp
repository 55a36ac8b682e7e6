#include "on_demand/on_demand_libraries.h"

#include "on_demand/module_loading.h"

#include <dlfcn.h>

#include <mutex>

namespace {

const OnDemandModule fitsModule{"tarmelova-on-demand.so", "soubory FITS nelze číst"};

const OnDemandLibraries* load(QString& failure)
{
    const std::filesystem::path path = findModule(fitsModule.file);
    if (path.empty()) {
        failure = QStringLiteral("Chybí modul %1").arg(QString::fromUtf8(fitsModule.file));
        return nullptr;
    }
    // Loaded for good: its functions are called until the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        failure = QStringLiteral("Modul %1 nelze načíst (%2)")
                      .arg(QString::fromUtf8(fitsModule.file), QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    const auto entry = reinterpret_cast<const OnDemandLibraries* (*)()>(dlsym(module, onDemandEntryPoint));
    const OnDemandLibraries* table = entry ? entry() : nullptr;
    if (!table || table->layout != onDemandLayout || table->size != sizeof(OnDemandLibraries)) {
        failure = QStringLiteral("Modul „%1“ patří k jiné verzi programu").arg(QString::fromStdString(path.string()));
        return nullptr;
    }
    return table;
}

} // namespace

const OnDemandLibraries& onDemandLibraries()
{
    static std::once_flag once;
    static const OnDemandLibraries* table = nullptr;
    static QString failure;
    std::call_once(once, [] { table = load(failure); });
    if (!table)
        throw MissingModuleError(QStringLiteral("%1; %2").arg(failure, QString::fromUtf8(fitsModule.without)));
    return *table;
}
