// Pinyin initials of the GB2312 second-level characters (lead bytes 0xD8..0xF7). These are
// ordered by radical rather than by reading, so they need a letter per position; the table is
// generated from the Unihan readings by tools/gen_pinyin_table.py.
#pragma once

namespace lend {

// Row: lead byte - 0xD8; column: trail byte - 0xA1 (94 letters and the terminating zero).
extern const char secondLevelInitials[32][95];

} // namespace lend
