#include "../plot/b.h"
