#include "../model/b.h"
