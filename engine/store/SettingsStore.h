#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// The app's key-value settings: values live in memory and reach the disk on flush(), as one XML
// property list in the writable directory. Reading a missing key, or a key that holds another type,
// gives the caller's default. Main thread only.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.xml";

    static SettingsStore& shared();

    // The file behind the store; by default kFileName in Files' writable directory, resolved on
    // first use. Setting a path drops the values in memory; they are read from the new file.
    const std::string& filePath();
    void setFilePath(const std::string& path);

    std::string getString(const std::string& key, const std::string& fallback = "");
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    bool contains(const std::string& key);

    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void remove(const std::string& key);

    // Writes every value atomically; false when the file could not be replaced.
    bool flush();
    // Forgets unsaved changes and reads the file again.
    void reload();

  private:
    ValueMap& values();
    const Value* find(const std::string& key, Value::Type type);

    std::string path_;
    ValueMap values_;
    bool loaded_ = false;
};

}  // namespace engine
