// What the processor offers beyond the baseline the module is built for, asked of it directly.
#pragma once

// Whether code built for AVX2 may run here: the processor has AVX2 and the BMI1, BMI2 and POPCNT
// instructions that come with it, and the system saves the wide registers when it switches tasks.
// False on every processor that is not x86.
bool processorRunsAvx2();
