// A sweep shared over the ranks of an MPI job. The runs go in blocks: within a block rank r takes the
// runs k with k % size == r on its threads; rank 0 gathers the block's records, merges them by index
// and hands them on in order, so that what it writes is the same bytes as one process writes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mpi.h>

#include "cli/sweep_run.h"

namespace duello::cli {

namespace {

// Runs per block: enough for every rank's threads to stay busy, few enough that rank 0 holds
// little more than one block of records at a time.
constexpr int64_t kRunsPerRankInBlock = 512;

bool LaunchedByMpi() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"})
        if (std::getenv(name)) return true;
    return false;
}

void FinalizeMpi() {
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (!finalized) MPI_Finalize();
}

// Records travel as bytes: fixed-size numbers in this machine's order (the ranks of one job run
// the same program), strings with their length first.
class Writer {
public:
    template <typename T>
    void Put(T value) {
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void PutText(const std::string& text) {
        Put<uint64_t>(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<char> bytes;
};

class Reader {
public:
    Reader(const char* data, std::size_t size) : p_(data), end_(data + size) {}
    template <typename T>
    T Get() {
        T value{};
        if (static_cast<std::size_t>(end_ - p_) >= sizeof value) std::memcpy(&value, p_, sizeof value);
        p_ += std::min<std::size_t>(sizeof value, static_cast<std::size_t>(end_ - p_));
        return value;
    }
    std::string GetText() {
        const auto size = std::min<uint64_t>(Get<uint64_t>(), static_cast<uint64_t>(end_ - p_));
        std::string text(p_, p_ + size);
        p_ += size;
        return text;
    }
    bool More() const { return p_ < end_; }

private:
    const char* p_;
    const char* end_;
};

void PutRecord(Writer& out, const SweepRecord& r) {
    out.Put<int64_t>(r.index);
    out.Put<int32_t>(r.level);
    out.Put<double>(r.noise);
    out.Put<uint32_t>(r.seed);
    out.Put<int32_t>(r.generationCount);
    out.Put<float>(r.finalCooperationRate);
    out.Put<uint64_t>(r.names.size());
    for (std::size_t i = 0; i < r.names.size(); ++i) {
        out.PutText(r.names[i]);
        out.Put<int32_t>(r.initialPopulations[i]);
        out.Put<int32_t>(r.finalPopulations[i]);
        out.Put<int64_t>(r.totals[i]);
    }
}

SweepRecord GetRecord(Reader& in) {
    SweepRecord r;
    r.index = in.Get<int64_t>();
    r.level = in.Get<int32_t>();
    r.noise = in.Get<double>();
    r.seed = in.Get<uint32_t>();
    r.generationCount = in.Get<int32_t>();
    r.finalCooperationRate = in.Get<float>();
    const auto n = std::min<uint64_t>(in.Get<uint64_t>(), kSelectionCapacity);
    for (uint64_t i = 0; i < n; ++i) {
        r.names.push_back(in.GetText());
        r.initialPopulations.push_back(in.Get<int32_t>());
        r.finalPopulations.push_back(in.Get<int32_t>());
        r.totals.push_back(in.Get<int64_t>());
    }
    DecideWinner(r);
    return r;
}

}  // namespace

bool BuiltWithMpi() { return true; }

SweepProcess CurrentProcess() {
    if (!LaunchedByMpi()) return {};
    int initialized = 0;
    MPI_Initialized(&initialized);
    if (!initialized) {
        // Only the main thread talks to MPI; the sweep's worker threads never do.
        int provided = 0;
        MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
        std::atexit(FinalizeMpi);
    }
    SweepProcess process;
    MPI_Comm_rank(MPI_COMM_WORLD, &process.rank);
    MPI_Comm_size(MPI_COMM_WORLD, &process.size);
    return process;
}

int AbortProcesses(const SweepProcess& process, int code) {
    if (process.size > 1) MPI_Abort(MPI_COMM_WORLD, code);
    return code;
}

SweepOutcome RunSweepProcesses(const SweepPlan& plan, int jobs, SweepControl& control,
                               const std::function<void(const SweepRecord&)>& sink,
                               const std::function<void(int64_t, int64_t)>& progress, const SweepProcess& process) {
    if (process.size <= 1) return RunSweep(plan, jobs, control, sink, progress);

    const int64_t total = plan.RunCount();
    const int64_t block = kRunsPerRankInBlock * process.size;
    const bool root = process.rank == 0;
    SweepOutcome outcome;
    int64_t handed = 0;
    for (int64_t begin = 0; begin < total; begin += block) {
        const int64_t end = std::min(total, begin + block);
        Writer mine;
        const SweepShare share{process.rank, process.size, begin, end};
        std::function<void(int64_t, int64_t)> local;
        // control.done counts this rank's runs of every block so far; the block's own are those past it.
        const int64_t doneBefore = control.done.load();
        if (root && progress)
            local = [&](int64_t done, int64_t) {
                // This rank's progress stands for every rank's: they take the same number of runs.
                progress(std::min(end, begin + (done - doneBefore) * process.size), total);
            };
        const SweepOutcome part = RunSweep(
            plan, jobs, control, [&](const SweepRecord& r) { PutRecord(mine, r); }, local, share);

        // Every rank learns whether any rank was cancelled, and the first refused run of the block.
        int64_t failedAt = std::numeric_limits<int64_t>::max();
        if (part.end == SweepEnd::kFailed) failedAt = share.First() + part.runs * share.parts;
        int64_t flags[2] = {part.end == SweepEnd::kCancelled || control.cancel.load() ? 1 : 0, failedAt};
        int64_t agreed[2] = {0, 0};
        MPI_Allreduce(&flags[0], &agreed[0], 1, MPI_INT64_T, MPI_MAX, MPI_COMM_WORLD);
        MPI_Allreduce(&flags[1], &agreed[1], 1, MPI_INT64_T, MPI_MIN, MPI_COMM_WORLD);

        // The refusal message travels with the records of the rank that refused the run.
        Writer trailer;
        trailer.PutText(part.end == SweepEnd::kFailed && failedAt == agreed[1] ? part.message : std::string());
        std::vector<char> payload = trailer.bytes;
        payload.insert(payload.end(), mine.bytes.begin(), mine.bytes.end());

        const int size = static_cast<int>(payload.size());
        std::vector<int> sizes(root ? static_cast<std::size_t>(process.size) : 0);
        MPI_Gather(&size, 1, MPI_INT, sizes.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
        std::vector<int> offsets;
        std::vector<char> all;
        if (root) {
            offsets.resize(sizes.size());
            int64_t sum = 0;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                offsets[i] = static_cast<int>(sum);
                sum += sizes[i];
            }
            all.resize(static_cast<std::size_t>(sum));
        }
        MPI_Gatherv(payload.data(), size, MPI_CHAR, all.data(), sizes.data(), offsets.data(), MPI_CHAR, 0,
                    MPI_COMM_WORLD);

        if (root) {
            std::vector<SweepRecord> records;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                Reader in(all.data() + offsets[i], static_cast<std::size_t>(sizes[i]));
                const std::string message = in.GetText();
                if (!message.empty()) outcome.message = message;
                while (in.More()) records.push_back(GetRecord(in));
            }
            std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
            for (const auto& r : records) {
                if (r.index >= agreed[1]) break;
                sink(r);
                ++handed;
            }
            if (progress) progress(std::min(end, agreed[1]), total);
        }
        if (agreed[1] != std::numeric_limits<int64_t>::max()) {
            outcome.end = SweepEnd::kFailed;
            break;
        }
        if (agreed[0]) {
            outcome.end = SweepEnd::kCancelled;
            break;
        }
    }
    outcome.runs = handed;
    return outcome;
}

}  // namespace duello::cli
