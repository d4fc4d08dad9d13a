/*
 * Turns the use of a dead or empty Ref into a stderr message followed by an abort. deadRefUsed
 * takes the return address captured by the Ref operator, asks sourceLine for the function and line
 * behind it, and prints the raw address if that yields nothing. The type name likewise falls back
 * to its mangled form, so a failed lookup costs detail but not the report.
 */
#include "engine/object/ref.h"

#include <cxxabi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine::detail {
namespace {

std::string demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// "function at file:line" of a code address, through addr2line (only ever run on the way to an abort, in
// debug builds); empty when that is not possible here.
std::string sourceLine(const void* address) {
#if defined(__linux__)
    Dl_info info{};
    // dladdr gives the module's load base, which the offset is measured from: address 0x5010 in a
    // module loaded at 0x4000 becomes 0x100f after the one-byte step back.
    if (!dladdr(address, &info) || !info.dli_fname) return "";
    // The return address points after the call; one byte back is inside it.
    auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    std::string module = info.dli_fname;
    if (module.empty() || module.find('/') == std::string::npos) module = "/proc/self/exe";
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -C -f -e '%s' 0x%zx 2>/dev/null", module.c_str(),
                  static_cast<std::size_t>(offset));
    FILE* pipe = popen(command, "r");
    if (!pipe) return "";
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
    auto newline = out.find('\n');
    if (newline == std::string::npos || out.find("??:") != std::string::npos) return "";
    std::string where = out.substr(newline + 1);
    while (!where.empty() && (where.back() == '\n' || where.back() == '\r')) where.pop_back();
    // Drops a trailing note, so "f" and "a.cpp:12 (discriminator 3)" become "f at a.cpp:12".
    auto discriminator = where.find(" (discriminator");
    if (discriminator != std::string::npos) where.erase(discriminator);
    return out.substr(0, newline) + " at " + where;
#else
    (void)address;
    return "";
#endif
}

}  // namespace

void deadRefUsed(const std::type_info& type, const char* how, const void* caller) {
    std::string where = sourceLine(caller);
    if (where.empty()) {
        char address[32];
        std::snprintf(address, sizeof address, "%p", caller);
        where = std::string("code address ") + address;
    }
    std::fprintf(stderr, "engine: a dead or empty Ref<%s> was used through %s in %s\n", demangled(type).c_str(), how,
                 where.c_str());
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
