#include "sched/schedule.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/fields.h"
#include "data/tables.h"
#include "sched/calendar.h"
#include "sched/dates.h"
#include "sched/figure_fields.h"
#include "sched/label_hash.h"
#include "sched/outline_list.h"
#include "sched/recalc_rollback.h"
#include "sched/input_fields.h"
#include "sched/task_arithmetic.h"
#include "sched/task_links.h"
#include "sched/task_pass.h"

const char schedule_overflow_message[] = "Task duration exceeded internal calendar capacity.";

namespace {

// A task's resource names a resource (or another task's resource) over at
// most 10 characters, ending at a NUL.
bool same_label(const char* a, const char* b) {
    for (int i = 0; i < 10; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

// A label as the comparison above sees it: its bytes up to the first NUL,
// the rest zero, so that two labels that compare equal have equal keys.
struct label_key {
    char bytes[10];
    bool operator==(const label_key& o) const { return std::memcmp(bytes, o.bytes, 10) == 0; }
};

// The bytes below the lowest zero byte of `word` kept, the rest cleared;
// `ended` tells whether the word holds a zero byte.
uint64_t up_to_nul(uint64_t word, bool& ended) {
    const uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
    ended = zero != 0;
    if (!ended) return word;
    const int keep = __builtin_ctzll(zero) / 8;
    return keep == 0 ? 0 : word & (~0ull >> (64 - 8 * keep));
}

label_key key_of(const char* label) {
    auto [head, tail] = words_of(label);
    bool ended;
    head = up_to_nul(head, ended);
    if (ended)
        tail = 0;
    else if ((tail & 0xff) == 0)
        tail = 0;
    else if ((tail >> 8) == 0)
        tail &= 0xff;
    label_key key;
    std::memcpy(key.bytes, &head, 8);
    std::memcpy(key.bytes + 8, &tail, 2);
    return key;
}

bool failed() {
    recalc_pending = -1;
    return false;
}

// A recalculation of many tasks that cannot finish puts back every task it
// had already rescheduled.
bool failed(const recalc_rollback& before) {
    before.restore();
    return false;
}

// A day a schedule starts or ends on: a slot of the calendar when it lies
// in it (slot >= 0), else the day number of the date (every date the
// engine holds is the date of its day number). Small enough to be copied
// in one register.
struct day_point {
    int32_t slot = -1;
    int32_t day_number = 0;
};

day_point point_of(const date_value& d) {
    const int s = calendar_slot(d);
    if (slot_in_calendar(s)) return {s, 0};
    return {-1, d.day_number};
}

void write_point(char* field, const day_point& p) {
    if (p.slot >= 0) [[likely]]
        std::memcpy(field, counted_slot_text(p.slot), 6);
    else
        format_date(field, date_from_day_number(p.day_number));
}

// Whether the text written for the day reads back as the same day, and the
// day number it reads back as.
bool point_reads_back(const day_point& p) {
    if (p.slot >= 0) [[likely]]
        return counted_slot_reads_back(p.slot);
    const int year = date_from_day_number(p.day_number).year;
    return year >= first_date_year && year <= last_date_year;
}
int32_t day_number_of(const day_point& p) {
    return p.slot >= 0 ? counted_slot_day_number(p.slot) : p.day_number;
}

// What a task takes from its resource, read once per recalculation.
struct resource_figures {
    bool known = false;
    bool has_start = false;
    day_point start{};
    float efficiency = 1.0f; // the efficiency divided by 100: 100.00 for none given
    float rate = 0.0f;
};

resource_figures figures_of(const resource_rec& resource) {
    resource_figures f;
    f.known = true;
    date_value d{};
    f.has_start = parse_date(resource.start_date, d);
    if (f.has_start) f.start = point_of(d);
    // Each figure loaded as one word: the 8 bytes from each lie within the
    // resource record.
    static_assert(offsetof(resource_rec, sch_task_eff) + 8 <= sizeof(resource_rec));
    static_assert(offsetof(resource_rec, hourly_rate) + 8 <= sizeof(resource_rec));
    const float eff =
        read_cents_figure_in_record<sizeof resource.sch_task_eff>(resource.sch_task_eff);
    f.efficiency = eff / 100;
    f.rate = read_cents_figure_in_record<sizeof resource.hourly_rate>(resource.hourly_rate);
    return f;
}

// Per label of a recalculation: the first resource with it and the last
// task scheduled for it, with that task's end as it was written. Built
// once per recalculation, so that no task searches the tables.
struct label_entry {
    uint32_t pass = 0; // the entry belongs to the recalculation of this number
    label_key key{};
    int16_t resource = -1;
    int16_t last_task = -1;
    bool end_known = false; // `end` reads back from the stored end exactly
    day_point end{};
    long fraction = 0; // the end-day fraction as its field reads back
};

class label_table {
  public:
    void begin() {
        // Room for every label, the table at most half full.
        const auto labels_at_most = static_cast<size_t>(task_count) + resource_count;
        size_t size = entries_.empty() ? 1024 : entries_.size();
        while (size < 2 * labels_at_most + 1)
            size *= 2;
        if (size != entries_.size()) {
            entries_.assign(size, label_entry{});
            forms_.assign(size, label_form{});
            forms_mask_ = size - 1;
        }
        if (++pass_ == 0) { // after four thousand million passes, start the numbers again
            for (auto& e : entries_)
                e.pass = 0;
            for (auto& f : forms_)
                f.pass = 0;
            pass_ = 1;
        }
        if (figures_.size() < static_cast<size_t>(resource_count)) figures_.resize(resource_count);
        for (int r = 0; r < resource_count; ++r) {
            label_entry& e = entry(resource_table[r].label);
            if (e.resource < 0) {
                e.resource = static_cast<int16_t>(r);
                figures_[r] = figures_of(resource_table[r]);
                // The form of the first resource's own 10 bytes, which most
                // of its tasks' labels have: its first with all 10 bytes.
                add_form(resource_table[r].label, e, static_cast<int16_t>(r));
            }
        }
    }

    // The entry of a task's resource label, found by its 10 bytes as they
    // are: a task's label nearly always has the bytes of one seen before.
    // Each form of the bytes is looked up by the label once per
    // recalculation, and carries what gather_task_links wants to know: the
    // first resource with all 10 bytes (task_pass::resource_of).
    struct found_label {
        label_entry* entry;
        const resource_figures* figures; // of the entry's resource
        int16_t resource_of;
    };
    found_label find(const char* label) {
        const label_words words = words_of(label);
        for (size_t h = label_hash(label) & forms_mask_;; h = (h + 1) & forms_mask_) {
            label_form& f = forms_[h];
            if (f.pass != pass_) [[unlikely]]
                return first_of_form(f, label, words);
            if (f.head == words.head && f.tail == words.tail)
                return {f.entry, f.figures, f.resource_of};
        }
    }

    label_entry& entry(const char* label) {
        const label_key key = key_of(label);
        const size_t mask = entries_.size() - 1;
        for (size_t h = hash(key) & mask;; h = (h + 1) & mask) {
            label_entry& e = entries_[h];
            if (e.pass != pass_) {
                e = label_entry{};
                e.pass = pass_;
                e.key = key;
                return e;
            }
            if (e.key == key) return e;
        }
    }

    const resource_figures& figures(int16_t resource) const {
        static const resource_figures unknown{};
        return resource < 0 ? unknown : figures_[resource];
    }

  private:
    static size_t hash(const label_key& key) { return label_hash(key.bytes); }

    struct label_form {
        uint32_t pass = 0; // as label_entry::pass
        uint16_t tail = 0;
        int16_t resource_of = -1;
        uint64_t head = 0;
        label_entry* entry = nullptr;
        // Kept with the form, so that a task reaches its resource's
        // figures without going through the entry.
        const resource_figures* figures = nullptr;
    };

    void fill_form(label_form& f, const label_words& words, label_entry& e,
                   int16_t resource_of) {
        f.pass = pass_;
        f.head = words.head;
        f.tail = words.tail;
        f.entry = &e;
        f.figures = &figures(e.resource);
        f.resource_of = resource_of;
    }

    // A resource's form, put in before any task looks: no form of these
    // bytes is in the table yet (the bytes give the entry's label).
    void add_form(const char* label, label_entry& e, int16_t resource) {
        const label_words words = words_of(label);
        size_t h = label_hash(label) & forms_mask_;
        while (forms_[h].pass == pass_)
            h = (h + 1) & forms_mask_;
        fill_form(forms_[h], words, e, resource);
    }

    [[gnu::noinline]] found_label first_of_form(label_form& f, const char* label,
                                                const label_words& words) {
        label_entry& e = entry(label);
        // The first resource with the label up to its NUL is the first
        // with all 10 bytes too when its bytes are these; with none, no
        // resource has these 10 bytes either.
        const int16_t r = e.resource;
        fill_form(f, words, e,
                  r < 0                                                  ? int16_t{-1}
                  : std::memcmp(resource_table[r].label, label, 10) == 0 ? r
                                                                         : unknown_resource);
        return {f.entry, f.figures, f.resource_of};
    }

    uint32_t pass_ = 0;
    std::vector<label_form> forms_;
    size_t forms_mask_ = 0;
    std::vector<label_entry> entries_;
    std::vector<resource_figures> figures_;
};

label_table labels;
day_point today_point;

// Where a task starts: the end of the resource's previous task, the
// resource's start date, or today.
struct task_start {
    day_point day;
    double fraction;
};

// An end-day fraction as its field reads back, in hundredths, as the day's
// fraction: from a table for 0..99, the figures an end-day fraction holds,
// each the quotient itself.
constexpr auto fractions_of_a_day = [] {
    std::array<double, 100> quotients{};
    for (int k = 0; k < 100; ++k)
        quotients[static_cast<size_t>(k)] = k / 100.0;
    return quotients;
}();
inline double fraction_of_hundredths(long hundredths) {
    if (hundredths >= 0 && hundredths < 100) [[likely]]
        return fractions_of_a_day[static_cast<size_t>(hundredths)];
    return static_cast<double>(hundredths) / 100.0;
}

// The day of a previous task's end as its text reads, today when it does
// not read as a date.
day_point day_of_end_text(const char* end) {
    date_value d{};
    return parse_date(end, d) ? point_of(d) : today_point;
}

// The start after `previous`, what was written for the resource's previous
// task (none: the resource's start date or today).
[[gnu::always_inline]] inline task_start start_after(const schedule_fields* previous,
                                                     const resource_figures& resource) {
    if (previous)
        return {day_of_end_text(previous->est_end),
                fraction_of_hundredths(read_short_field(previous->end_day_fraction))};
    return {resource.known && resource.has_start ? resource.start : today_point, 0.0};
}

// The start in a pass over every task, where `carried` holds the last task
// placed for the label (last_task < 0: none yet), its end and end-day
// fraction as they read back. Nothing is written until the end: an end
// that does not read back as the same day is read from the text it will
// have.
[[gnu::always_inline]] inline task_start start_in_pass(const label_entry& carried,
                                                       const resource_figures& resource) {
    if (carried.last_task < 0) return start_after(nullptr, resource);
    task_start start{carried.end, fraction_of_hundredths(carried.fraction)};
    if (!carried.end_known) [[unlikely]] {
        char text[6];
        write_point(text, carried.end);
        start.day = day_of_end_text(text);
    }
    return start;
}

// The end of a schedule `whole` working days after its start; false when it
// would leave the calendar.
[[gnu::always_inline]] inline bool advance(const day_point& from, int64_t whole, day_point& end) {
    end = from;
    if (whole <= 0) return true;
    if (from.slot >= 0) {
        end.slot = counted_advance(from.slot, whole);
        return end.slot >= 0;
    }
    date_value d = date_from_day_number(from.day_number);
    if (!advance_counted_working_days(d, whole)) return false;
    end = point_of(d);
    return true;
}

// A task's results are written field by field from the last to the first,
// at `fields` (where the task record holds its adjusted hours remaining):
// every figure but the first is stored as one word ending with its field's
// last byte, which covers the end of the field before it, written next.
// The first field is written exactly, so nothing before the results is
// touched.
template <size_t Offset, size_t W>
[[gnu::always_inline]] inline void put_text(char* fields, uint64_t text) {
    static_assert(Offset + W <= sizeof(schedule_fields));
    if constexpr (Offset < 8 - W) {
        char bytes[8];
        std::memcpy(bytes, &text, 8);
        std::memcpy(fields + Offset, bytes + 8 - W, W);
    } else {
        store_text_ending_field<W>(fields + Offset, text);
    }
}
#define QUARN_PUT(fields, field, text)                                                             \
    put_text<offsetof(schedule_fields, field), sizeof(schedule_fields::field)>(fields, text)

// A schedule in two steps. The first takes only the task and its resource:
// hours remaining, age and costs (every field but the start, the end and
// the end-day fraction), and the working days the remaining hours take.
// The second places those days after the start, which depends on the
// resource's previous task. A pass over every task takes the first step
// for all tasks, then the second for each in table order, and writes every
// result at the end.
//
// The hours of a working day and today's day number, taken once: the
// fields written are text, which the compiler must assume may overwrite
// any figure in memory. No schedule can be computed on a day of 0 hours.
bool take_day_figures(day_figures& day) {
    day = {day_hours, today.day_number};
    return day.hours != 0;
}

// The first step in three parts (the inputs read, the arithmetic, the
// figures written), so that a pass can take each part for every task in
// its own short loop: a task's arithmetic is a long chain of divisions,
// and in a short loop the processor works on several tasks' chains at once.
[[gnu::always_inline]] inline void read_task_inputs(const task_rec& task, const day_figures& day,
                                                    const resource_figures& resource,
                                                    task_inputs& in) {
    in.efficiency = resource.efficiency;
    in.rate = resource.rate;
    task_field_values fields;
    read_task_fields(task, fields);
    in.pct = fields.pct;
    in.est = fields.est;
    in.act = fields.act;
    in.ot = fields.ot;
    in.adjust = task.adjust_work_days[0] == 'Y' ? -1 : 0;
    // A task whose entry date holds no date has no age.
    in.age = fields.entered_known ? day.today - fields.entered : 0;
}

[[gnu::always_inline]] inline void write_task_figures(const task_amounts& a, long age,
                                                      char* out, task_pass::costs& costs) {
    // From the last of these fields to the first (the end-day fraction, the
    // end and the start are written exactly, by write_placement).
    long read_back;
    const uint64_t predicted_text = shown_field_text<7>(a.predicted * 100, a.shown[0], read_back);
    costs.predicted = static_cast<int32_t>(read_back);
    // With no hours worked the final cost is the predicted cost rounded
    // again, nearly always the same figure: then its text is the same too.
    if (a.final_cost == a.predicted && !std::signbit(a.final_cost) == !std::signbit(a.predicted)) {
        QUARN_PUT(out, est_final_cost, predicted_text);
        costs.final_cost = costs.predicted;
    } else {
        QUARN_PUT(out, est_final_cost, shown_field_text<7>(a.final_cost * 100, a.shown[1], read_back));
        costs.final_cost = static_cast<int32_t>(read_back);
    }
    QUARN_PUT(out, incurred_cost, shown_field_text<7>(a.incurred * 100, a.shown[2], read_back));
    costs.incurred = static_cast<int32_t>(read_back);
    QUARN_PUT(out, predicted_cost, predicted_text);
    // An age of 0 is stored as blanks.
    QUARN_PUT(out, age, age == 0 ? figure_detail::every_byte(' ') : integer_field_text<3>(age));
    QUARN_PUT(out, adj_hrs_remaining, shown_field_text<6>(a.remaining * 100, a.shown[3], read_back));
}

#ifdef QUARN_LANES
// The figures a field shows in the usual case, or -1 (a sign, or more than
// the field holds), written by the general writer, exactly within the
// field, after the lanes have written them all. Also the costs as read back.
[[gnu::noinline]] void write_unusual_figures(const task_amounts& a, int lanes, char* out,
                                             task_pass::costs& costs) {
    auto& fields = *reinterpret_cast<schedule_fields*>(out);
    // Lane k's figure into its field when its bit is set, and what the
    // field reads back into `read_back` (a cost's, or none).
    const auto rewrite = [&](int k, auto& field, float figure, int32_t* read_back) {
        if ((lanes & (1 << k)) == 0) return;
        long shown;
        figure_detail::put_text_word(field, fixed_field_text<sizeof field>(figure * 100, shown));
        if (read_back) *read_back = static_cast<int32_t>(shown);
    };
    rewrite(0, fields.predicted_cost, a.predicted, &costs.predicted);
    rewrite(1, fields.est_final_cost, a.final_cost, &costs.final_cost);
    rewrite(2, fields.incurred_cost, a.incurred, &costs.incurred);
    rewrite(3, fields.adj_hrs_remaining, a.remaining, nullptr);
}
#endif

[[gnu::always_inline]] inline bool task_figures(const task_rec& task, const day_figures& day,
                                                const resource_figures& resource,
                                                char* out, task_pass::costs& costs,
                                                double& days) {
    task_inputs in;
    task_amounts a;
    read_task_inputs(task, day, resource, in);
    if (!task_arithmetic(in, day, a)) return false;
    write_task_figures(a, in.age, out, costs);
    days = a.days;
    return true;
}

// The second step: `days` working days from `start`, the task's end into
// `end`, and the end-day fraction as its field reads back and as its text.
struct placement {
    day_point start;
    day_point end;
    uint16_t fraction_text;
};
[[gnu::always_inline]] inline bool place_task(const task_start& start, double days,
                                              placement& placed, long& fraction_written) {
    const double total = start.fraction + days;
    if (!std::isfinite(total)) return false;
    const auto whole = static_cast<int64_t>(total);
    const double fraction = total - static_cast<double>(whole);
    placed.start = start.day;
    if (!advance(start.day, whole, placed.end)) return false;
    const uint64_t text = fixed_field_text<2>(fraction * 100, fraction_written);
    placed.fraction_text = static_cast<uint16_t>(text >> 48);
    return true;
}

// The start, the end and the end-day fraction into the results at `out`,
// after the figures.
[[gnu::always_inline]] inline void write_placement(const placement& placed, char* out) {
    std::memcpy(out + offsetof(schedule_fields, end_day_fraction), &placed.fraction_text, 2);
    write_point(out + offsetof(schedule_fields, est_end), placed.end);
    write_point(out + offsetof(schedule_fields, est_start), placed.start);
}

#ifdef QUARN_LANES
// A day's text as the first six bytes of a word: in the calendar's counts
// the two bytes after a slot's text are the next slot's or, after the
// last, the first of reads_back, so the word lies within the counts.
static_assert(offsetof(calendar_detail::working_day_counts, text) +
                  sizeof(calendar_detail::working_day_counts::text) + 2 <=
              sizeof(calendar_detail::working_day_counts));
inline void write_point_word(char* field, const day_point& p) {
    if (p.slot >= 0) [[likely]] {
        uint64_t word;
        std::memcpy(&word, counted_slot_text(p.slot), 8);
        std::memcpy(field, &word, 8);
    } else {
        format_date(field, date_from_day_number(p.day_number));
    }
}

// write_task_figures and write_placement in one, the four figures' digits
// laid out together in the vector lanes: the same bytes in the same fields.
// The fields are written from the first to the last, most as a word of 8
// bytes starting with the field, whose bytes past the field the next field
// then covers; the end-day fraction, the last, exactly.
[[gnu::always_inline]] inline void write_results_in_lanes(const task_amounts& a, long age,
                                                          const placement& placed, char* out,
                                                          task_pass::costs& costs) {
    // The age, its three bytes the first of a word of four (an age of 0 is
    // stored as blanks), worked out first: its general writer is a call,
    // which would spill the lanes' texts.
    static_assert(offsetof(schedule_fields, age) == 6 && sizeof(schedule_fields::age) == 3);
    const uint32_t age_text =
        age == 0                ? 0x20202020u
        : age > 0 && age < 1000 ? blanked_thousands[static_cast<size_t>(age)] >> 8
                                : static_cast<uint32_t>(integer_field_text<3>(age) >> 40);
    const __m128i shown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.shown));
    const four_lanes::figure_texts texts = four_lanes::unsigned_texts(shown);
    // The hours remaining, the last six bytes of the last text.
    static_assert(offsetof(schedule_fields, adj_hrs_remaining) == 0);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_si128(texts.last_two, 10));
    std::memcpy(out + 6, &age_text, 4);
    write_point_word(out + offsetof(schedule_fields, est_start), placed.start);
    write_point_word(out + offsetof(schedule_fields, est_end), placed.end);
    // The costs' texts, seven bytes each, moved to the first bytes of their
    // words.
    const __m128i first_two = _mm_srli_epi64(texts.first_two, 8);
    const __m128i last_two = _mm_srli_epi64(texts.last_two, 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + offsetof(schedule_fields, predicted_cost)),
                     first_two);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + offsetof(schedule_fields, incurred_cost)),
                     last_two);
    // The high half stored as it is (movhps, which any address takes).
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + offsetof(schedule_fields, est_final_cost)),
                  _mm_castsi128_ps(first_two));
    static_assert(offsetof(schedule_fields, est_final_cost) + 8 ==
                  offsetof(schedule_fields, end_day_fraction) + 1);
    std::memcpy(out + offsetof(schedule_fields, end_day_fraction), &placed.fraction_text, 2);
    // The costs as their fields read back: the magnitudes themselves, in
    // the order of task_pass::costs.
    static_assert(offsetof(task_pass::costs, incurred) == 4 &&
                  offsetof(task_pass::costs, final_cost) == 8);
    const __m128i in_order = _mm_shuffle_epi32(shown, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&costs), in_order);
    _mm_storeu_si32(&costs.final_cost, _mm_unpackhi_epi64(in_order, in_order));
    const int unusual = _mm_movemask_ps(_mm_castsi128_ps(shown));
    if (unusual != 0) [[unlikely]]
        write_unusual_figures(a, unusual, out, costs);
}
#endif
#undef QUARN_PUT

