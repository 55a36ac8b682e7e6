/*
 * Finds the program's on-demand modules and loads one to hand back its table of functions.
 * moduleFolders works out where to look from the program's canonical path, findModule takes the
 * first folder that holds the file, and loadSeamTable opens the file, calls its entry point and
 * checks the table's head before returning it. Every failure becomes a MissingModuleError whose
 * message ends with what cannot be done without the module.
 */
#include "on_demand/module_loading.h"

#include <QString>

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

namespace {

std::filesystem::path program()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
    // An empty path when /proc/self/exe cannot be resolved; moduleFolders then offers no folder at
    // all.
    return error ? std::filesystem::path() : path;
}

// Whether a path lies inside a folder (both canonical).
bool inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // mismatch stops at the first component that differs, so the path is inside only when every
    // component of the folder matched: /a/b against /a/b/c/prog is inside, /a/bc/prog is not.
    return f == folder.end();
}

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

MissingModuleError failure(const OnDemandModule& module, const QString& what)
{
    return MissingModuleError(QStringLiteral("%1; %2").arg(what, QString::fromUtf8(module.without)));
}

} // namespace

std::vector<std::filesystem::path> moduleFolders()
{
    const std::filesystem::path self = program();
    if (self.empty())
        return {};
    std::vector<std::filesystem::path> folders{
        (self.parent_path() / TARMELOVA_MODULE_DIR_RELATIVE).lexically_normal()};
    std::error_code error;
    const std::filesystem::path tree = std::filesystem::canonical(TARMELOVA_BUILD_TREE, error);
    // Only a program whose canonical path lies under the build tree gets the build's own folder,
    // and it is searched after the one beside the program.
    if (!error && inside(self, tree))
        folders.emplace_back(TARMELOVA_MODULE_DIR_BUILT);
    return folders;
}

std::filesystem::path findModule(const char* file)
{
    for (const std::filesystem::path& folder : moduleFolders()) {
        std::error_code error;
        if (std::filesystem::exists(folder / file, error))
            return folder / file;
    }
    return {};
}

const void* loadSeamTable(const OnDemandModule& module, const char* entryPoint, SeamTableHead head)
{
    const std::filesystem::path path = findModule(module.file);
    if (path.empty()) {
        const std::vector<std::filesystem::path> folders = moduleFolders();
        const QString where = folders.empty() ? QString() : QStringLiteral(" ve složce „%1“").arg(text(folders.front()));
        throw failure(module, QStringLiteral("Chybí modul %1%2").arg(QString::fromUtf8(module.file), where));
    }
    // Loaded for good: its functions are called until the program ends.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw failure(module, QStringLiteral("Modul %1 nelze načíst (%2)")
                                  .arg(QString::fromUtf8(module.file), QString::fromLocal8Bit(dlerror())));
    const auto entry = reinterpret_cast<const void* (*)()>(dlsym(handle, entryPoint));
    const auto* table = entry ? static_cast<const SeamTableHead*>(entry()) : nullptr;
    // The fingerprint and the size must both equal what this program expects, so a module whose
    // table is laid out differently throws instead of being called through.
    if (!table || table->fingerprint != head.fingerprint || table->size != head.size)
        throw failure(module, QStringLiteral("Modul „%1“ patří k jiné verzi programu").arg(text(path)));
    return table;
}
