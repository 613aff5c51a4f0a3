#include "plot/b.h"
