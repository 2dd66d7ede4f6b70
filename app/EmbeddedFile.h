#pragma once

// A file compiled into the program by cmake/EmbedFiles.cmake.

#include <cstddef>
#include <vector>

struct EmbeddedFile {
    const unsigned char* data;
    std::size_t size;
};
