// The band index: what lets a neighbour search over the units' live list look only at the
// units near its point. The live list is kept in ascending y order; a search is defined as a walk
// over a stretch of it, and the index gives the same units in the same order as that walk.
#pragma once

#include <cstdint>
#include <vector>

namespace mf {

struct Unit;
struct UnitWorld;

constexpr int kBands = 8;
constexpr int kBandHeight = 96;  // pixels

// The cells the window search files units under: 64 x 16 pixels, 16 x 48 of them over the
// screen; a unit off the screen counts to the nearest edge cell.
constexpr int kCellColumns = 16;
constexpr int kCellRows = 48;
constexpr float kCellWidth = 64.0f;
constexpr float kCellHeight = 16.0f;
// A unit wider than this (a boss) is looked at by every search rather than filed by cell, so that
// it does not widen every search around the cells.
constexpr float kWideRadius = 32.0f;

// A unit reaching over more cells than this is looked at by every first-hit search instead.
constexpr int kReachCellsApart = 64;

// A unit as the band index filed it: where it stood, its definition's radius, its list position.
struct FiledUnit {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    std::uint32_t position = 0;
};

// The live list cut into eight 96-pixel bands of the screen: for each band, the list position
// of its first unit (or of the first unit of a band below it, or the list end). A neighbour
// search looks at the band of its point and the two around it.
//
// The rules define a search as a walk over that stretch of the list. We give exactly the same
// units in the same order but only visit those near the point: every unit is filed under the
// cell it stood in when the index was built; a search gathers from the cells around its point
// the stretch's units that overlapped it there, adds the units moved or added since (see
// PrepareBandScans), puts them in list order and tests them one by one as the walk would.
struct BandIndex {
    std::uint32_t start[kBands] = {};
    // Each unit as it stood when the index was built, by list position; the same cell by cell
    // (column after column, each column from the top, each cell in list order), with where each
    // cell begins in cellUnits and one more entry for the end. Units wider than kWideRadius are
    // not filed by cell but listed apart.
    std::vector<FiledUnit> filed;
    std::vector<FiledUnit> cellUnits;
    std::vector<std::uint32_t> cellStart = std::vector<std::uint32_t>(kCellColumns * kCellRows + 1);
    std::vector<std::uint32_t> wide;      // positions, ascending
    std::vector<std::uint32_t> moved;     // positions of units changed or added since, ascending
    std::vector<std::uint8_t> movedFlag;  // 1 at the indexed positions listed in moved
    // The list's length when moved was last drawn up; units added after it (tavik's corpse, in
    // the middle of the bullets' pass) are looked at by every search.
    std::uint32_t noted = 0;
    float widestRadius = 0.0f;  // the largest definition radius filed by cell
    // For the first-hit search of bullets: each cell's list of the filed units that a circle of
    // up to reachRadius centred in the cell could touch, in list order, so that one cell answers
    // a search. Built on the first such search after the index was built; a unit whose reach
    // covers more than kReachCellsApart cells is listed apart in reachApart instead.
    bool reachBuilt = false;
    float reachRadius = 0.0f;
    std::vector<std::uint32_t> reach;  // positions, each cell's in list order
    std::vector<std::uint32_t> reachStart;
    std::vector<std::uint32_t> reachApart;  // positions, ascending
    // The current scan: the stretch and the position reached in it.
    std::uint32_t first = 0;
    std::uint32_t last = 0;  // one past the last position of the stretch
    std::uint32_t position = 0;
    // The window search's units for the current scan, in list order, and what they were
    // gathered for; a search asked with another radius or point gathers again.
    std::vector<std::uint32_t> candidates;
    std::uint32_t nextCandidate = 0;
    bool gathered = false;
    float gatheredRadius = 0.0f;
    float gatheredX = 0.0f;
    float gatheredY = 0.0f;
};

// --- Neighbour searches --------------------------------------------------------------------

// Files the live list as it stands (the unit update calls it right after sorting by y).
void RebuildBandIndex(UnitWorld& world);
// Notes the units moved, resized or added since the index was built (tavik walks after the
// unit update); call once before a batch of searches made later in the frame than the unit
// update.
void PrepareBandScans(UnitWorld& world);
// A search: BeginBandScan, then NextOverlappingUnit until it gives null, finds the units of the
// point's stretch not flagged dead whose circle overlaps the circle at (x, y), in list order.
void BeginBandScan(UnitWorld& world, float x, float y);
Unit* NextOverlappingUnit(UnitWorld& world, float radius, float x, float y);
// The first unit such a search would find; a search in progress is left as it was.
Unit* FirstOverlappingUnit(UnitWorld& world, float radius, float x, float y);

}  // namespace mf
