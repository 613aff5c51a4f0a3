// libFuzzer harness of the project and workspace readers (the extension
// block included). Every input is read
// as both; what reads must write back into bytes that read again and write
// back the same (the writer and the reader agree field for field).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/projectfile.h"

namespace {

std::string written(model::workspace& w, bool whole) {
    model::byte_writer out;
    if (whole) model::write_workspace(out, w);
    else model::write_project_file(out, w, w.activep);
    return out.data();
}

// Reads `bytes` into a new workspace; true when it reads.
bool read(const std::string& bytes, bool whole, model::workspace& w) {
    model::byte_reader in(bytes);
    if (whole) return model::read_workspace(in, w) == model::kFileOk;
    const int p = model::init_project(w);
    return model::read_project_file(in, w, p) == model::kFileOk;
}

void check(const std::string& bytes, bool whole) {
    model::workspace first;
    if (!read(bytes, whole, first)) return;
    const std::string once = written(first, whole);
    model::workspace second;
    if (!read(once, whole, second)) std::abort();
    if (written(second, whole) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes, false);
    check(bytes, true);
    return 0;
}
