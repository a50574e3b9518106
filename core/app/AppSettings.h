#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// The app's configuration: "name = value" lines, '#' starts a comment line. Any setting can be
// overridden by the environment variable TOLVAR_<NAME>, which is read when the value is asked for.
class AppSettings {
  public:
    // Null when the file cannot be read; the reason then goes to *error when given.
    static std::optional<AppSettings> load(const std::string& path, std::string* error = nullptr);
    static AppSettings fromText(std::string_view text);

    std::string get(const std::string& name, const std::string& fallback = {}) const;
    // The value the text itself gives, whatever the environment says; "" when it gives none.
    std::string written(const std::string& name) const;
    static std::string environmentName(const std::string& name);

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace tolvar
