// What a task's record gives its arithmetic: the hours worked, overtime,
// percentage and estimate as their fields read (in hundredths), and the day
// number of its entry date. Read field by field as everywhere else, and on
// x86-64 sixteen bytes at a time: the hours, overtime and percentage lie
// side by side, and so do the entry date and the estimate, so two loads
// classify every byte of them at once and one multiply-add per eight bytes
// turns their digits into pairs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/records.h"
#include "sched/dates.h"
#include "sched/figure_fields.h"
#include "sched/lanes.h"

struct task_field_values {
    int32_t act, ot, pct, est;
    bool entered_known; // the entry date holds a date
    int32_t entered;    // its day number
};

// The figures are each loaded as one word: the 8 bytes from each lie
// within the task record.
static_assert(offsetof(task_rec, percent_complete) + 8 <= sizeof(task_rec));
static_assert(offsetof(task_rec, est_working_hours) + 8 <= sizeof(task_rec));
static_assert(offsetof(task_rec, act_working_hours) + 8 <= sizeof(task_rec));
static_assert(offsetof(task_rec, ot_working_hours) + 8 <= sizeof(task_rec));

// A figure field of the task record through its own reader: every figure a
// field holds fits 32 bits.
template <size_t W> [[gnu::always_inline]] inline int32_t read_task_figure(const char (&field)[W]) {
    return static_cast<int32_t>(read_figure_in_record<W>(field));
}

// The entry date through the date reader.
inline void read_entry_date(const task_rec& task, task_field_values& v) {
    v.entered = 0;
    v.entered_known = parse_day_number(task.date_entered, v.entered);
}

// Each field through its own reader.
inline void read_fields_one_by_one(const task_rec& task, task_field_values& v) {
    v.act = read_task_figure(task.act_working_hours);
    v.ot = read_task_figure(task.ot_working_hours);
    v.pct = read_task_figure(task.percent_complete);
    v.est = read_task_figure(task.est_working_hours);
    read_entry_date(task, v);
}

#ifdef QUARN_LANES
namespace field_lanes {

// The two runs of sixteen bytes: hours, overtime and percentage (and a byte
// of the commit date), and entry date and estimate (and the first bytes of
// the results), both within the record.
constexpr size_t hours_run = offsetof(task_rec, act_working_hours);
static_assert(offsetof(task_rec, ot_working_hours) == hours_run + 6);
static_assert(offsetof(task_rec, percent_complete) == hours_run + 12);
static_assert(sizeof(task_rec::percent_complete) == 3);
constexpr size_t entry_run = offsetof(task_rec, date_entered);
static_assert(offsetof(task_rec, est_working_hours) == entry_run + 6);
static_assert(sizeof(task_rec::act_working_hours) == 6 && sizeof(task_rec::ot_working_hours) == 6);
static_assert(sizeof(task_rec::date_entered) == 6 && sizeof(task_rec::est_working_hours) == 6);
static_assert(entry_run + 16 <= sizeof(task_rec) && hours_run + 16 <= sizeof(task_rec));

// Sixteen bytes classified, one bit a byte, and their digits in pairs: each
// 32-bit lane k the digits of bytes 2k and 2k + 1 (0 for any other byte)
// times the lane's two weights.
struct run {
    uint32_t digit, blank, nul;
    alignas(16) int32_t pairs[8];
};

[[gnu::always_inline]] inline void read_run(const char* at, __m128i low_weights, __m128i high_weights, run& r) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
    r.digit = static_cast<uint32_t>(_mm_movemask_epi8(is_digit));
    r.blank = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    r.nul = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
    const __m128i digits = _mm_and_si128(values, is_digit);
    const __m128i zero = _mm_setzero_si128();
    _mm_store_si128(reinterpret_cast<__m128i*>(r.pairs),
                    _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), low_weights));
    _mm_store_si128(reinterpret_cast<__m128i*>(r.pairs + 4),
                    _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), high_weights));
}

