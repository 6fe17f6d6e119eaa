/*
 * Reads a field's wall grid from its comma-separated text file, one line per row and one number
 * per cell; clearing sets every cell back to 0.
 */
#include "combat/walls.h"

#include <string>

#include "media/media.h"
#include "media/tagged_file.h"

namespace mf {

namespace {

const char kFieldDir[] = "data\\gameDetail\\field\\";

}  // namespace

int LoadWallGrid(Media& m, WallGrid& walls, const char* name) {
    DataFile file(m.files, m.line, std::string(kFieldDir) + name + ".matData");
    if (!file.ok()) return -1;
    bool anyLine = false;
    for (int row = 0; row < kWallRows; ++row) {
        // Past the end the buffer keeps the last line, which then fills the remaining rows.
        if (file.ReadLine() >= 0) anyLine = true;
        // A file with no line at all leaves the grid untouched yet still returns 0.
        if (!anyLine) break;
        const std::string copy = file.line().text;
        int column = 0;
        std::string piece;
        auto store = [&]() {
            // Empty pieces take no column, so "0,,3" fills columns 0 and 1; pieces past column 127
            // are dropped, and unreached columns keep their old value.
            if (!piece.empty() && column < kWallColumns) {
                walls.cells[row][column] = ParseIntText(piece.c_str());
                ++column;
            }
            piece.clear();
        };
        for (char c : copy) {
            if (c == ',') {
                store();
            } else {
                piece.push_back(c);
            }
        }
        store();
    }
    return 0;
}

void ClearWallGrid(WallGrid& walls) { walls = WallGrid{}; }

}  // namespace mf
