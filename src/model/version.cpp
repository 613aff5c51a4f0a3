/*
 * Builds the version banner: a 72-dash rule, then compiler names, flags and bug address joined in
 * as adjacent string literals from build macros.
 */
#include "model/version.h"

namespace model {

std::string version_text() {
    return std::string(72, '-') + "\n"
           "\nQUOL version 2.0 :\n"
           "  C compiler   : " QUOL_C_COMPILER "\n"
           "  C flags      : " QUOL_C_FLAGS "\n"
           "  C++ compiler : " QUOL_CXX_COMPILER "\n"
           "  C++ flags    : " QUOL_CXX_FLAGS "\n"
           "\nReport a bug to <" QUOL_BUG_ADDRESS ">\n\n";
}

}  // namespace model
