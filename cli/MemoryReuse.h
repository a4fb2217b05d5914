// A run frees and allocates image-sized blocks (tens of MiB) once per row.
// Where the C library hands such blocks back to the system at once, every
// row pays again for the pages' first touch; this asks it to keep freed
// memory for reuse instead (MemoryReuse_linux.cpp; nothing to do on Windows).
#pragma once

namespace velmora::cli {

void KeepFreedMemoryForReuse();

}  // namespace velmora::cli