char* schedule_part(task_rec& task) {
    return task.adj_hrs_remaining;
}

schedule_fields schedule_of(const task_rec& task) {
    schedule_fields f;
    std::memcpy(&f, task.adj_hrs_remaining, sizeof f);
    return f;
}

// Schedules one task on its own: the previous task of its resource is the
// nearest one before it in the table, whatever its figures are.
bool compute_task_alone(int16_t index) {
    task_rec& task = task_table[index];
    const task_rec* previous = nullptr;
    for (int j = index - 1; j >= 0; --j) {
        if (same_label(task_table[j].resource, task.resource)) {
            previous = &task_table[j];
            break;
        }
    }
    const resource_figures& resource = labels.figures(labels.entry(task.resource).resource);
    schedule_fields before{};
    if (previous) before = schedule_of(*previous);
    // Written aside first: a task that cannot be placed keeps its results.
    schedule_fields out;
    char* const fields = reinterpret_cast<char*>(&out);
    placement placed{};
    task_pass::costs costs{};
    long fraction = 0;
    double days = 0;
    day_figures day{};
    if (!take_day_figures(day) || !task_figures(task, day, resource, fields, costs, days) ||
        !place_task(start_after(previous ? &before : nullptr, resource), days, placed,
                    fraction))
        return false;
    write_placement(placed, fields);
    std::memcpy(schedule_part(task), &out, sizeof out);
    file_changed = -1;
    return true;
}

