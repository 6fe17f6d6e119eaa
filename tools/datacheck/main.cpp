// marrowfen-datacheck [ROOT]: checks the data tree under ROOT/data (default: the current
// directory). Exit status 0 when clean, 1 when something is wrong, 2 on bad arguments.
#include <cstdio>
#include <filesystem>

#include "data_check.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || argv[1][0] == '-'))) {
        std::fprintf(stderr, "usage: marrowfen-datacheck [ROOT]   (ROOT holds data/)\n");
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(root / "data", ec)) {
        std::fprintf(stderr, "marrowfen-datacheck: %s has no data directory\n", root.c_str());
        return 2;
    }
    const mf::datacheck::Report report = mf::datacheck::CheckDataTree(root);
    for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%d files checked, %zu problems\n", report.filesChecked, report.problems.size());
    return report.problems.empty() ? 0 : 1;
}
