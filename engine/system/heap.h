#pragma once
// Allocator settings for a process that draws on Mesa's software rasteriser, where every
// texture and offscreen target is an ordinary heap block of one to several megabytes.

namespace engine {

/// Blocks from kLargeBlockBytes up are mapped on their own and go back to the system when
/// freed. glibc otherwise raises that threshold after the first large free (up to 32 MB), so
/// textures land in the main heap between small blocks and their pages are never returned:
/// resident memory then climbs with every picture and target size ever used. Call first
/// thing in main, before any thread starts.
void configureHeap();
constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace engine
