/*
 * Turns settings text into a map of names to values and answers lookups from it. load reads the
 * whole file and hands it to fromText, which does the parsing and cannot fail. get looks at the
 * environment on each call before the map, while written looks at the map alone.
 */
#include "AppSettings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolvar {
namespace {

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view trim(std::string_view text) {
    // isspace is undefined for negative values, which bytes of UTF-8 text can be where char is
    // signed.
    const auto isSpace = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<AppSettings> AppSettings::load(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string content;
    bool readFailed = file == nullptr;
    if (file) {
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            content.append(chunk, got);
        readFailed = std::ferror(file) != 0;
    }
    // Saved before fclose, which may overwrite errno.
    const int reason = errno;
    if (file) std::fclose(file);
    if (readFailed) {
        if (error) *error = "cannot read settings file " + path + ": " + std::strerror(reason);
        return std::nullopt;
    }
    return fromText(content);
}

AppSettings AppSettings::fromText(std::string_view text) {
    AppSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so "a = b=c" gives "a" the value "b=c". A repeated name
        // keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, equals));
        if (!name.empty()) settings.values_[std::string(name)] = std::string(trim(line.substr(equals + 1)));
    }
    return settings;
}

// "dataDir" becomes "TOLVAR_DATADIR", so names that differ only in case share one variable.
std::string AppSettings::environmentName(const std::string& name) {
    std::string variable = "TOLVAR_";
    for (const char ch : name)
        variable += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return variable;
}

std::string AppSettings::get(const std::string& name, const std::string& fallback) const {
    // A variable set to an empty string still overrides; only an unset one falls through to the
    // map.
    if (const char* overridden = std::getenv(environmentName(name).c_str())) return overridden;
    const auto found = values_.find(name);
    return found == values_.end() ? fallback : found->second;
}

std::string AppSettings::written(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

}  // namespace tolvar
