#!/usr/bin/env python3
"""The function-table step over a small program made here: four functions,
one a leaf, two unwound alike, one with a C++ handler whose catch clause names
a type in the constant data."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compact_function_tables as step  # noqa: E402

FILE_ALIGNMENT = 4  # small, so that the tables shrink in the file
PERSONALITY = 0x1100
TYPE_SLOT = 0x4008  # where the caught type's address is kept

LEAF = bytes([0x01, 0x00, 0x00, 0x00])
PUSH_ONE = bytes([0x01, 0x04, 0x01, 0x00, 0x04, 0x42, 0x00, 0x00])  # sub rsp, 40


def with_handler(info_at, handler):
    """Unwind information with a C++ handler, whose data catches one type,
    and the offset in it of the type's entry."""
    info = bytes([0x01 | 3 << 3, 0x04, 0x01, 0x00, 0x04, 0x42, 0x00, 0x00]) + struct.pack('<I', handler)
    call_sites = bytes([0x00, 0x10, 0x20, 0x01])  # start, length, landing pad, first action
    actions = bytes([0x01, 0x00])  # type 1, no next action
    after_offset = bytes([0x01, len(call_sites)]) + call_sites + actions
    lsda = bytes([0xFF, 0x9B, len(after_offset) + 4]) + after_offset
    entry_at = info_at + len(info) + len(lsda)
    block = info + lsda + struct.pack('<i', TYPE_SLOT - entry_at)
    return block + b'\0' * (-len(block) % 4), entry_at - info_at


def program(handler=PERSONALITY):
    """An image of four sections: code, function table, unwind information and constant data."""
    unwind = LEAF + PUSH_ONE + PUSH_ONE
    handler_at = 0x3000 + len(unwind)
    unwind += with_handler(handler_at, handler)[0]
    table = b''.join(struct.pack('<III', 0x1000 + 0x10 * i, 0x1010 + 0x10 * i, at)
                     for i, at in enumerate((0x3000, 0x3004, 0x300C, handler_at)))
    sections = [(b'.text', 0x1000, b'\xC3' * 0x40), (b'.pdata', 0x2000, table), (b'.xdata', 0x3000, unwind),
                (b'.rdata', 0x4000, bytes(range(32)))]
    headers_size = 0x200
    image = bytearray(headers_size)
    image[0:2] = b'MZ'
    struct.pack_into('<I', image, 0x3C, 0x40)
    image[0x40:0x44] = b'PE\0\0'
    struct.pack_into('<HHIIIHH', image, 0x44, 0x8664, len(sections), 0, 0, 0, 240, 0x22)
    optional = 0x58
    struct.pack_into('<H', image, optional, 0x20B)
    struct.pack_into('<Q', image, optional + 24, 0x140000000)
    struct.pack_into('<II', image, optional + 32, 0x1000, FILE_ALIGNMENT)
    struct.pack_into('<II', image, optional + 56, 0x5000, headers_size)
    struct.pack_into('<I', image, optional + 108, 16)
    struct.pack_into('<II', image, optional + 112 + 8 * 3, 0x2000, len(table))
    for i, (name, address, body) in enumerate(sections):
        raw_size = step.align(len(body), FILE_ALIGNMENT)
        struct.pack_into('<8sIIII', image, optional + 240 + 40 * i, name, len(body), address, raw_size, len(image))
        image += body + b'\0' * (raw_size - len(body))
    initialised = sum(step.align(len(body), FILE_ALIGNMENT) for _, _, body in sections[1:])
    struct.pack_into('<I', image, optional + 8, initialised)
    struct.pack_into('<I', image, optional + 64, step.checksum(image, optional + 64))
    return bytes(image)


class CompactFunctionTables(unittest.TestCase):
    def test_drops_the_leaf_shares_what_is_alike_and_keeps_the_caught_type(self):
        out, dropped, copies = step.compact(program(), {PERSONALITY: 'C++'})
        after = step.Program(out)
        entries = list(struct.iter_unpack('<III', after.read(*after.directory(step.EXCEPTION_DIRECTORY))))
        self.assertEqual([(begin, end) for begin, end, _ in entries], [(0x1010, 0x1020), (0x1020, 0x1030), (0x1030, 0x1040)])
        self.assertEqual((dropped, copies), (1, 1))
        self.assertEqual(entries[0][2], entries[1][2])
        self.assertEqual(after.read(entries[0][2], len(PUSH_ONE)), PUSH_ONE)
        handler_at = entries[2][2]
        block, entry_at = with_handler(0, PERSONALITY)
        block = after.read(handler_at, len(block))
        self.assertEqual(handler_at + entry_at + struct.unpack_from('<i', block, entry_at)[0], TYPE_SLOT)
        self.assertEqual(len(program()) - len(out), 12 + len(PUSH_ONE) + len(LEAF))  # the leaf's entry, a copy, the leaf's information
        self.assertEqual(after.section(3)[3], step.Program(program()).section(3)[3] - 24)
        self.assertEqual(after.raw(3), bytes(range(32)))
        self.assertEqual(struct.unpack_from('<I', out, after.optional + 64)[0], step.checksum(out, after.optional + 64))

    def test_a_handler_of_an_unknown_kind_fails(self):
        with self.assertRaisesRegex(ValueError, 'unknown kind'):
            step.compact(program(handler=0x1200), {PERSONALITY: 'C++'})

    def test_compacted_again_it_stays_as_it_is(self):
        once, _, _ = step.compact(program(), {PERSONALITY: 'C++'})
        twice, dropped, _ = step.compact(once, {PERSONALITY: 'C++'})
        self.assertEqual((twice, dropped), (once, 0))


if __name__ == '__main__':
    unittest.main()
