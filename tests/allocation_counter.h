// Counts the allocations of the whole test program: linking
// allocation_counter.cpp replaces the global operator new with one that counts.
#pragma once

namespace murvatel {

long AllocationCount();

}  // namespace murvatel
