#include <plot/b.h>
