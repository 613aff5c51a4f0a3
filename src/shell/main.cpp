// The desktop program quol.
#include "shell/startup.h"

int main(int argc, char** argv) { return run_program(argc, argv); }
