// The parts of a file's path, by its slashes alone (no file is looked at).
#pragma once

#include <string>

namespace model {

// What comes before the last component, its trailing slashes removed: "."
// for a bare name, "/" for a name in the root ("/data/a.dat" -> "/data").
std::string folder_of(const std::string& path);
// The last component, trailing slashes aside: "." for an empty path, "/"
// for slashes alone ("/data/a.dat" -> "a.dat", "/data/" -> "data").
std::string base_name(const std::string& path);

}  // namespace model
