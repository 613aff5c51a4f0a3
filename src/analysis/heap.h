// How the process's heap is kept between the calculations' allocations.
#pragma once

// The calculations allocate and free arrays of a few hundred kilobytes one
// after another. By default the C library hands the free top of the heap back
// to the system at once, and the next array faults every page in anew; on a
// virtual machine that costs more than the calculation itself. Keeps a pad of
// 64 MiB of free memory at the top of each heap instead (pages never touched
// cost nothing). Call once at start-up, before any thread starts.
void keep_heap_pad();
