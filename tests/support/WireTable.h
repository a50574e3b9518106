#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestPaths.h"

// Requests and answers of the protocol worked out by tools/wire-table, outside the C++ code: the
// reference the app's signing and answer checks, the service's checks and the fixtures' own signer
// are all held to. Regenerate with tools/wire-table after changing the cases there.
namespace wire {

struct RequestCase {
    std::string name;
    std::map<std::string, std::string> params;  // with "baseUrl", the endpoint path
    std::string rn;
    std::int64_t epoch = 0;  // the second the request was made at
    std::string tsUtc;       // its timestamp in the UTC zone
    std::string cVal;
    std::string url;
};

struct TimestampCase {
    std::int64_t epoch = 0;
    std::string tsUtc;
};

struct AnswerCase {
    std::string name;
    int code = 0;
    std::string sent;       // the body as it travels
    std::string checkText;  // the text its check value is computed over
    std::string cVal;
    bool genuine = false;  // false: the check value was made over another text, the app must refuse it
    std::string envelope;  // the whole answer as it travels
};

struct Table {
    std::string apiBase;
    std::string signingKey;
    std::vector<RequestCase> requests;
    std::vector<TimestampCase> timestamps;
    std::vector<AnswerCase> answers;
};

inline Table loadTable() {
    std::ifstream file(testing_support::wireTablePath());
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject())
        throw std::runtime_error(std::string("cannot read ") + testing_support::wireTablePath());
    Table table;
    table.apiBase = doc["apiBase"].GetString();
    table.signingKey = doc["signingKey"].GetString();
    for (const auto& r : doc["requests"].GetArray()) {
        RequestCase request{r["name"].GetString(),  {},
                            r["rn"].GetString(),    r["epoch"].GetInt64(),
                            r["tsUtc"].GetString(), r["cVal"].GetString(),
                            r["url"].GetString()};
        for (const auto& p : r["params"].GetObject())
            request.params[p.name.GetString()] = p.value.GetString();
        table.requests.push_back(std::move(request));
    }
    for (const auto& t : doc["timestampsUtc"].GetArray())
        table.timestamps.push_back({t["epoch"].GetInt64(), t["ts"].GetString()});
    for (const auto& a : doc["answers"].GetArray()) {
        table.answers.push_back({a["name"].GetString(), a["code"].GetInt(), a["sent"].GetString(),
                                 a["checkText"].GetString(), a["cVal"].GetString(), a["genuine"].GetBool(),
                                 a["envelope"].GetString()});
    }
    return table;
}

inline const Table& table() {
    static const Table loaded = loadTable();
    return loaded;
}

// The zone the table's timestamps are written for; each test runs in a process of its own.
inline void useUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace wire
