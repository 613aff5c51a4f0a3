#include "../editor/b.h"
