// The heap of ZANTH.EXE: the part of the 64 KB data segment between the static
// data and the stack, served by operator new.
#pragma once

// The compiler allocates its topics before it creates the output, and afterwards
// only a few bytes. Until the output exists, the heap keeps a reserve back for
// those bytes, so running out of memory stops the program before it writes
// anything and never leaves a cut output file.
void ReleaseMemoryReserve();
