// A stand-in instance library: starts only the automatic instance.
#include <cstdint>
#include <string>

extern "C" __attribute__((visibility("default"))) std::int32_t LocalDBStartInstance(const char16_t* name, std::uint32_t flags,
                                                                                 char16_t*, std::uint32_t*)
{
    return name && std::u16string(name) == u"MSSQLLocalDB" && flags == 0 ? 0 : static_cast<std::int32_t>(0x89C5011Du);
}
