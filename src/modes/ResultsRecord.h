#pragma once
// The trials' record: the results file says which games were played; the schedule in the
// settings store only says where the series goes on. They can drift apart: a game that was
// started (counted in the store) but killed before its line was written, an append that failed,
// a store that was deleted or lost. Before a run plays on, the store is brought in line with the
// file, never the other way round, and only when the file is exactly the first games of the
// series in their order; anything else is reported and left alone.
//
// A run killed while appending can leave a last line without its line end (the kernel may stop
// a write at a page boundary): a complete line gets its line end, a torn one is cut off.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "modes/TrialsSchedule.h"

namespace c3d::modes {

struct RecordRepair {
    enum class Kind {
        None,    // the store and the file agree: nothing to do
        Repair,  // do what the fields below say, then play on
        Refuse,  // they disagree in a way no kill explains: change nothing, stop
    };
    Kind kind = Kind::None;
    std::optional<std::size_t> cutFileTo;  // keep only this many bytes of the file
    bool endLastLine = false;              // append the line end the last line lacks
    std::optional<ScheduleKeys> schedule;  // store these keys (one write)
    int games = 0;                         // result lines in the file after the repair
    // One line: what the repair does, or why the run refuses (for Refuse), naming the file as
    // `fileName`. Empty for None.
    std::string note;
};

// What brings the schedule `store` (GamesStarted of it is `started`, 0..625) in line with the
// results file's `text` (nullopt: there is no file). `fileName` is how the note names the file.
[[nodiscard]] RecordRepair PlanRecordRepair(const std::optional<std::string>& text, int started,
                                            std::string_view fileName);

}  // namespace c3d::modes