// A figure field of a run: its first byte and its width.
struct run_field {
    unsigned first, width;
    constexpr uint32_t bytes() const { return ((1u << width) - 1) << first; }
};

// Whether every figure field of the run has a text the word reader takes
// as it stands: a NUL first (an empty field, 0 whatever follows; its first
// byte's bit set in `empty`), or blanks and then digits to its end (0 when
// all blanks). Anything else, a NUL after a digit or a blank among them, is
// left to the fields' own readers.
template <run_field... Fields>
[[gnu::always_inline]] inline bool plain_figures(const run& r, uint32_t& empty) {
    constexpr uint32_t starts = ((1u << Fields.first) | ...);
    constexpr uint32_t ends = ((1u << (Fields.first + Fields.width - 1)) | ...);
    empty = r.nul & starts;
    // The bytes of the fields that are not empty.
    const uint32_t live = ((((empty >> Fields.first) & 1) != 0 ? 0 : Fields.bytes()) | ...);
    // Each live byte a blank or a digit, and each of their digits but a
    // field's last followed by a digit.
    const uint32_t digits = r.digit & live;
    return ((digits | r.blank) & live) == live && (((digits & ~ends) << 1) & ~digits & live) == 0;
}

// A six-digit figure from pairs k, k + 1 and k + 2.
[[gnu::always_inline]] inline int32_t six_digits(const run& r, int k) {
    return r.pairs[k] * 10000 + r.pairs[k + 1] * 100 + r.pairs[k + 2];
}

[[gnu::always_inline]] inline void read_task_fields(const task_rec& task,
                                                   task_field_values& v) {
    const char* const record = reinterpret_cast<const char*>(&task);
    const __m128i tens = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    run hours, entry;
    // The percentage's last digit alone in the last pair: it is byte 14,
    // and byte 15 is the commit date's.
    read_run(record + hours_run, tens, _mm_setr_epi16(10, 1, 10, 1, 10, 1, 1, 0), hours);
    read_run(record + entry_run, tens, tens, entry);
    constexpr run_field act{0, 6}, ot{6, 6}, pct{12, 3}, entered{0, 6}, est{6, 6};
    uint32_t empty;
    if (plain_figures<act, ot, pct>(hours, empty)) [[likely]] {
        v.act = (empty & 1u << act.first) != 0 ? 0 : six_digits(hours, 0);
        v.ot = (empty & 1u << ot.first) != 0 ? 0 : six_digits(hours, 3);
        v.pct = (empty & 1u << pct.first) != 0 ? 0 : hours.pairs[6] * 10 + hours.pairs[7];
    } else {
        v.act = read_task_figure(task.act_working_hours);
        v.ot = read_task_figure(task.ot_working_hours);
        v.pct = read_task_figure(task.percent_complete);
    }
    if (plain_figures<est>(entry, empty)) [[likely]]
        v.est = empty != 0 ? 0 : six_digits(entry, 3);
    else
        v.est = read_task_figure(task.est_working_hours);

    // Six digits of a real day, as parse_day_number reads them first.
    dates_detail::six_digit_day day;
    if ((entry.digit & entered.bytes()) == entered.bytes() &&
        dates_detail::real_day(static_cast<unsigned>(entry.pairs[0]), entry.pairs[1],
                               static_cast<size_t>(entry.pairs[2]), day)) [[likely]] {
        v.entered_known = true;
        v.entered = dates_detail::day_number_of(day);
    } else {
        read_entry_date(task, v);
    }
}

} // namespace field_lanes
#endif

// The task's figures and entry date, as read_fields_one_by_one gives them.
[[gnu::always_inline]] inline void read_task_fields(const task_rec& task, task_field_values& v) {
#ifdef QUARN_LANES
    field_lanes::read_task_fields(task, v);
#else
    read_fields_one_by_one(task, v);
#endif
}
