// The loaded schedule written for other programs: CSV (one row per task,
// RFC 4180, with a header row), JSON (the file, its resources and projects
// with their totals, and its tasks) and iCalendar (RFC 5545: one VEVENT per
// scheduled task over its estimated days, a VTODO for a task without them).
// Text is converted from code page 437 to UTF-8; dates are ISO 8601;
// hours and money have their two decimals, exactly as the records hold
// them.
#pragma once

#include <cstdint>
#include <string>

void export_csv(std::string& out);
void export_json(std::string& out);
// `stamp` (seconds since 1970, UTC) is the DTSTAMP of every component.
void export_ical(std::string& out, int64_t stamp);

// The UTF-8 text of a code page 437 field, without trailing blanks.
std::string field_utf8(const char* field, size_t width);
