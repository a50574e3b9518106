/*
 * Turns a ValueMap into an XML property list and back. Writing recurses through appendValue and
 * appendDict, which call each other for nested maps; reading mirrors this with readValue and
 * readDict, once the text has parsed and nestsAtMost has bounded the depth. A null Value means
 * there is nothing to store: writers leave it out, and readers return it for numbers or elements
 * they do not understand, so that the entry is dropped. A document that is unusable as a whole
 * gives an empty map.
 */
#include "engine/store/ValueXml.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

void appendValue(pugi::xml_node parent, const Value& value);

void appendDict(pugi::xml_node parent, const ValueMap& map) {
    pugi::xml_node dict = parent.append_child("dict");
    for (const auto& [key, value] : map) {
        // Skipped together with its key, since readDict expects a value right after each key.
        if (value.isNull()) continue;
        dict.append_child("key").text().set(key.c_str());
        appendValue(dict, value);
    }
}

// Keys turn into text, 7 into "7", and the element is a plain dict, so the map reads back as a Map
// with string keys.
void appendIntKeyDict(pugi::xml_node parent, const IntValueMap& map) {
    ValueMap keyed;
    for (const auto& [key, value] : map)
        keyed.emplace(std::to_string(key), value);
    appendDict(parent, keyed);
}

// Shortest text that reads back as the same double.
std::string formatReal(double v) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

void appendValue(pugi::xml_node parent, const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            break;
        case Value::Type::Bool:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::Int:
            parent.append_child("integer").text().set(value.asInt());
            break;
        case Value::Type::Float:
        case Value::Type::Double:
            // The element name keeps the kind: 2.0 is written as the text "2" but still comes back
            // as a double, not an Int. A Float comes back as a double too.
            parent.append_child("real").text().set(formatReal(value.asDouble()).c_str());
            break;
        case Value::Type::String:
            parent.append_child("string").text().set(value.asString().c_str());
            break;
        case Value::Type::List: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asList()) {
                // Later items move up when a null is left out: 1, null, 3 is stored as 1, 3.
                if (!item.isNull()) appendValue(array, item);
            }
            break;
        }
        case Value::Type::Map:
            appendDict(parent, value.asMap());
            break;
        case Value::Type::IntKeyMap:
            appendIntKeyDict(parent, value.asIntKeyMap());
            break;
    }
}

Value readInteger(const char* text) {
    // strtoll signals overflow through errno but does not clear it, so an older ERANGE has to go
    // first.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE) return Value();
    // A whole number outside int is kept as a double: 3000000000 exceeds 2147483647 and gives
    // 3000000000.0.
    if (v < INT_MIN || v > INT_MAX) return Value(static_cast<double>(v));
    return Value(static_cast<int>(v));
}

Value readReal(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return Value();
    return Value(v);
}

Value readValue(pugi::xml_node node);

// True when no element lies more than `limit` levels below `root`. Walks without recursion, so a
// hostile file cannot exhaust the stack here either.
bool nestsAtMost(pugi::xml_node root, int limit) {
    // Counts levels below root, text nodes included: with plist, dict and string at 1, 2 and 3,
    // the string's text is at 4.
    int depth = 0;
    pugi::xml_node node = root.first_child();
    if (node) depth = 1;
    while (node && node != root) {
        if (depth > limit) return false;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // At the end of a branch, climb to the nearest node with a next sibling; arriving at root
        // instead ends the outer loop.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node != root) node = node.next_sibling();
    }
    return true;
}

ValueMap readDict(pugi::xml_node dict) {
    ValueMap map;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node valueNode = key.next_sibling();
        // The parser drops whitespace between elements, so the node after a key is its value.
        // Given key a, key b, string x, a has no value and is passed over, and b gets x.
        if (!valueNode || std::string_view(valueNode.name()) == "key") continue;
        Value value = readValue(valueNode);
        // When a key is repeated, the last value that can be read wins.
        if (!value.isNull()) map.insert_or_assign(key.text().get(), std::move(value));
    }
    return map;
}

Value readValue(pugi::xml_node node) {
    const std::string_view name = node.name();
    if (name == "string") return Value(std::string(node.text().get()));
    if (name == "integer") return readInteger(node.text().get());
    if (name == "real") return readReal(node.text().get());
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    if (name == "dict") return Value(readDict(node));
    if (name == "array") {
        ValueList items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value item = readValue(child);
            if (!item.isNull()) items.push_back(std::move(item));
        }
        return Value(std::move(items));
    }
    return Value();
}

}  // namespace

std::string valueMapToXml(const ValueMap& map) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    appendDict(plist, map);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

ValueMap valueMapFromXml(const std::string& xml) {
    pugi::xml_document doc;
    // Strings keep their exact bytes: whitespace-only text and carriage returns survive the trip.
    const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        logLine("value map XML unreadable: %s at offset %td", parsed.description(), parsed.offset);
        return {};
    }
    // The reader and the values it builds recurse once per level.
    if (!nestsAtMost(doc, kMaxValueXmlDepth)) {
        logLine("value map XML unreadable: nested deeper than %d levels", kMaxValueXmlDepth);
        return {};
    }
    pugi::xml_node root = doc.document_element();
    // The dict may sit inside plist or be the root itself; anything else gives an empty map.
    pugi::xml_node dict = std::string_view(root.name()) == "plist" ? root.child("dict") : root;
    if (std::string_view(dict.name()) != "dict") return {};
    return readDict(dict);
}

}  // namespace engine
