/*
 * Holds the settings in a map that is filled from the file on first access and written back only
 * by flush(). Getters, setters and flush() go through values(), so none of them works on a map
 * that has not been loaded. setFilePath() and reload() reset loaded_, which makes the next access
 * read the file again.
 */
#include "engine/store/SettingsStore.h"

#include "engine/store/AtomicFile.h"
#include "engine/store/Files.h"

namespace engine {

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

const std::string& SettingsStore::filePath() {
    // Resolved once: a later change of Files' writable folder does not move a path already set.
    if (path_.empty()) path_ = Files::shared().writablePath() + kFileName;
    return path_;
}

void SettingsStore::setFilePath(const std::string& path) {
    path_ = path;
    values_.clear();
    loaded_ = false;
}

ValueMap& SettingsStore::values() {
    if (!loaded_) {
        removeStaleTemporaries(filePath());
        values_ = Files::shared().readValueMap(filePath());
        loaded_ = true;
    }
    return values_;
}

const Value* SettingsStore::find(const std::string& key, Value::Type type) {
    const ValueMap& map = values();
    const auto it = map.find(key);
    // The type must match exactly: an Int is not found as a Bool. The pointer leads into values_,
    // so use it before the map changes.
    return it == map.end() || it->second.type() != type ? nullptr : &it->second;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
    const Value* value = find(key, Value::Type::String);
    return value == nullptr ? fallback : value->asString();
}

bool SettingsStore::getBool(const std::string& key, bool fallback) {
    const Value* value = find(key, Value::Type::Bool);
    return value == nullptr ? fallback : value->asBool();
}

int SettingsStore::getInt(const std::string& key, int fallback) {
    const Value* value = find(key, Value::Type::Int);
    return value == nullptr ? fallback : value->asInt();
}

bool SettingsStore::contains(const std::string& key) {
    return values().contains(key);
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    values().insert_or_assign(key, Value(value));
}

void SettingsStore::setBool(const std::string& key, bool value) {
    values().insert_or_assign(key, Value(value));
}

void SettingsStore::setInt(const std::string& key, int value) {
    values().insert_or_assign(key, Value(value));
}

void SettingsStore::remove(const std::string& key) {
    values().erase(key);
}

bool SettingsStore::flush() {
    // Because values() loads first, a flush before any other access writes the file's own entries
    // back, not an empty map.
    return Files::shared().writeValueMap(values(), filePath());
}

void SettingsStore::reload() {
    loaded_ = false;
    values_.clear();
}

}  // namespace engine
