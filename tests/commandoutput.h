// What a shell command prints (pdftotext, pdfinfo), for tests.
#pragma once

#include <cstdio>
#include <string>

namespace herdcalc {

inline std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    pclose(pipe);
    return out;
}

} // namespace herdcalc
