#pragma once

// A seam between the program and one of its modules: a list of calls that
// the module defines and the program calls through a table, the module
// loaded the first time the program makes one of them (see
// module_loading.h). Each concern has a seam of its own, declared by one
// list, so that every call is written once:
//
//   #define MY_CALLS(CALL, SEAM) CALL(SEAM, Reply, name, (const Request& r), (r)) ...
//   TARMELOVA_DECLARE_SEAM(mySeam, MY_CALLS)
//
// declares, in namespace mySeam:
// - `Calls`, the table: a head that identifies it, then a pointer to each
//   call, in the list's order;
// - `module::name`, the module's own definition of each call, which the
//   module's source defines and TARMELOVA_DEFINE_SEAM_MODULE puts into the
//   table behind the module's entry point;
// - `name`, the program's call through the table, and `calls()`, the table,
//   which TARMELOVA_DEFINE_SEAM_CALLS defines for the program: the first
//   call loads the module and throws MissingModuleError, naming what is
//   missing, when it cannot.
//
// No exception crosses the boundary: the table holds the module's
// functions wrapped so that whatever they throw becomes the reply's
// failure, `ReplyType::failure(const char* why)`, which every reply type of
// a seam provides. The calls' types are those of the program and the module
// alike (the two are built from the same sources, with the same compiler and
// against the same Qt); a reply or request type must not have commas in its
// name, as it passes through a macro.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

// What a table begins with: the fingerprint of its seam's list of calls and
// the table's size, both checked by the program before it calls through a
// module's table, so that it never calls a module built from other sources.
struct SeamTableHead {
    std::uint64_t fingerprint;
    std::size_t size;
};

// FNV-1a of the text of a seam's declarations.
constexpr std::uint64_t seamFingerprint(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The module's entry point that returns the seam's table, by name.
#define TARMELOVA_SEAM_ENTRY(seam) tarmelovaCalls_##seam
#define TARMELOVA_SEAM_TEXT_OF(x) #x
#define TARMELOVA_SEAM_ENTRY_NAME(seam) TARMELOVA_SEAM_TEXT_OF(tarmelovaCalls_##seam)

// What a list expands to, each for one call.
#define TARMELOVA_SEAM_MEMBER(seam, ret, name, params, args) ret(*name) params;
#define TARMELOVA_SEAM_DECLARATION(seam, ret, name, params, args) ret name params;
#define TARMELOVA_SEAM_SIGNATURE(seam, ret, name, params, args) #ret " " #name #params ";"
#define TARMELOVA_SEAM_FORWARD(seam, ret, name, params, args)                                                   \
    ret seam::name params { return seam::calls().name args; }
#define TARMELOVA_SEAM_CAUGHT(seam, ret, name, params, args)                                                    \
    +[] params noexcept -> ret {                                                                                 \
        try {                                                                                                    \
            return seam::module::name args;                                                                      \
        } catch (const std::exception& e) {                                                                      \
            return ret::failure(e.what());                                                                       \
        } catch (...) {                                                                                          \
            return ret::failure("an unknown exception");                                                         \
        }                                                                                                        \
    },

// In the seam's header.
#define TARMELOVA_DECLARE_SEAM(seam, LIST)                                                                      \
    namespace seam {                                                                                             \
    struct Calls {                                                                                               \
        SeamTableHead head;                                                                                      \
        LIST(TARMELOVA_SEAM_MEMBER, seam)                                                                        \
    };                                                                                                           \
    inline constexpr std::uint64_t fingerprint = seamFingerprint(LIST(TARMELOVA_SEAM_SIGNATURE, seam));          \
    namespace module {                                                                                           \
    LIST(TARMELOVA_SEAM_DECLARATION, seam)                                                                       \
    }                                                                                                            \
    const Calls& calls();                                                                                        \
    LIST(TARMELOVA_SEAM_DECLARATION, seam)                                                                       \
    }

// In the module's source, once: its entry point, which returns the table.
#define TARMELOVA_DEFINE_SEAM_MODULE(seam, LIST)                                                                \
    extern "C" __attribute__((visibility("default"))) const void* TARMELOVA_SEAM_ENTRY(seam)()                  \
    {                                                                                                            \
        static const seam::Calls calls{{seam::fingerprint, sizeof(seam::Calls)}, LIST(TARMELOVA_SEAM_CAUGHT, seam)}; \
        return &calls;                                                                                           \
    }

// In the program's source, once: the table, loaded on first use from the
// module described by `onDemandModule` (an OnDemandModule), and the calls
// through it.
#define TARMELOVA_DEFINE_SEAM_CALLS(seam, LIST, onDemandModule)                                                 \
    const seam::Calls& seam::calls()                                                                             \
    {                                                                                                            \
        static const void* const table =                                                                         \
            loadSeamTable(onDemandModule, TARMELOVA_SEAM_ENTRY_NAME(seam), {seam::fingerprint, sizeof(seam::Calls)}); \
        return *static_cast<const seam::Calls*>(table);                                                          \
    }                                                                                                            \
    LIST(TARMELOVA_SEAM_FORWARD, seam)
