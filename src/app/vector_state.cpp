/*
 * Issues vzeroupper on x86-64 GCC-style builds when the processor reports AVX, checked once.
 */
#include "app/vector_state.h"

namespace app {

void clearVectorUpperHalves() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool hasUpperHalves = __builtin_cpu_supports("avx");
  if (hasUpperHalves)
    __asm__ volatile("vzeroupper");
#endif
}

} // namespace app
