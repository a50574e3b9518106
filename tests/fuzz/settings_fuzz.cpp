// The app's settings file.
#include <cstdint>
#include <string_view>

#include "core/app/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tolvar::AppSettings settings =
        tolvar::AppSettings::fromText(std::string_view(reinterpret_cast<const char*>(data), size));
    // These names are asked for whatever the input held, so the lookup also runs for settings that
    // the text never mentions.
    for (const char* name : {"api_base", "web_base", "signing_key", "ca_file", "pinned_keys", "hotline"})
        settings.written(name);
    return 0;
}
