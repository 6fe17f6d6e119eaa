// The wall grid of a field: 128 x 96 cells of 8 x 8 pixels that units and bullets may not enter
// where a cell is not 0. It comes from NAME.matData beside the field description.
#pragma once

namespace mf {

struct Media;

constexpr int kWallColumns = 128;
constexpr int kWallRows = 96;

struct WallGrid {
    int cells[kWallRows][kWallColumns] = {};
    int at(int column, int row) const {
        return (column >= 0 && column < kWallColumns && row >= 0 && row < kWallRows)
                   ? cells[row][column]
                   : 0;
    }
};

// 0, or -1 when the file is missing (the grid is then left as it was).
int LoadWallGrid(Media& m, WallGrid& walls, const char* name);
void ClearWallGrid(WallGrid& walls);

}  // namespace mf
