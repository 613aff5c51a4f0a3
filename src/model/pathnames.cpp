/*
 * Splits a path into folder and last component by string search on its slashes alone.
 */
#include "model/pathnames.h"

namespace model {

std::string folder_of(const std::string& path) {
    std::string::size_type end = path.rfind('/');
    // With no slash the result is "."; otherwise the index steps back over a run of slashes but
    // stops at 0, so "/a.dat" keeps "/" and "a//b" gives "a".
    if (end == std::string::npos) return ".";
    while (end > 0 && path[end] == '/') --end;
    return path.substr(0, end + 1);
}

std::string base_name(const std::string& path) {
    if (path.empty()) return ".";
    const std::string::size_type last = path.find_last_not_of('/');
    if (last == std::string::npos) return "/";
    const std::string::size_type slash = path.rfind('/', last);
    const std::string::size_type first = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(first, last + 1 - first);
}

}  // namespace model
