// The reports of the main view: texts about the workspace and one project,
// built as runs of text, each with the name of the text tag that styles it
// (empty for plain text), so that a view only has to insert them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/workspace.h"

namespace model {

struct run {
    std::string text;
    std::string tag;
    bool operator==(const run& o) const { return text == o.text && tag == o.tag; }
};
using report = std::vector<run>;

// The workspace tree's item labels; a label's position is its report kind.
constexpr int kReportKinds = 9;
extern const std::array<const char*, kReportKinds> items;
// The kind of a row label (compared exactly), or -1.
int report_kind(const std::string& label);

// The color tag of species `index`.
std::string textcolor(int index);

// The report of kind 0 to 8 about project `p` (kind 0, the workspace, uses
// the whole workspace); nothing for another kind.
report workinfo(const workspace& w, int p, int kind);

}  // namespace model
