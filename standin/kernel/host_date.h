// The date the module hands the host for its version, as the host's Date2Int reads it.
#pragma once

// The date format of the compiler's __DATE__, "Mmm dd yyyy" with the day right-aligned in two
// places ("Feb  6 2005"), as YYYYMMDD (20050206). Gives 0 for anything else, also for a day the
// month does not have. Uses no library, so the Wine test host, which has no C runtime, shares it.
int dateToInteger(const char* date);
