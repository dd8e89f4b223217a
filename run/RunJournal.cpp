/*
 * Keeps a run on disk as a sequence of records and brings it back into a session after a break.
 * RunJournal::Record acts on the event an operation has marked: the start record holds the whole
 * state, later step records hold all the figures but only the slots that changed, and RecordClock
 * stores little more than the seconds. ReplayJournal applies the records in order to one
 * JournaledRun, and ResumeRun puts that into the Session. Continue reopens the file with the
 * replayed run as the base for the next differences. The bytes carry no field names, so the
 * writing and reading functions must list the same fields in the same order.
 */
#include "RunJournal.h"

#include "platform/Crc32.h"
#include "platform/FileLookup.h"
#include "run/ModeRules.h"
#include "run/RunFlow.h"
#include "run/ServingOrder.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <unistd.h>

namespace znannia {

namespace {

constexpr std::string_view kMagic = "ZNANNIA RUN JOURNAL";
// Stands for the layout of the fields. A journal with another number is refused as foreign instead
// of being read into the wrong fields.
constexpr std::uint64_t kVersion = 1;
constexpr const char* kTaskFileName = "test.txt";
constexpr const char* kNamelessJournal = "_run";
// Checked on reading, before memory is taken for the text. Figure blocks and whole slots are
// stored as texts too, so the limit also holds for them.
constexpr std::size_t kMaxTextBytes = 1 << 20;
constexpr std::size_t kMaxListLength = 1024;

// The first byte of a record. The numbers are stored in files, so changing one would make existing
// journals unreadable.
enum class RecordKind : std::uint8_t { Start = 1, Step = 2, Clock = 3 };

// --- bytes ------------------------------------------------------------------------------------

/// Numbers as LEB128 varints (signed ones zigzagged), texts as a length and the bytes.
class ByteOut {
  public:
    void u8(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    void flag(bool v) { u8(v ? 1 : 0); }
    // Seven bits go into a byte, lowest first, with the top bit set while more follow: 300 becomes
    // AC 02 in hexadecimal.
    void u64(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    // Zigzag keeps small negative numbers short: 0, -1, 1, -2 are written as 0, 1, 2, 3. A plain
    // cast would turn -1 into ten bytes.
    void i64(std::int64_t v) {
        u64((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void text(std::string_view v) {
        u64(v.size());
        m_out.append(v);
    }
    // No length is written, so the array size is part of the layout: changing N shifts whatever
    // follows it in the record.
    template <class T, std::size_t N> void ints(const std::array<T, N>& values) {
        for (const T& v : values)
            i64(static_cast<std::int64_t>(v));
    }
    template <std::size_t N> void texts(const std::array<std::string, N>& values) {
        for (const std::string& v : values)
            text(v);
    }
    // Gives the buffer itself, so that a caller can append a ready body to it or move the bytes
    // out.
    std::string& bytes() { return m_out; }

  private:
    std::string m_out;
};

/// Reads what ByteOut wrote; every read past the end or out of its type's range makes the whole
/// read fail (ok() false), and gives zeros meanwhile.
class ByteIn {
  public:
    explicit ByteIn(std::string_view bytes) : m_in(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_in.size(); }
    std::uint8_t u8() {
        // The position stays at the end, so further reads fail the same way and never leave the
        // buffer.
        if (m_pos >= m_in.size()) return fail(), 0;
        return static_cast<std::uint8_t>(m_in[m_pos++]);
    }
    bool flag() {
        const std::uint8_t v = u8();
        // Other values fail, so a reader that has lost its place is likely to be caught early.
        if (v > 1) fail();
        return v == 1;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        // At most ten bytes, with shifts from 0 to 63. If the tenth still announces another one,
        // the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            if (!m_ok) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        return fail(), 0;
    }
    std::int64_t i64() {
        const std::uint64_t z = u64();
        // Undoes the zigzag: for 3 the half is 1 and the mask is all ones, which gives -2.
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    int i32() {
        const std::int64_t v = i64();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fail(), 0;
        return static_cast<int>(v);
    }
    std::string text() {
        const std::uint64_t n = u64();
        // The position does not pass the end, so the subtraction cannot wrap. The length is
        // compared with what is left before any bytes are copied.
        if (!m_ok || n > kMaxTextBytes || n > m_in.size() - m_pos) return fail(), std::string();
        std::string v(m_in.substr(m_pos, static_cast<std::size_t>(n)));
        m_pos += static_cast<std::size_t>(n);
        return v;
    }
    template <class T, std::size_t N> void ints(std::array<T, N>& values) {
        for (T& v : values) {
            const std::int64_t raw = i64();
            if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                raw > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                fail();
            // Stored even when out of range; the mark set by fail() stays, and the caller has to
            // check ok() before using the values.
            v = static_cast<T>(raw);
        }
    }
    template <std::size_t N> void texts(std::array<std::string, N>& values) {
        for (std::string& v : values)
            v = text();
    }
    void fail() { m_ok = false; }

  private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// --- what a record holds ----------------------------------------------------------------------

void putSettings(ByteOut& out, const TestSettings& s) {
    out.i64(s.workMode);
    out.i64(s.timeLimit);
    out.flag(s.personification);
    out.flag(s.sorting);
    out.flag(s.delayAfterTask);
    out.flag(s.noFreeNavigation);
    out.flag(s.reviewInComposedOrder);
    out.flag(s.showGrade);
    out.i64(s.gradingScale);
    out.flag(s.showPercent);
    out.i64(s.guessProbability);
    out.ints(s.weights);
    out.u64(s.intervals.size());
    for (const auto& [first, last] : s.intervals) {
        out.i64(first);
        out.i64(last);
    }
    out.ints(s.links);
    out.i64(s.password);
}

TestSettings getSettings(ByteIn& in) {
    TestSettings s;
    s.workMode = in.i32();
    s.timeLimit = in.i32();
    s.personification = in.flag();
    s.sorting = in.flag();
    s.delayAfterTask = in.flag();
    s.noFreeNavigation = in.flag();
    s.reviewInComposedOrder = in.flag();
    s.showGrade = in.flag();
    s.gradingScale = in.i32();
    s.showPercent = in.flag();
    s.guessProbability = in.i32();
    in.ints(s.weights);
    const std::uint64_t intervals = in.u64();
    // A count that is too large fails the read, so the loop below is not entered; the same ok()
    // test stops it early when the bytes run out.
    if (intervals > kMaxListLength) in.fail();
    // Drops any intervals a default TestSettings brings, so that only the stored ones remain.
    s.intervals.clear();
    for (std::uint64_t i = 0; in.ok() && i < intervals; ++i) {
        const int first = in.i32();
        const int last = in.i32();
        s.intervals.emplace_back(first, last);
    }
    in.ints(s.links);
    s.password = in.i32();
    return s;
}

/// The run state's figures and flags, everything but the per-position arrays.
std::string scalarsOf(const RunState& r) {
    ByteOut out;
    for (const std::int64_t v :
         {std::int64_t{r.mode}, std::int64_t{r.taskCount}, std::int64_t{r.position},
          std::int64_t{r.attemptedPoints}, std::int64_t{r.errorTotal}, std::int64_t{r.tasksReached},
          std::int64_t{r.creditBest}, std::int64_t{r.creditAttempt}, std::int64_t{r.hintsUsed},
          std::int64_t{r.elapsedSeconds}, std::int64_t{r.lastJumpSecond}, std::int64_t{r.finishSecond},
          std::int64_t{r.score120}, std::int64_t{r.grade}})
        out.i64(v);
    for (const bool f :
         {r.running, r.clockRunning, r.timedOut, r.answerComplete, r.awaitingOk, r.okArmed, r.skipArmed,
          r.holdForOk, r.walkThrough, r.modeSignActive, r.registrationPending, r.nameReady})
        out.flag(f);
    out.text(r.pupilName);
    out.text(r.pupilClass);
    return std::move(out.bytes());
}

// Takes the same order as scalarsOf. If two figures were swapped in one of the lists, the journal
// would still read without an error but fill the wrong fields.
void getScalars(ByteIn& in, RunState& r) {
    for (std::int32_t* v : {&r.mode, &r.taskCount, &r.position, &r.attemptedPoints, &r.errorTotal,
                            &r.tasksReached, &r.creditBest, &r.creditAttempt, &r.hintsUsed, &r.elapsedSeconds,
                            &r.lastJumpSecond, &r.finishSecond, &r.score120, &r.grade})
        *v = in.i32();
    for (bool* f : {&r.running, &r.clockRunning, &r.timedOut, &r.answerComplete, &r.awaitingOk, &r.okArmed,
                    &r.skipArmed, &r.holdForOk, &r.walkThrough, &r.modeSignActive, &r.registrationPending,
                    &r.nameReady})
        *f = in.flag();
    r.pupilName = in.text();
    r.pupilClass = in.text();
}

/// Slot k: its per-position values and the task record it holds.
std::string slotOf(const RunState& r, const TaskRecord& t, std::size_t k) {
    ByteOut out;
    out.flag(r.done[k]);
    out.i64(r.errorPoints[k]);
    out.i64(r.wrongPicks[k]);
    out.i64(r.countedPoints[k]);
    for (const bool m : r.marks[k])
        out.flag(m);
    out.ints(r.answerCodes[k]);
    out.flag(r.windowFlags[k]);
    out.flag(r.windowRight[k]);

    out.i64(static_cast<std::int64_t>(t.format));
    out.text(t.question);
    out.i64(t.itemCount);
    out.i64(t.points);
    out.i64(t.correctCount);
    out.texts(t.options);
    out.ints(t.optionLetters);
    out.texts(t.rightItems);
    out.ints(t.rightLetters);
    out.texts(t.keyTexts);
    for (const auto& v : t.variants)
        out.texts(v);
    out.ints(t.variantCounts);
    for (const auto& v : t.variantLetters)
        out.ints(v);
    out.i64(t.gapCount);
    out.i64(t.gapOptionCount);
    out.flag(t.noExtraRightItem);
    out.i64(t.servedOrder);
    out.text(t.answerRecord);
    return std::move(out.bytes());
}

// Writes straight into the run while it reads, so a failed read leaves the slot half filled.
// getStepBody then returns false and the replay ends as damaged.
void getSlot(ByteIn& in, RunState& r, TaskRecord& t, std::size_t k) {
    r.done[k] = in.flag();
    r.errorPoints[k] = in.i32();
    r.wrongPicks[k] = in.i32();
    r.countedPoints[k] = in.i32();
    for (bool& m : r.marks[k])
        m = in.flag();
    in.ints(r.answerCodes[k]);
    r.windowFlags[k] = in.flag();
    r.windowRight[k] = in.flag();

    const int format = in.i32();
    // Completion is the highest format accepted; one placed after it in the enumeration would be
    // refused until this bound moves.
    if (format < 0 || format > static_cast<int>(TaskFormat::Completion)) in.fail();
    t.format = static_cast<TaskFormat>(format);
    t.question = in.text();
    t.itemCount = in.i32();
    t.points = in.i32();
    t.correctCount = in.i32();
    in.texts(t.options);
    in.ints(t.optionLetters);
    in.texts(t.rightItems);
    in.ints(t.rightLetters);
    in.texts(t.keyTexts);
    for (auto& v : t.variants)
        in.texts(v);
    in.ints(t.variantCounts);
    for (auto& v : t.variantLetters)
        in.ints(v);
    t.gapCount = in.i32();
    t.gapOptionCount = in.i32();
    t.noExtraRightItem = in.flag();
    t.servedOrder = in.i32();
    t.answerRecord = in.text();
}

// Relies on Stop having the highest number among the events.
bool knownEvent(std::uint8_t code) {
    return code <= static_cast<std::uint8_t>(JournalEvent::Stop);
}

/// The body every start and step record shares: what happened, when, the generator, the figures
/// and the changed slots. Decoding applies it to `run`; false when it does not read.
bool getStepBody(ByteIn& in, JournaledRun& run, JournalStep& step) {
    const std::uint8_t event = in.u8();
    if (!knownEvent(event)) return false;
    step.event = static_cast<JournalEvent>(event);
    step.wallSeconds = in.i64();
    run.randomState = in.u64();
    // The figures get a reader of their own, so an error in them cannot run on into the slots, and
    // bytes left over count as damage too.
    const std::string scalars = in.text();
    ByteIn figures(scalars);
    getScalars(figures, run.run);
    if (!figures.ok() || !figures.atEnd()) return false;
    const std::uint64_t slots = in.u64();
    // Slot 0 is stored as well, so a full record has kTaskSlots + 1 entries.
    if (slots > kTaskSlots + 1) return false;
    for (std::uint64_t i = 0; i < slots && in.ok(); ++i) {
        const std::uint64_t k = in.u64();
        // Must be checked before the number is used as an index below.
        if (k > kTaskSlots) return false;
        const std::string bytes = in.text();
        ByteIn slot(bytes);
        getSlot(slot, run.run, run.tasks.slots[static_cast<std::size_t>(k)], static_cast<std::size_t>(k));
        if (!slot.ok() || !slot.atEnd()) return false;
    }
    step.slotsChanged = static_cast<int>(slots);
    // One past the last task is a valid position, since a completed run stands there: with 20
    // tasks, 21 is accepted and 22 is not.
    const RunState& r = run.run;
    // Figures no run reaches are no run of this program.
    if (r.taskCount < 0 || r.taskCount > kMaxTasks || r.position < 0 || r.position > r.taskCount + 1 ||
        r.elapsedSeconds < 0)
        return false;
    return in.ok();
}

// Returns the replay with the steps read so far. Its run may already hold parts of the bad record,
// so the status has to be checked before it is used.
JournalReplay damaged(JournalReplay replay, std::string why) {
    replay.status = JournalStatus::Damaged;
    replay.problem = std::move(why);
    return replay;
}

// Counts from 1 for the reader: index 4 is reported as record 5.
std::string whereText(std::size_t index) {
    return "запис " + std::to_string(index + 1) + " не читається";
}

} // namespace

std::string runJournalFileName(const std::string& resultName) {
    return (resultName.empty() ? std::string(kNamelessJournal) : resultName) + kRunJournalExtension;
}

// Counts from slot 1, as positions do, and clamps the stored count so that the range stays within
// the tasks.
int JournaledRun::tasksDone() const {
    const int n = std::clamp(run.taskCount, 0, kMaxTasks);
    return static_cast<int>(std::count(run.done.begin() + 1, run.done.begin() + 1 + n, true));
}

// The system clock can be set back between two calls, which is why ResumeRun adds time only when
// the present is later than the last record.
std::int64_t systemWallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Builds the run by laying each record over the result of those before it, so the records cannot
// be read singly or in another order.
JournalReplay ReplayJournal(std::string_view bytes) {
    JournalReplay replay;
    const RecordLogRead log = readRecordLog(bytes);
    replay.wholeBytes = log.wholeBytes;
    // A torn tail is not an error in itself: the whole records before it are still used, and
    // wholeBytes tells Continue where they end.
    replay.tornTail = log.end == RecordLogEnd::Torn;
    if (log.end == RecordLogEnd::Damaged)
        return damaged(std::move(replay), "пошкоджений запис після байта " + std::to_string(log.wholeBytes));
    if (log.records.empty()) {
        replay.status = JournalStatus::Empty;
        replay.problem = "жодного цілого запису";
        return replay;
    }
    JournaledRun& run = replay.run;
    for (std::size_t i = 0; i < log.records.size(); ++i) {
        ByteIn in(log.records[i]);
        const auto kind = static_cast<RecordKind>(in.u8());
        JournalStep step;
        if (i == 0) {
            // The magic text is read only when the first byte fits, so other files are reported as
            // foreign and not as damaged.
            if (kind != RecordKind::Start || in.text() != kMagic) {
                replay.status = JournalStatus::Foreign;
                replay.problem = "це не журнал прогону";
                return replay;
            }
            // Tested before the remaining fields are read, because their layout depends on it.
            if (const std::uint64_t version = in.u64(); version != kVersion) {
                replay.status = JournalStatus::Foreign;
                replay.problem = "журнал іншої версії програми (" + std::to_string(version) + ")";
                return replay;
            }
            JournalOrigin& o = run.origin;
            o.host = in.text();
            o.testSet = in.text();
            o.testName = in.text();
            o.testFileSize = in.u64();
            o.testFileCrc = static_cast<std::uint32_t>(in.u64());
            run.settings = getSettings(in);
            run.tasks.title = in.text();
            run.resultName = in.text();
            run.monitoringLetter = static_cast<char>(in.u8());
            step.kind = JournalStep::Kind::Start;
            // The start record carries all the slots, so the later steps have a complete run to
            // change. Bytes left over after the body also count as damage.
            if (!getStepBody(in, run, step) || !in.atEnd())
                return damaged(std::move(replay), "початковий запис не читається");
            run.startedWall = step.wallSeconds;
        } else if (kind == RecordKind::Step) {
            step.kind = JournalStep::Kind::Step;
            if (!getStepBody(in, run, step) || !in.atEnd()) return damaged(std::move(replay), whereText(i));
        } else if (kind == RecordKind::Clock) {
            step.kind = JournalStep::Kind::Clock;
            step.wallSeconds = in.i64();
            const int elapsed = in.i32();
            if (!in.ok() || !in.atEnd() || elapsed < 0) return damaged(std::move(replay), whereText(i));
            // A clock record moves only the seconds; the rest of the run stays as the last step
            // left it.
            run.run.elapsedSeconds = elapsed;
        } else {
            return damaged(std::move(replay), whereText(i));
        }
        // Taken after the record has been applied, so the step shows where the run stood
        // afterwards.
        step.position = run.run.position;
        step.elapsedSeconds = run.run.elapsedSeconds;
        run.lastWall = step.wallSeconds;
        // Clock records name no event, so the last real one is kept.
        if (step.kind != JournalStep::Kind::Clock) run.lastEvent = step.event;
        run.steps.push_back(step);
    }
    replay.status = JournalStatus::Usable;
    return replay;
}

// --- the writer -------------------------------------------------------------------------------

RunJournal::RunJournal(WallClock wall) : m_wall(wall ? std::move(wall) : WallClock(systemWallSeconds)) {}

namespace {

/// Whether slot k holds anything else than in the run before.
bool slotChanged(const RunState& a, const TaskTable& ta, const RunState& b, const TaskTable& tb,
                 std::size_t k) {
    // Has to compare whatever slotOf writes: a change in a field left out here would not reach the
    // journal until something else in the slot changed.
    return a.done[k] != b.done[k] || a.errorPoints[k] != b.errorPoints[k] ||
           a.wrongPicks[k] != b.wrongPicks[k] || a.countedPoints[k] != b.countedPoints[k] ||
           a.marks[k] != b.marks[k] || a.answerCodes[k] != b.answerCodes[k] ||
           a.windowFlags[k] != b.windowFlags[k] || a.windowRight[k] != b.windowRight[k] ||
           !(ta.slots[k] == tb.slots[k]);
}

} // namespace

// Writes the part that start and step records share and also moves the base for the next
// comparison, so it is to be called once for each record.
std::string RunJournal::stepRecord(const Session& s, JournalEvent event) {
    ByteOut out;
    out.u8(static_cast<std::uint8_t>(event));
    out.i64(m_wall());
    // Lets a resumed run go on from the same point of the random sequence.
    out.u64(s.random.state());
    out.text(scalarsOf(s.run));
    std::vector<std::size_t> changed;
    // The full-record flag is tested first, so a new journal is not compared with the run of an
    // earlier one.
    for (std::size_t k = 0; k <= kTaskSlots; ++k)
        if (m_everySlot || slotChanged(s.run, s.tasks, *m_lastRun, *m_lastTasks, k)) changed.push_back(k);
    out.u64(changed.size());
    for (const std::size_t k : changed) {
        out.u64(k);
        out.text(slotOf(s.run, s.tasks.slots[k], k));
        // Copying the changed slots is enough, because the others are already equal to the base.
        m_lastTasks->slots[k] = s.tasks.slots[k];
    }
    *m_lastRun = s.run;
    m_everySlot = false;
    return std::move(out.bytes());
}

FileOutcome RunJournal::append(const std::string& record) {
    m_lastRecordBytes = record.size();
    return m_log.append(record);
}

// The buffer is zeroed and one byte is held back, so the name ends with a zero even if it was cut.
// A failed call gives an empty name.
std::string thisHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The size and checksum tie the journal to the contents of the task file. If no test is open or
// the file cannot be read, they keep their defaults and no error is reported.
JournalOrigin journalOriginOf(const Session& s, const std::string& host) {
    JournalOrigin o;
    o.host = host;
    o.testSet = s.package.currentSet;
    o.testName = s.package.currentTestName;
    if (s.package.testOpen()) {
        if (const auto bytes =
                readFileBytes(resolvePath(std::filesystem::path(s.package.currentFolder) / kTaskFileName))) {
            o.testFileSize = bytes->size();
            o.testFileCrc = crc32(*bytes);
        }
    }
    return o;
}

// Lets go of any journal still open, builds the whole start record in memory and only then creates
// the file in the folder of the open test.
FileOutcome RunJournal::begin(const Session& s) {
    Release();
    if (!s.package.testOpen()) return FileOutcome::failure("no test is open");
    const JournalOrigin origin = journalOriginOf(s, thisHostName());
    ByteOut out;
    out.u8(static_cast<std::uint8_t>(RecordKind::Start));
    // From here to the monitoring letter the order is the one ReplayJournal reads for its first
    // record.
    out.text(kMagic);
    out.u64(kVersion);
    out.text(origin.host);
    out.text(origin.testSet);
    out.text(origin.testName);
    out.u64(origin.testFileSize);
    out.u64(origin.testFileCrc);
    putSettings(out, s.settings);
    out.text(s.tasks.title);
    out.text(s.resultName);
    out.u8(static_cast<std::uint8_t>(s.monitoringLetter));
    // Has to be set before stepRecord is called, as a new journal has no earlier record to differ
    // from.
    m_everySlot = true;
    // Joined without a length, because getStepBody goes on with the same reader that has read the
    // header.
    out.bytes() += stepRecord(s, JournalEvent::Start);

    const std::filesystem::path file =
        resolvePath(std::filesystem::path(s.package.currentFolder) / runJournalFileName(s.resultName));
    if (FileOutcome created = m_log.create(file); !created) return created;
    if (FileOutcome appended = append(out.bytes()); !appended) {
        // Without its start record the file could not be replayed, so it is not left behind.
        m_log.remove();
        return appended;
    }
    return {};
}

// Start opens a new journal and Stop deletes the current one, since a stopped run is not to be
// resumed. The other events, Finish among them, add a step.
FileOutcome RunJournal::Record(const Session& s, JournalEvent event) {
    switch (event) {
    case JournalEvent::None:
        return {};
    case JournalEvent::Start:
        return begin(s);
    case JournalEvent::Stop:
        return Remove();
    default:
        break;
    }
    // Without an open journal this reports success, so a run whose journal could not be created
    // goes on without an error at each step.
    if (!isOpen()) return {};
    ByteOut out;
    out.u8(static_cast<std::uint8_t>(RecordKind::Step));
    out.bytes() += stepRecord(s, event);
    return append(out.bytes());
}

// Cheap enough to write between steps: it leaves the slots and the comparison base alone, and it
// tells ResumeRun how far the clock had come.
FileOutcome RunJournal::RecordClock(const Session& s) {
    if (!isOpen()) return {};
    ByteOut out;
    out.u8(static_cast<std::uint8_t>(RecordKind::Clock));
    out.i64(m_wall());
    out.i64(s.run.elapsedSeconds);
    return append(out.bytes());
}

// Expects the replay of this same file: its wholeBytes mark where writing goes on, and its run
// becomes the base for the next record. If reopening fails, the old base is kept.
FileOutcome RunJournal::Continue(const std::filesystem::path& path, const JournalReplay& replay) {
    Release();
    if (FileOutcome opened = m_log.reopen(path, replay.wholeBytes); !opened) return opened;
    // The next record holds what changed from the journaled run.
    *m_lastRun = replay.run.run;
    *m_lastTasks = replay.run.tasks;
    m_everySlot = false;
    return {};
}

FileOutcome RunJournal::Remove() {
    if (!isOpen()) return {};
    return m_log.remove();
}

void RunJournal::Release() {
    m_log.close();
}

// --- resuming ---------------------------------------------------------------------------------

RunEffects ResumeRun(Session& s, const JournaledRun& j, const ResumeClock& clock) {
    // Restores what the journal holds. The settings come from it too, so the time limit and the
    // mode are those the run was started with.
    s.settings = j.settings;
    s.tasks = j.tasks;
    s.run = j.run;
    s.resultName = j.resultName;
    s.monitoringLetter = j.monitoringLetter;
    s.random.restoreState(j.randomState);
    // PrepareTaskPresentation, JumpToTask and PressOk all look at this flag, and no file is read
    // here that would set it.
    s.testLoaded = true;
    s.resultsOnShow = false;
    s.endScreenShown = false;
    s.endAnimationRunning = false;
    s.answerAreaEnabled = false;
    s.reviewFileName.clear();
    // The journal does not hold the choices begun in the answer area, so these start empty and the
    // task is presented afresh.
    s.sequence = SequencePick{};
    s.matching = MatchingChoice{};
    s.restoration = RestorationState{};

    RunState& run = s.run;
    const int limit = s.timeLimitSeconds();
    // Adds the time the program was down, if asked to: at second 100 with 50 seconds gone, the run
    // goes on at 150. A clock that was set back adds nothing.
    if (clock.ranWhileDown && run.running && run.clockRunning && clock.wallNow > j.lastWall) {
        const std::int64_t down = clock.wallNow - j.lastWall;
        // The sum is made in 64 bits and capped before it is narrowed. With a limit of 600 a long
        // break gives 601, which ShowNextOrFinish below takes as time up.
        run.elapsedSeconds = static_cast<int>(std::min<std::int64_t>(run.elapsedSeconds + down, limit + 1));
    }
    if (run.clockRunning && run.elapsedSeconds - 1 > limit) {
        // The time ran out: the clock stopped, as its tick stops it.
        run.clockRunning = false;
        run.running = false;
    }
    // What the window showed of the step in hand goes with it: it is shown again.
    run.answerComplete = false;
    // If this stayed up, PrepareTaskPresentation would arm OK although the answer it belonged to
    // is gone.
    run.awaitingOk = false;
    run.okArmed = false;
    run.windowFlags.fill(false);
    run.windowRight.fill(false);

    RunEffects fx;
    fx.greyRunMenus = true;
    fx.redrawDiagram = true;
    fx.showRunningResult = true;
    if (run.clockRunning) fx.clock = ClockChange::Start;
    // The state PrepareTaskPresentation leaves after a failed Credit attempt: the run is still on,
    // but at position 0.
    const bool creditWaiting = modeRules(s.mode()).wrongEndsAttempt && run.position == 0 && run.running;
    // Tested before the Credit wait, because a hint on the first task also leaves position 0 and
    // must move on, not restart.
    if (run.holdForOk) {
        // A result or a hint was on display: OK would move on now.
        run.holdForOk = false;
        run.position = NextPosition(run, run.position);
        fx.add(ShowNextOrFinish(s, run.position));
    } else if (creditWaiting) {
        // The losses of the failed attempt are still in errorTotal, so this shows its end message
        // again.
        fx.add(ShowNextOrFinish(s, run.position));
        // Set after ShowNextOrFinish and without waiting for a tick: with position 0 it lets
        // PressOk start the next attempt at once.
        run.awaitingOk = true;
        showOk(run, fx, OkPicture::Armed);
    } else {
        fx.add(ShowNextOrFinish(s, run.position));
    }
    return fx;
}

} // namespace znannia
