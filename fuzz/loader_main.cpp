// The entry points of one loader target: MF_FUZZ_LOADER names the entry of loaders.cpp it runs.
#include <cstdio>
#include <cstdlib>

#include "loaders.h"

#ifndef MF_FUZZ_LOADER
#error "MF_FUZZ_LOADER names the loader this target runs"
#endif

namespace {
const mf::fuzz::Loader* loader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loader = mf::fuzz::FindLoader(MF_FUZZ_LOADER);
    if (loader == nullptr) {
        std::fprintf(stderr, "no loader named %s\n", MF_FUZZ_LOADER);
        std::abort();
    }
    loader->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loader->run(data, size);
    return 0;
}
