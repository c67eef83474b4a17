/*
 * Decides how a move advances the clue list and how a click advances a puzzle group. ReachClues
 * takes clues in order while cell and facing match, and falls back on ScanAhead at the first
 * mismatch; both respect clues held by unsolved groups. TakeMarker looks for a marker under the
 * click and lets AcceptMarker judge it before changing the group.
 */
#include "game/cave/model/CaveRules.h"

namespace {

bool AtClueCell(const CaveMaze& m, const ClueEntry& c) { return m.x == c.x && m.y == c.y; }

void ShowSectionOf(CaveMaze& m, u32 clue) { m.currentSection = m.clues[clue].section; }

// The scan from clue c on: a later clue's cell reached in any facing counts, except
// where two clues share a cell.
u32 ScanAhead(CaveMaze& m, u32 c) {
    u32 taken = 0;
    const CaveCell* cell = m.PlayerCell();
    const bool hasObject = cell && cell->objectKind != kNoObject;
    const bool twoGroups = hasObject && cell->firstGroup != -1 && cell->secondGroup != -1;
    for (u32 i = c; i < m.clueCount; ++i) {
        const ClueEntry& clue = m.clues[i];
        if (!AtClueCell(m, clue) || IsClueBlocked(m, clue)) continue;
        // Clues passed over are marked done as well: with clue 1 current and the player at the
        // cell of clue 3, clues 1 to 3 are done and 4 becomes current.
        for (u32 k = m.currentClue; k <= i; ++k) m.clues[k].done = 1;
        m.currentClue = i + 1;
        if (i > 0 && m.clues[i - 1].x == clue.x && m.clues[i - 1].y == clue.y) {
            // When clues 3 and 4 share a cell but face differently, 4 is put back to wait for its
            // own facing. An object with two groups puts 3 back as well.
            if (m.clues[i - 1].facing != clue.facing || hasObject) {
                m.clues[i].done = 0;
                --m.currentClue;
                if (twoGroups) {
                    m.clues[i - 1].done = 0;
                    --m.currentClue;
                }
            }
        }
        // Holding the index at the last clue means a scan can never win; ReachClues must take that
        // clue in order.
        if (m.currentClue == m.clueCount) m.currentClue = m.clueCount - 1;
        ShowSectionOf(m, m.currentClue);
        ++taken;
    }
    return taken;
}

}  // namespace

bool IsClueBlocked(CaveMaze& maze, const ClueEntry& clue) {
    if (clue.group < 0 || u32(clue.group) >= maze.groupCount) return false;
    // The side tested is the one the player faces now, whatever the clue's own facing, so turning
    // can lift or restore the block.
    return !maze.groups[clue.group].solved && !IsOpenSide(maze.SideAhead());
}

ClueReach ReachClues(CaveMaze& m) {
    ClueReach reach;
    while (m.currentClue < m.clueCount) {
        const u32 c = m.currentClue;
        ClueEntry& clue = m.clues[c];
        if (!AtClueCell(m, clue) || m.facing != clue.facing) {
            reach.scanned = ScanAhead(m, c);
            break;
        }
        // A blocked clue stops the move without a scan, so later clues cannot be taken past it.
        if (IsClueBlocked(m, clue)) break;
        clue.done = 1;
        ++m.currentClue;
        if (m.currentClue < m.clueCount) ShowSectionOf(m, m.currentClue);
        ++reach.inOrder;
    }
    // The count test keeps a floor without clues, where both numbers are 0, from being won.
    reach.won = m.clueCount > 0 && m.currentClue == m.clueCount;
    return reach;
}

MarkerVerdict AcceptMarker(const PuzzleGroup& g, u32 i) {
    const u32 count = g.markerCount;
    auto othersDone = [&](u32 from, u32 to, u32 skip) {
        for (u32 k = from; k < to; ++k) {
            if (k != skip && !g.markerDone[k]) return false;
        }
        return true;
    };
    auto anyOtherDone = [&](u32 skip) {
        // Starts at 1 because the first marker has its own part in rule 2.
        for (u32 k = 1; k < count; ++k) {
            if (k != skip && g.markerDone[k]) return true;
        }
        return false;
    };
    switch (g.type) {
        case 3:
            return othersDone(0, i, i) ? MarkerVerdict{true, i + 1 == count} : MarkerVerdict{};
        case 2:
            if (i == 0) return MarkerVerdict{true, anyOtherDone(0)};
            if (g.markerDone[0]) return MarkerVerdict{true, true};
            // Before the first marker is done, only one other may be held; a second one is
            // refused.
            return anyOtherDone(i) ? MarkerVerdict{} : MarkerVerdict{true, false};
        case 1:
            return MarkerVerdict{true, true};
        default:
            return MarkerVerdict{true, othersDone(0, count, i)};
    }
}

i32 TakeMarker(PuzzleGroup& group, const std::function<bool(u8 marker)>& underClick) {
    for (u32 i = 0; i < group.markerCount; ++i) {
        if (group.markerDone[i] || !underClick(group.markers[i])) continue;
        const MarkerVerdict verdict = AcceptMarker(group, i);
        // A refused marker does not end the search, so another one under the same click can still
        // be taken.
        if (!verdict.accepted) continue;
        group.markerDone[i] = 1;
        if (verdict.solves) group.solved = 1;
        return i32(i);
    }
    return -1;
}
