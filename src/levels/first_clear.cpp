#include "levels/first_clear.h"

#include "progress/save_code.h"

namespace qbx {

FirstClear first_clear(Progress& progress, const platform::SaveFolder& folder, const Level& level,
                       bool Achievements::*with) {
    SavedProgress& saved = progress.saved;
    if (!next_to_clear(saved, level)) return {};
    cleared_in(saved, level.chapter) = place_in_chapter(level);
    add_coins(saved, level.reward);
    if (with) saved.achievements.*with = true;
    // The code of a clear writes the chapters before the level's as
    // finished and says nothing of the ones after it (a chapter still to
    // come has no count to write).
    SavedProgress written = saved;
    for (const Chapter& chapter : chapters()) {
        const int levels_in_chapter = static_cast<int>(levels_of(chapter).size());
        if (chapter.number < level.chapter) cleared_in(written, chapter.number) = levels_in_chapter;
        if (chapter.number > level.chapter && levels_in_chapter > 0) cleared_in(written, chapter.number) = 0;
    }
    return {.first = true, .coins = level.reward, .achievement_won = with != nullptr, .save = save(folder, written)};
}

}  // namespace qbx
