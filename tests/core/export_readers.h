// Strict readers of what quarn --export writes, for the tests that read it
// back: CSV as RFC 4180 has it, JSON as RFC 8259 has it, iCalendar as RFC
// 5545 has it. Each refuses (with a reason) what its standard does not
// allow rather than guessing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// CSV: records ending in CRLF, fields quoted (with "" for a quote) or
// bare (no quote, comma, CR or LF); every record as long as the first.
bool read_csv(const std::string& text, std::vector<std::vector<std::string>>& rows,
              std::string& error);

struct json_value {
    enum kind_t { null, boolean, number, string, array, object } kind = null;
    bool flag = false;
    double value = 0;
    std::string number_text; // the number as written
    std::string text;
    std::vector<json_value> items;
    std::map<std::string, json_value> members;
    const json_value& operator[](const std::string& key) const;
};
bool read_json(const std::string& text, json_value& out, std::string& error);

// iCalendar: CRLF lines of at most 75 octets, folded lines unfolded, each
// component's properties by name (values unescaped), components nested.
struct ical_component {
    std::string name;
    std::multimap<std::string, std::string> properties; // "NAME;PARAMS" -> value
    std::vector<ical_component> children;
    // The one value of a property (by name without parameters); "" and a
    // failure noted in `error` when it is missing or repeated.
    std::string one(const std::string& property, std::string& error) const;
};
bool read_ical(const std::string& text, ical_component& calendar, std::string& error);
