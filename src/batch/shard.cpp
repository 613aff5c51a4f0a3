/*
 * Turns the --shard value into a shard index and count on BatchOptions, either from "K/N" text or,
 * for "slurm", from a Slurm job array's environment variables; both paths end in set_shard's range
 * check. shard_positions then picks every count-th input starting at the index. The summary name
 * and the "# shard:" line tie a shard's output to the whole series, and read_shard_line reads the
 * series' input count back from that line.
 */
#include "shard.h"

#include <charconv>
#include <climits>

namespace {

// A whole number from 0, the whole text.
bool whole(const std::string& text, long& value) {
    // Accepts only text that from_chars reads to its end as a long of 0 or more: "12" passes,
    // while "", "-3", "1x" and "+1" fail. A value too large for long fails through ec.
    const char* last = text.data() + text.size();
    const auto r = std::from_chars(text.data(), last, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == last && value >= 0;
}

std::string set_shard(long index, long count, BatchOptions& o) {
    // Counts above INT_MAX are refused because BatchOptions keeps them as int. The index needs no
    // lower check, since both callers only pass values from 0. Example: "3/3" fails, with shards
    // counted from 0 to 2.
    if (count < 1 || count > INT_MAX) return "the number of shards must be from 1";
    if (index >= count)
        return "shard " + std::to_string(index) + " of " + std::to_string(count) +
               ": shards are counted from 0 to " + std::to_string(count - 1);
    o.shard_index = static_cast<int>(index);
    o.shard_count = static_cast<int>(count);
    return "";
}

}  // namespace

std::string shard_into(const std::string& value, BatchOptions& o) {
    // "slurm" only sets a flag here; the index and count are left for shard_from_slurm.
    if (value == "slurm") {
        o.shard_slurm = true;
        return "";
    }
    // Splits at the first slash, so "1/2/3" fails because "2/3" is not a whole number.
    const std::size_t slash = value.find('/');
    long index = 0, count = 0;
    if (slash == std::string::npos || !whole(value.substr(0, slash), index) ||
        !whole(value.substr(slash + 1), count))
        return "'" + value + "' is not K/N (shard K of N, from 0) or slurm";
    return set_shard(index, count, o);
}

std::string shard_from_slurm(BatchOptions& o, const Environment& env) {
    const auto number = [&](const char* name, long& value) {
        const char* text = env(name);
        return text && whole(text, value);
    };
    // min defaults to 0 and step to 1 when their variables are unset; a variable that is set but
    // unreadable is an error rather than falling back to the default.
    long id = 0, min = 0, step = 1, count = 0, max = 0;
    if (!number("SLURM_ARRAY_TASK_ID", id))
        return "SLURM_ARRAY_TASK_ID is not set: run it as a task of a job array (sbatch --array)";
    if (env("SLURM_ARRAY_TASK_MIN") && !number("SLURM_ARRAY_TASK_MIN", min))
        return "SLURM_ARRAY_TASK_MIN is not a whole number";
    if (env("SLURM_ARRAY_TASK_STEP") && (!number("SLURM_ARRAY_TASK_STEP", step) || step < 1))
        return "SLURM_ARRAY_TASK_STEP is not a whole number from 1";
    if (!number("SLURM_ARRAY_TASK_COUNT", count)) {
        if (!number("SLURM_ARRAY_TASK_MAX", max))
            return "neither SLURM_ARRAY_TASK_COUNT nor SLURM_ARRAY_TASK_MAX is set";
        // Without a count, the tasks run from min to max in steps: min 1, max 10, step 3 gives
        // (10-1)/3+1 = 4 tasks, ids 1, 4, 7, 10. A max below min gives 0, which set_shard refuses.
        count = max >= min ? (max - min) / step + 1 : 0;
    }
    // The id must be one of the array's steps. In the array above, id 7 becomes shard (7-1)/3 = 2
    // of 4.
    if (id < min || (id - min) % step != 0)
        return "SLURM_ARRAY_TASK_ID " + std::to_string(id) + " is not a task of the array";
    const std::string e = set_shard((id - min) / step, count, o);
    return e.empty() ? e : "the job array's variables give " + e;
}

std::vector<std::size_t> shard_positions(std::size_t inputs, int index, int count) {
    std::vector<std::size_t> positions;
    // A count of 0 means unsharded: it starts at 0 with step 1, so every position is returned.
    // Index 1 of 3 over 7 inputs gives positions 1 and 4.
    const std::size_t first = count > 0 ? static_cast<std::size_t>(index) : 0;
    const std::size_t step = count > 0 ? static_cast<std::size_t>(count) : 1;
    for (std::size_t i = first; i < inputs; i += step) positions.push_back(i);
    return positions;
}

std::string shard_summary_name(int index, int count) {
    return "summary." + std::to_string(index) + "-of-" + std::to_string(count) + ".tsv";
}

std::string shard_line(int index, int count, std::size_t inputs) {
    return "# shard: " + std::to_string(index) + " of " + std::to_string(count) + ", series of " +
           std::to_string(inputs) + " inputs\n";
}

bool read_shard_line(const std::string& line, std::size_t& inputs) {
    const std::string key = ", series of ";
    const std::size_t at = line.find(key);
    // Needs the prefix at the very start and the key somewhere after it. The number runs to the
    // next space or to the end, so "# shard: 0 of 2, series of 12 inputs" gives 12.
    if (line.rfind("# shard: ", 0) != 0 || at == std::string::npos) return false;
    long n = 0;
    const std::size_t end = line.find(' ', at + key.size());
    if (!whole(line.substr(at + key.size(), end - at - key.size()), n)) return false;
    inputs = static_cast<std::size_t>(n);
    return true;
}
