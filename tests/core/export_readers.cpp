/*
 * Parses whole texts held in memory: CSV into rows, JSON into a tree of values and iCalendar into
 * nested components. Each reader moves an offset forward over the text and, at the first breach of
 * syntax, sets `error` and returns false; the output may then hold what was read so far. JSON is
 * read by recursive descent through json_reader, whose methods share one offset. iCalendar takes
 * two passes, first joining folded lines and then nesting components on a stack, followed by
 * checks of required properties that gather their complaints before failing.
 */
#include "export_readers.h"

#include <cctype>
#include <cstdlib>

// CSV ------------------------------------------------------------------------

bool read_csv(const std::string& text, std::vector<std::vector<std::string>>& rows,
              std::string& error) {
    rows.clear();
    size_t at = 0;
    while (at < text.size()) {
        std::vector<std::string> row;
        // One field per pass. After a comma the loop runs again even if the record ends there, so
        // a, followed by CRLF gives two fields, the second one empty.
        for (;;) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                ++at;
                for (;;) {
                    if (at >= text.size()) return error = "unterminated quoted field", false;
                    if (text[at] == '"') {
                        // A doubled quote is one quote of content and a single one closes the
                        // field, so "a""b" reads as a"b. Commas and line ends before the closing
                        // quote are content too.
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    field += text[at++];
                }
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\r') {
                    if (text[at] == '"' || text[at] == '\n')
                        return error = "quote or bare LF in an unquoted field", false;
                    field += text[at++];
                }
            }
            row.push_back(field);
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            // Text straight after a closing quote, as in "a"b, is refused here as well. At the end
            // of the text compare sees an empty piece and reports a difference without throwing,
            // since `at` is at most the size.
            if (text.compare(at, 2, "\r\n") != 0) return error = "record not ended by CRLF", false;
            at += 2;
            break;
        }
        if (!rows.empty() && row.size() != rows.front().size())
            return error = "record " + std::to_string(rows.size()) + " has another length", false;
        rows.push_back(row);
    }
    return true;
}

// JSON -----------------------------------------------------------------------

namespace {

// Holds references to the caller's text and error string, so it must not outlive them. `at` is the
// next unread byte, and a method moves it past what it has accepted.
struct json_reader {
    const std::string& s;
    size_t at = 0;
    std::string& error;

    bool fail(const std::string& why) {
        error = why + " at " + std::to_string(at);
        return false;
    }
    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t'))
            ++at;
    }
    bool word(const char* w) {
        const std::string text(w);
        if (s.compare(at, text.size(), text) != 0) return false;
        at += text.size();
        return true;
    }
    bool string_value(std::string& out) {
        if (at >= s.size() || s[at] != '"') return fail("string expected");
        ++at;
        for (;;) {
            if (at >= s.size()) return fail("unterminated string");
            // Unsigned, because a UTF-8 byte above 0x7F can be negative as a plain char and would
            // then be refused as a control character.
            const auto c = static_cast<unsigned char>(s[at++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at >= s.size()) return fail("escape at the end");
            const char e = s[at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (at + 4 > s.size()) return fail("short \\u escape");
                // The four digits are a hexadecimal code: 0041 gives 65, which is A. Codes from
                // 0x80 up are refused, as they would have to be encoded as UTF-8.
                const unsigned code = static_cast<unsigned>(std::strtoul(s.substr(at, 4).c_str(), nullptr, 16));
                at += 4;
                if (code < 0x80) out += static_cast<char>(code);
                else return fail("\\u escape above ASCII not expected here");
                break;
            }
            default: return fail("bad escape");
            }
        }
    }
    // Checks the grammar by hand because strtod also takes forms that JSON does not have, such as
    // hexadecimal and "inf".
    bool number_value(json_value& out) {
        const size_t start = at;
        if (at < s.size() && s[at] == '-') ++at;
        if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at])))
            return fail("digit expected");
        // A leading 0 ends the integer part. "012" is read as 0, and the 1 left over is refused by
        // the caller.
        if (s[at] == '0') ++at;
        else while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
        if (at < s.size() && s[at] == '.') {
            ++at;
            if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at])))
                return fail("digit expected after '.'");
            while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
        }
        if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
            ++at;
            if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
            if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at])))
                return fail("digit expected in exponent");
            while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
        }
        out.kind = json_value::number;
        out.number_text = s.substr(start, at - start);
        out.value = std::strtod(out.number_text.c_str(), nullptr);
        return true;
    }
    bool value(json_value& out, int depth) {
        // The outermost value has depth 0 and what it contains is one deeper, so this bounds the
        // recursion.
        if (depth > 32) return fail("too deep");
        blanks();
        if (at >= s.size()) return fail("value expected");
        const char c = s[at];
        if (c == '{') {
            ++at;
            out.kind = json_value::object;
            blanks();
            if (at < s.size() && s[at] == '}') return ++at, true;
            for (;;) {
                blanks();
                std::string key;
                if (!string_value(key)) return false;
                if (out.members.count(key)) return fail("repeated member " + key);
                blanks();
                if (at >= s.size() || s[at] != ':') return fail("':' expected");
                ++at;
                if (!value(out.members[key], depth + 1)) return false;
                blanks();
                if (at < s.size() && s[at] == ',') { ++at; continue; }
                if (at < s.size() && s[at] == '}') return ++at, true;
                return fail("',' or '}' expected");
            }
        }
        if (c == '[') {
            ++at;
            out.kind = json_value::array;
            blanks();
            if (at < s.size() && s[at] == ']') return ++at, true;
            for (;;) {
                // The item is added first and filled in place; the recursion touches just its own
                // contents, so the reference from back() stays valid. In "[1,]" the pass after the
                // comma meets the bracket and fails with "digit expected".
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
                blanks();
                if (at < s.size() && s[at] == ',') { ++at; continue; }
                if (at < s.size() && s[at] == ']') return ++at, true;
                return fail("',' or ']' expected");
            }
        }
        if (c == '"') {
            out.kind = json_value::string;
            return string_value(out.text);
        }
        if (word("true")) return out.kind = json_value::boolean, out.flag = true, true;
        if (word("false")) return out.kind = json_value::boolean, out.flag = false, true;
        if (word("null")) return out.kind = json_value::null, true;
        return number_value(out);
    }
};

} // namespace

