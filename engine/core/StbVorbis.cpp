// The Vorbis decoder itself: Debian's stb_vorbis (libstb-dev), one header holding the whole
// library. It is compiled here and only here, so its many internal names stay in one file;
// VorbisDecoder.cpp sees its declarations alone. Clips come from memory, never from its own
// file reading, and the push interface (for network streams) is not needed. Samples are made
// 16-bit with a plain clamped conversion rather than the library's float bit trick, whose
// integer arithmetic overflows on the wild values a damaged file decodes to.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_FAST_SCALED_FLOAT
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