void begin_recalc() {
    count_working_days();
    today_point = point_of(today);
    labels.begin();
}

bool walk_task_lines(int16_t line) {
    const recalc_rollback before;
    begin_recalc();
    for (int l = line; l >= 0 && l < outline_count && outline_list[l].kind == outline_kind::task;
         ++l)
        if (!compute_task_alone(outline_list[l].index)) return failed(before);
    return true;
}

// Per task, from one loop of a pass to the next: nothing is written to the
// tasks until every one is placed, so that a pass that cannot finish
// changes nothing.
std::vector<label_entry*> pass_entries;
std::vector<task_inputs> pass_inputs;
std::vector<task_amounts> pass_amounts;
std::vector<placement> pass_placements;
task_pass all_tasks_pass;

} // namespace

bool schedule_task(int16_t index) {
    if (index < 0 || index >= task_count) return true;
    begin_recalc();
    return compute_task_alone(index) || failed();
}

bool schedule_all_tasks(task_pass& pass) {
    begin_recalc();
    const auto n = static_cast<size_t>(task_count);
    pass.cost.resize(n);
    pass.end_day.resize(n);
    pass.resource_of.resize(n);
    pass_entries.resize(n);
    pass_inputs.resize(n);
    pass_amounts.resize(n);
    pass_placements.resize(n);
    // Taken once: every field written below is text, which the compiler
    // must assume may overwrite a vector's own pointers.
    task_pass::costs* const costs = pass.cost.data();
    int32_t* const end_days = pass.end_day.data();
    int16_t* const resource_of = pass.resource_of.data();
    label_entry** const entries = pass_entries.data();
    task_inputs* const inputs = pass_inputs.data();
    task_amounts* const amounts = pass_amounts.data();
    placement* const placements = pass_placements.data();
    task_rec* const tasks = task_table;
    const int16_t count = task_count;
    day_figures day{};
    if (count > 0 && !take_day_figures(day)) return failed();

    // First what each task takes from its own record and its resource.
    for (int16_t i = 0; i < count; ++i) {
        const label_table::found_label found = labels.find(tasks[i].resource);
        resource_of[i] = found.resource_of;
        entries[i] = found.entry;
        read_task_inputs(tasks[i], day, *found.figures, inputs[i]);
    }
    if (!every_task_arithmetic(inputs, count, day, amounts)) return failed();

    // Then, in table order, where each starts: each label carries the last
    // task placed for it and that task's end, so no task searches.
    for (int16_t i = 0; i < count; ++i) {
        label_entry& entry = *entries[i];
        long fraction = 0;
        if (!place_task(start_in_pass(entry, labels.figures(entry.resource)), amounts[i].days,
                        placements[i], fraction))
            return failed();
        const day_point end = placements[i].end;
        entry.fraction = fraction;
        entry.last_task = i;
        entry.end = end;
        entry.end_known = point_reads_back(end);
        end_days[i] = entry.end_known ? day_number_of(end) : task_pass::end_from_text;
    }

    // Every task placed: the results into the records.
    for (int16_t i = 0; i < count; ++i) {
        char* const fields = schedule_part(tasks[i]);
#ifdef QUARN_LANES
        write_results_in_lanes(amounts[i], inputs[i].age, placements[i], fields, costs[i]);
#else
        write_task_figures(amounts[i], inputs[i].age, fields, costs[i]);
        write_placement(placements[i], fields);
#endif
    }
    if (count > 0) file_changed = -1;
    conflicts_present = 0;
    return true;
}

bool recalc_all_tasks() {
    return schedule_all_tasks(all_tasks_pass);
}

bool recalc_group_from_line(int16_t line) {
    return walk_task_lines(line);
}

bool recalc_resource_group(int16_t resource) {
    for (int l = 0; l < outline_count; ++l) {
        if (outline_list[l].kind == outline_kind::resource && outline_list[l].index == resource)
            return walk_task_lines(static_cast<int16_t>(l + 1));
    }
    return true;
}
