#include "engine/system/heap.h"

#include <malloc.h>

namespace engine {

void configureHeap() {
#if defined(__GLIBC__)
  // Fixing either threshold turns off glibc's own adjustment of both.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace engine
