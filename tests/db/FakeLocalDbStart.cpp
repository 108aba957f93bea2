// A stand-in LocalDB instance library whose start answer the test chooses:
// $VX_FAKE_LOCALDB_START holds the result in hexadecimal (0 when unset).
#include <cstdint>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) std::int32_t LocalDBStartInstance(const char16_t*, std::uint32_t,
                                                                                 char16_t*, std::uint32_t*)
{
    const char* forced = std::getenv("VX_FAKE_LOCALDB_START");
    return forced != nullptr ? static_cast<std::int32_t>(std::strtoul(forced, nullptr, 16)) : 0;
}
