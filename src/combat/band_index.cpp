#include "combat/band_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "combat/bullets.h"
#include "combat/units.h"

namespace mf {

namespace {

constexpr std::uint32_t kListEnd = std::numeric_limits<std::uint32_t>::max();

float DefRadius(const Unit& u) { return u.def != nullptr ? u.def->radius : 0.0f; }

// The stretch of the list a search from a point walks: from the start of the band above the
// point's to the first unit of the band below it, or to the list end when that is band 7 (or
// when nothing lies that low).
struct Stretch {
    std::uint32_t first;
    std::uint32_t end;  // one past the last position
};

// trunc(y) / 96 clamped to 0..7: above the screen (and NaN) is band 0, from 672 down band 7.
inline int BandAt(float y) {
    if (!(y >= 0.0f)) return 0;
    if (y >= static_cast<float>(kBandHeight * (kBands - 1))) return kBands - 1;
    return static_cast<int>(y) / kBandHeight;
}

// Every bullet's hit search starts here, so it is worked out without branches.
inline Stretch StretchAt(const BandIndex& b, float y, std::uint32_t size) {
    const int band = BandAt(y);
    const int lo = std::max(band - 1, 0);
    const int hi = std::min(band + 1, kBands - 1);
    // Up to and including the first unit of band hi; to the list end for band 7 or when nothing
    // lies that low (a start of kListEnd, one past which is beyond any size).
    const std::uint64_t past = hi == kBands - 1 ? std::numeric_limits<std::uint64_t>::max()
                                                : std::uint64_t{b.start[hi]} + 1;
    Stretch s;
    s.first = std::min(b.start[lo], size);
    s.end = static_cast<std::uint32_t>(std::min<std::uint64_t>(past, size));
    return s;
}

// Circles at (ux, uy) and (x, y) overlap.
bool Overlap(float ux, float uy, float unitRadius, float radius, float x, float y) {
    const float dx = ux - x;
    const float dy = uy - y;
    const float reach = radius + unitRadius;
    return dx * dx + dy * dy < reach * reach;
}

bool Overlaps(const Unit& u, float radius, float x, float y) {
    return Overlap(u.pose.x, u.pose.y, DefRadius(u), radius, x, y);
}

bool Visit(const Unit& u, float radius, float x, float y) {
    return !u.dead && Overlaps(u, radius, x, y);
}

// The column or row of the cell a place falls in; off the screen counts to the nearest edge
// cell (and NaN to the first).
int CellOf(float place, float cellSize, int cells) {
    const float cell = place / cellSize;
    if (!(cell >= 1.0f)) return 0;
    if (cell >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(cell);
}
int CellColumn(float x) { return CellOf(x, kCellWidth, kCellColumns); }
// The reach lists' own grid: square cells of 32 pixels.
constexpr int kReachColumns = 32;
constexpr int kReachRows = 24;
int ReachColumn(float x) { return CellOf(x, 32.0f, kReachColumns); }
int ReachRow(float y) { return CellOf(y, 32.0f, kReachRows); }
int CellRow(float y) { return CellOf(y, kCellHeight, kCellRows); }

// A boss would widen every search around the cells it stands in, so it is listed apart.
bool ListedApart(const FiledUnit& u) { return std::fabs(u.radius) > kWideRadius; }

// The positions in from..end whose units a walk from (x, y) with this radius would find, in list
// order, as far as the index can tell: the units of the cells around the point that overlapped
// it where they stood when the index was built, and every unit moved, resized or added since.
// The cells reach as far as the widest radius filed in them and a pixel more, to keep rounding
// at their edge on the safe side; the few wider units are looked at wherever they stand. The
// caller still looks at each unit (it may have died since).
void GatherCandidates(const BandIndex& b, float radius, float x, float y, std::uint32_t from,
                      std::uint32_t end, std::vector<std::uint32_t>& out) {
    const float reach = std::fabs(radius) + b.widestRadius + 1.0f;
    const int left = CellColumn(x - reach), right = CellColumn(x + reach);
    const int top = CellRow(y - reach), bottom = CellRow(y + reach);
    // A column's cells lie one after another in cellUnits, top to bottom.
    auto runBegin = [&](int column) { return b.cellStart[column * kCellRows + top]; };
    auto runEnd = [&](int column) { return b.cellStart[column * kCellRows + bottom + 1]; };
    const std::uint32_t addedFrom = std::max(b.noted, from);
    std::size_t most = b.wide.size() + b.moved.size() + (end > addedFrom ? end - addedFrom : 0);
    for (int column = left; column <= right; ++column) most += runEnd(column) - runBegin(column);
    out.resize(most);
    std::size_t count = 0;
    for (int column = left; column <= right; ++column) {
        for (std::uint32_t k = runBegin(column); k < runEnd(column); ++k) {
            // Few of the units of these cells overlap, in no order a branch predictor could
            // learn: write each one down and keep it only if it counts.
            const FiledUnit& u = b.cellUnits[k];
            out[count] = u.position;
            count += static_cast<std::uint32_t>(u.position >= from) & (u.position < end) &
                     (b.movedFlag[u.position] == 0) & Overlap(u.x, u.y, u.radius, radius, x, y);
        }
    }
    for (std::uint32_t i : b.wide) {
        const FiledUnit& u = b.filed[i];
        if (i >= from && i < end && !b.movedFlag[i] && Overlap(u.x, u.y, u.radius, radius, x, y)) {
            out[count++] = i;
        }
    }
    for (std::uint32_t i : b.moved) {
        if (i >= from && i < end) out[count++] = i;
    }
    for (std::uint32_t i = addedFrom; i < end; ++i) out[count++] = i;
    out.resize(count);
    std::sort(out.begin(), out.end());
}

Unit* NextLiteral(UnitWorld& w, float radius, float x, float y) {
    BandIndex& b = w.bands;
    const std::uint32_t end = std::min<std::uint32_t>(b.last, w.live.size());
    while (b.position < end) {
        Unit& u = w.live[b.position++];
        if (Visit(u, radius, x, y)) return &u;
    }
    return nullptr;
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

Unit* NextFast(UnitWorld& w, float radius, float x, float y) {
    BandIndex& b = w.bands;
    const std::uint32_t end = std::min<std::uint32_t>(b.last, w.live.size());
    if (!b.gathered || !SameBits(radius, b.gatheredRadius) || !SameBits(x, b.gatheredX) ||
        !SameBits(y, b.gatheredY)) {
        GatherCandidates(b, radius, x, y, b.position, end, b.candidates);
        b.nextCandidate = 0;
        b.gathered = true;
        b.gatheredRadius = radius;
        b.gatheredX = x;
        b.gatheredY = y;
    }
    while (b.nextCandidate < b.candidates.size()) {
        const std::uint32_t i = b.candidates[b.nextCandidate++];
        b.position = i + 1;
        Unit& u = w.live[i];
        if (Visit(u, radius, x, y)) return &u;
    }
    b.position = end;
    return nullptr;
}

// The end of a first-hit search: the units moved or added since the index was built can only
// win with a lower list position than the best found among the filed ones (or the stretch end).
Unit* FirstOfTheRest(UnitWorld& w, float radius, float x, float y, Stretch s, std::uint32_t best) {
    const BandIndex& b = w.bands;
    for (std::uint32_t i : b.moved) {
        if (i >= best) break;
        if (i >= s.first && Visit(w.live[i], radius, x, y)) best = i;
    }
    for (std::uint32_t i = std::max(b.noted, s.first); i < best; ++i) {
        if (Visit(w.live[i], radius, x, y)) best = i;
    }
    return best < s.end ? &w.live[best] : nullptr;
}

// The largest radius of the loaded bullets that hit the first unit they touch (once or
// piercing): what the reach lists are built for. Blasts search by band scan.
float LargestBulletRadius(const UnitWorld& w) {
    const BulletRoutine once = BulletHitRoutineFor(1);
    const BulletRoutine pierce = BulletHitRoutineFor(2);
    float largest = 0.0f;
    for (const BulletDef& def : w.bulletDefs.defs) {
        if (!def.loaded) break;
        const bool firstHit = def.hitRoutine == once || def.hitRoutine == pierce;
        if (firstHit && std::isfinite(def.radius))
            largest = std::max(largest, std::fabs(def.radius));
    }
    return largest;
}

// The band of the points of a reach row: a band is three rows high.
static_assert(kBandHeight == 3 * 32 && kReachRows == 3 * kBands, "reach rows split the bands");
int BandOfReachRow(int row) { return row / 3; }

// Files every unit of the index under each cell its reach covers (its circle widened by the
// radius searched with and a pixel more, rounding at the edge on the safe side), if it lies in
// the stretch a search from that cell walks: so a list holds just the units a search from the
// cell may find, in list order (the units are walked in list order).
void BuildReachLists(UnitWorld& w, float searchRadius) {
    BandIndex& b = w.bands;
    b.reachRadius = std::max(LargestBulletRadius(w), searchRadius);
    b.reachBuilt = true;
    const std::uint32_t n = static_cast<std::uint32_t>(b.filed.size());
    Stretch rowStretch[kReachRows];
    for (int row = 0; row < kReachRows; ++row) {
        rowStretch[row] = StretchAt(b, static_cast<float>(BandOfReachRow(row) * kBandHeight), n);
    }
    const std::size_t cells = static_cast<std::size_t>(kReachColumns) * kReachRows;
    b.reachStart.assign(cells + 1, 0);
    b.reachApart.clear();
    struct Box {
        int left, right, top, bottom;
    };
    auto boxOf = [&](const FiledUnit& u) {
        const float reach = std::fabs(u.radius) + b.reachRadius + 1.0f;
        return Box{ReachColumn(u.x - reach), ReachColumn(u.x + reach), ReachRow(u.y - reach),
                   ReachRow(u.y + reach)};
    };
    auto apart = [](const Box& box) {
        return (box.right - box.left + 1) * (box.bottom - box.top + 1) > kReachCellsApart;
    };
    auto inStretch = [&](const FiledUnit& u, int row) {
        return u.position >= rowStretch[row].first && u.position < rowStretch[row].end;
    };
    for (const FiledUnit& u : b.filed) {
        const Box box = boxOf(u);
        if (apart(box)) continue;
        for (int c = box.left; c <= box.right; ++c) {
            for (int r = box.top; r <= box.bottom; ++r) {
                if (inStretch(u, r)) b.reachStart[c * kReachRows + r + 1] += 1;
            }
        }
    }
    for (std::size_t c = 1; c <= cells; ++c) b.reachStart[c] += b.reachStart[c - 1];
    b.reach.resize(b.reachStart[cells]);
    std::vector<std::uint32_t> next(b.reachStart.begin(), b.reachStart.end() - 1);
    for (const FiledUnit& u : b.filed) {
        const Box box = boxOf(u);
        if (apart(box)) {
            b.reachApart.push_back(u.position);
            continue;
        }
        for (int c = box.left; c <= box.right; ++c) {
            for (int r = box.top; r <= box.bottom; ++r) {
                if (inStretch(u, r)) b.reach[next[c * kReachRows + r]++] = u.position;
            }
        }
    }
}

// The first-hit search for a radius the reach lists cover: the cell of the point lists, in list
// order, every filed unit of the search's stretch that can overlap the circle, so the first that
// does (and still counts) is the answer among them. The units moved, added or listed apart since
// are looked at after, only when there are any.
Unit* FirstByReach(UnitWorld& w, float radius, float x, float y) {
    const BandIndex& b = w.bands;
    const std::uint8_t* moved = b.movedFlag.data();
    const FiledUnit* filed = b.filed.data();
    constexpr std::uint32_t kNone = kListEnd;
    std::uint32_t best = kNone;
    const int cell = ReachColumn(x) * kReachRows + ReachRow(y);
    const std::uint32_t from = b.reachStart[cell], to = b.reachStart[cell + 1];
    if (b.moved.empty()) {
        // Nothing moved since the index was built (the usual case: bullets fly right after the
        // unit update), so no flag needs looking at.
        for (std::uint32_t k = from; k < to; ++k) {
            const std::uint32_t i = b.reach[k];
            const FiledUnit& u = filed[i];
            if (Overlap(u.x, u.y, u.radius, radius, x, y) && !w.live[i].dead) {
                best = i;
                break;
            }
        }
    } else {
        for (std::uint32_t k = from; k < to; ++k) {
            const std::uint32_t i = b.reach[k];
            const FiledUnit& u = filed[i];
            if (!moved[i] && Overlap(u.x, u.y, u.radius, radius, x, y) && !w.live[i].dead) {
                best = i;
                break;
            }
        }
    }
    const std::uint32_t size = static_cast<std::uint32_t>(w.live.size());
    if (b.reachApart.empty() && b.moved.empty() && b.noted >= size) {
        return best != kNone ? &w.live[best] : nullptr;
    }
    const Stretch s = StretchAt(b, y, size);
    best = std::min(best, s.end);
    for (std::uint32_t i : b.reachApart) {
        if (i >= best) break;
        const FiledUnit& u = filed[i];
        if (i >= s.first && !moved[i] && Overlap(u.x, u.y, u.radius, radius, x, y) &&
            !w.live[i].dead) {
            best = i;
        }
    }
    return FirstOfTheRest(w, radius, x, y, s, best);
}

// The first unit of the stretch a walk from (x, y) would find, from the units GatherCandidates
// gathers: for a circle wider than the reach lists were built for (rare: no bullet is).
Unit* FirstGathered(UnitWorld& w, float radius, float x, float y, Stretch s) {
    BandIndex& b = w.bands;
    GatherCandidates(b, radius, x, y, s.first, s.end, b.candidates);
    b.gathered = false;  // the scan in progress, if any, gathers its own again
    for (std::uint32_t i : b.candidates) {
        if (Visit(w.live[i], radius, x, y)) return &w.live[i];
    }
    return nullptr;
}

}  // namespace

void RebuildBandIndex(UnitWorld& world) {
    BandIndex& b = world.bands;
    const LiveList<Unit>& live = world.live;
    const std::uint32_t n = static_cast<std::uint32_t>(live.size());
    for (std::uint32_t& s : b.start) s = kListEnd;
    b.filed.resize(n);
    b.wide.clear();
    b.widestRadius = 0.0f;
    b.cellStart.assign(kCellColumns * kCellRows + 1, 0);
    if (n > 0) b.start[0] = 0;
    int highest = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Unit& u = live[i];
        const int band = BandAt(u.pose.y);
        if (band > highest) {
            b.start[band] = i;
            highest = band;
        }
        const FiledUnit filed{u.pose.x, u.pose.y, DefRadius(u), i};
        b.filed[i] = filed;
        if (ListedApart(filed)) {
            b.wide.push_back(i);
            continue;
        }
        // NaN radii never overlap anything.
        b.widestRadius = std::max(b.widestRadius, std::fabs(filed.radius));
        b.cellStart[CellColumn(filed.x) * kCellRows + CellRow(filed.y) + 1] += 1;
    }
    for (int band = kBands - 2; band >= 0; --band) {
        if (b.start[band] == kListEnd) b.start[band] = b.start[band + 1];
    }
    // An empty band starts where the next lower band on screen starts; band 7 keeps the list
    // end when nothing lies that low.

    // File the units by cell, each cell in list order.
    for (std::size_t c = 1; c < b.cellStart.size(); ++c) b.cellStart[c] += b.cellStart[c - 1];
    b.cellUnits.resize(b.cellStart.back());
    std::vector<std::uint32_t> next(b.cellStart.begin(), b.cellStart.end() - 1);
    for (const FiledUnit& filed : b.filed) {
        if (ListedApart(filed)) continue;
        b.cellUnits[next[CellColumn(filed.x) * kCellRows + CellRow(filed.y)]++] = filed;
    }
    b.movedFlag.assign(n, 0);
    b.moved.clear();
    b.noted = n;
    b.first = b.last = b.position = 0;
    b.gathered = false;
    b.reachBuilt = false;
}

void PrepareBandScans(UnitWorld& world) {
    BandIndex& b = world.bands;
    const std::size_t n = world.live.size();
    const std::size_t indexed = std::min(n, b.filed.size());
    b.moved.clear();
    std::fill(b.movedFlag.begin(), b.movedFlag.end(), 0);
    for (std::size_t i = 0; i < indexed; ++i) {
        const Unit& u = world.live[i];
        const FiledUnit& filed = b.filed[i];
        if (!SameBits(u.pose.x, filed.x) || !SameBits(u.pose.y, filed.y) ||
            !SameBits(DefRadius(u), filed.radius)) {
            b.moved.push_back(static_cast<std::uint32_t>(i));
            b.movedFlag[i] = 1;
        }
    }
    for (std::size_t i = indexed; i < n; ++i) b.moved.push_back(static_cast<std::uint32_t>(i));
    b.noted = static_cast<std::uint32_t>(n);
    b.gathered = false;
}

void BeginBandScan(UnitWorld& world, float, float y) {
    BandIndex& b = world.bands;
    const Stretch s = StretchAt(b, y, static_cast<std::uint32_t>(world.live.size()));
    b.first = b.position = s.first;
    b.last = s.end;
    b.gathered = false;
}

Unit* NextOverlappingUnit(UnitWorld& world, float radius, float x, float y) {
    return world.fastScan ? NextFast(world, radius, x, y) : NextLiteral(world, radius, x, y);
}

// The first unit a scan from the point would find; the scan in progress, if any, is left as it
// was.
Unit* FirstOverlappingUnit(UnitWorld& world, float radius, float x, float y) {
    BandIndex& b = world.bands;
    if (world.fastScan) {
        if (!b.reachBuilt) BuildReachLists(world, std::isfinite(radius) ? std::fabs(radius) : 0.0f);
        if (std::fabs(radius) <= b.reachRadius) return FirstByReach(world, radius, x, y);
    }
    const Stretch s = StretchAt(b, y, static_cast<std::uint32_t>(world.live.size()));
    if (world.fastScan) return FirstGathered(world, radius, x, y, s);
    for (std::uint32_t i = s.first; i < s.end; ++i) {
        if (Visit(world.live[i], radius, x, y)) return &world.live[i];
    }
    return nullptr;
}

}  // namespace mf
