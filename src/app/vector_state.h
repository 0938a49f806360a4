#pragma once
// The state of the processor's vector registers before a long run of work.

namespace app {

// Marks the upper halves of the 256-bit vector registers as unused, on a processor that
// has them; does nothing elsewhere. Qt's own vector code for strings can return with
// them in use, and until they are cleared every 128-bit vector instruction of code
// built for any x86-64 processor (SQLite's, the program's) waits on them: a year's
// search ran a fifth slower. Called before such runs.
void clearVectorUpperHalves();

} // namespace app
