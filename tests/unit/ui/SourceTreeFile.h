#pragma once
// Reading a file of the source tree from a test that runs under Wine, where the Unix root is drive Z:.

#include <fstream>
#include <sstream>
#include <string>

// relativePath: from the root of the source tree, with forward slashes. Empty when it cannot be read.
inline std::string ReadSourceTreeFile(const std::string& relativePath)
{
    std::ifstream file("Z:" PAVEX_SOURCE_DIR "/" + relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
