#include "script/variable_banks.h"