const json_value& json_value::operator[](const std::string& key) const {
    // An absent member gives a shared null value that lives until the program ends, so chained
    // lookups need no checks. A member written as null looks the same.
    static const json_value missing;
    auto it = members.find(key);
    return it == members.end() ? missing : it->second;
}

bool read_json(const std::string& text, json_value& out, std::string& error) {
    json_reader reader{text, 0, error};
    if (!reader.value(out, 0)) return false;
    reader.blanks();
    if (reader.at != text.size()) return reader.fail("text after the value");
    return true;
}

// iCalendar ------------------------------------------------------------------

namespace {

bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in lead position gives 0 and is refused.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string unescape_text(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // An escaped n or N becomes a line feed, and another escaped character stands for itself,
        // so "a\,b" gives "a,b". A backslash at the very end is kept.
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char e = v[++i];
            out += (e == 'n' || e == 'N') ? '\n' : e;
        } else {
            out += v[i];
        }
    }
    return out;
}

} // namespace

std::string ical_component::one(const std::string& property, std::string& error) const {
    std::string found;
    int count = 0;
    for (const auto& [key, value] : properties) {
        const std::string key_name = key.substr(0, key.find(';'));
        if (key_name == property) {
            found = value;
            ++count;
        }
    }
    // Appended, not assigned, so that one string can gather the complaints of several calls.
    if (count != 1)
        error += name + " has " + std::to_string(count) + " " + property + " properties; ";
    return found;
}

bool read_ical(const std::string& text, ical_component& calendar, std::string& error) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return error = "last line not ended by CRLF", false;
        std::string physical = text.substr(at, end - at);
        at = end + 2;
        if (physical.find_first_of("\r\n") != std::string::npos)
            return error = "bare CR or LF inside a line", false;
        // The limit is for lines as written, without their CRLF, so it is tested before unfolding.
        if (physical.size() > 75) return error = "line longer than 75 octets: " + physical, false;
        // Tested line by line: a character folded in the middle would look valid again once the
        // halves were joined.
        if (!valid_utf8(physical)) return error = "a line splits a UTF-8 sequence", false;
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            if (lines.empty()) return error = "continuation without a line", false;
            // Just the one blank that marks the fold is dropped; further blanks are content.
            lines.back() += physical.substr(1);
        } else {
            if (physical.empty()) return error = "empty line", false;
            lines.push_back(physical);
        }
    }
    // The open components, outermost first. On END a component is moved to its parent's children;
    // the outermost becomes `calendar` instead, after which no more lines are accepted.
    std::vector<ical_component> stack;
    bool done = false;
    for (const std::string& line : lines) {
        if (done) return error = "content after END:VCALENDAR", false;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return error = "no name: " + line, false;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        for (char c : key.substr(0, key.find(';')))
            if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
                return error = "bad property name: " + key, false;
        if (key == "BEGIN") {
            stack.push_back(ical_component{value, {}, {}});
        } else if (key == "END") {
            if (stack.empty() || stack.back().name != value)
                return error = "END:" + value + " does not close the open component", false;
            // Moved out before pop_back destroys the element; stack.back() below is then the
            // parent.
            ical_component closed = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                calendar = std::move(closed);
                done = true;
            } else {
                stack.back().children.push_back(std::move(closed));
            }
        } else {
            if (stack.empty()) return error = "property outside a component", false;
            stack.back().properties.emplace(key, unescape_text(value));
        }
    }
    if (!done || calendar.name != "VCALENDAR") return error = "no complete VCALENDAR", false;
    // From here on problems are collected, so that a failing test shows them together.
    std::string missing;
    (void)calendar.one("VERSION", missing);
    (void)calendar.one("PRODID", missing);
    for (const ical_component& c : calendar.children) {
        if (c.name != "VEVENT" && c.name != "VTODO") missing += "unexpected " + c.name + "; ";
        (void)c.one("UID", missing);
        const std::string stamp = c.one("DTSTAMP", missing);
        // The form is 16 characters, as in 20270315T080000Z, with T at index 8 and Z at 15. The
        // size is tested first, which keeps both indexes in range.
        if (stamp.size() != 16 || stamp[8] != 'T' || stamp[15] != 'Z')
            missing += "DTSTAMP not a UTC date-time: " + stamp + "; ";
    }
    if (!missing.empty()) return error = missing, false;
    return true;
}
