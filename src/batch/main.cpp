/*
 * Calls keep_heap_pad, then hands every argument after the program name to batch_main, whose
 * result becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "analysis/heap.h"

int main(int argc, char** argv) {
    keep_heap_pad();
    return batch_main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
