#pragma once
// The CPUs this process may run on.

namespace engine {

/// The CPUs the process's affinity allows (taskset, cgroups), not the machine's count; at
/// least 1.
unsigned usableCpus();

}  // namespace engine
