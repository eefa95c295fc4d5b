#!/usr/bin/env python3
"""Writes a 64-bit Windows program's function tables as Microsoft's linker
would: without entries for leaf functions, and with one copy of each distinct
unwind description.

GCC gives every function an entry in the exception directory (.pdata) and its
own unwind information (.xdata):
- A leaf function, with no prolog, keeps its return address at the top of the
  stack throughout. The system unwinds a function that has no entry exactly
  so, so an entry with no unwind codes, no frame register and no handler says
  nothing, and is dropped (12 bytes a function).
- Most functions save the same few registers the same way. Unwind information
  without a handler is the same bytes wherever it lies, so functions whose
  information is identical share one copy.
- Information with a handler keeps its own copy and its handler's data, moved
  down with the rest. The C++ handler's data (its language-specific data)
  names the types it catches by offsets from their own places: those are
  written anew where they move. The C handler's scope tables hold image
  addresses, which do not move. A handler of any other kind fails the build.

The two tables shrink in the file, and the sections after them move down by
whole file-alignment blocks; no address in memory changes. The header's
exception-directory size, the sections' sizes, the initialised-data size and
the checksum are written anew, and the result is read back and checked
against the original before it replaces it.

Usage: compact_function_tables.py PROGRAM.exe LINK.map
The link's map gives the addresses of the two handlers.
"""
import re
import struct
import sys

EXCEPTION_DIRECTORY = 3
CERTIFICATE_DIRECTORY = 4
BASE_RELOCATION_DIRECTORY = 5
DEBUG_DIRECTORY = 6
ENTRY = 12  # begin, end, unwind-information address

UNW_FLAG_CHAININFO = 4
DW_EH_PE_OMIT, DW_EH_PE_ULEB128 = 0xFF, 0x01
DW_EH_PE_INDIRECT_PCREL_SDATA4 = 0x9B


class Program:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('not a PE image')
        self.sections_count, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
        self.optional = pe + 24
        if struct.unpack_from('<H', data, self.optional)[0] != 0x20B:
            raise ValueError('not a 64-bit image')
        self.image_base = struct.unpack_from('<Q', data, self.optional + 24)[0]
        self.file_alignment = struct.unpack_from('<I', data, self.optional + 36)[0]
        self.directories = self.optional + 112
        self.section_table = self.optional + optional_size

    def section_header(self, index):
        return self.section_table + 40 * index

    def section(self, index):
        """(virtual size, address, raw size, raw offset) of a section."""
        return struct.unpack_from('<IIII', self.data, self.section_header(index) + 8)

    def section_at(self, rva):
        for i in range(self.sections_count):
            size, address, raw_size, _ = self.section(i)
            if address <= rva < address + max(size, raw_size):
                return i
        raise ValueError(f'no section holds address {rva:#x}')

    def read(self, rva, length):
        _, address, _, offset = self.section(self.section_at(rva))
        start = offset + rva - address
        return self.data[start:start + length]

    def raw(self, index):
        _, _, raw_size, offset = self.section(index)
        return self.data[offset:offset + raw_size]

    def directory(self, index):
        return struct.unpack_from('<II', self.data, self.directories + 8 * index)

    def relocated_pages(self):
        """The page addresses of the image's base-relocation blocks."""
        rva, size = self.directory(BASE_RELOCATION_DIRECTORY)
        blocks = self.read(rva, size) if size else b''
        pages, at = [], 0
        while at + 8 <= len(blocks):
            page, block_size = struct.unpack_from('<II', blocks, at)
            if block_size < 8:
                break
            pages.append(page)
            at += block_size
        return pages


def unwind_length(header):
    """The bytes of unwind information before its handler: the header and its
    codes, an even number of them."""
    return 4 + 4 * ((header[2] + 1) // 2)


def says_nothing_more_than_a_leaf(header):
    """True for unwind information of version 1 or 2 with no flags (no
    handler, no chain), no unwind codes and no frame register."""
    version_and_flags, _, codes, frame = header
    return version_and_flags & 7 in (1, 2) and version_and_flags >> 3 == 0 and codes == 0 and frame == 0


def read_uleb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def read_sleb(data, at):
    value, end = read_uleb(data, at)
    bits = 7 * (end - at)
    if value >> (bits - 1) & 1:
        value -= 1 << bits
    return value, end


def type_entries(block, lsda):
    """Offsets in `block` of the type-table entries of the C++ handler's data
    that starts at `lsda`: the entries the catch clauses name, each an offset
    from its own place."""
    at = lsda
    if block[at] != DW_EH_PE_OMIT:
        raise ValueError('language-specific data with a landing-pad base')
    encoding = block[at + 1]
    at += 2
    if encoding == DW_EH_PE_OMIT:
        return []
    if encoding != DW_EH_PE_INDIRECT_PCREL_SDATA4:
        raise ValueError(f'language-specific data with type encoding {encoding:#x}')
    offset, at = read_uleb(block, at)
    types_end = at + offset
    if block[at] != DW_EH_PE_ULEB128:
        raise ValueError('language-specific data with a call-site encoding other than uleb128')
    length, at = read_uleb(block, at + 1)
    actions = at + length
    pending = []
    while at < actions:
        for _ in range(3):  # start, length, landing pad
            _, at = read_uleb(block, at)
        action, at = read_uleb(block, at)
        if action:
            pending.append(actions + action - 1)
    most, seen = 0, set()
    while pending:
        record = pending.pop()
        if record in seen:
            continue
        seen.add(record)
        type_filter, next_at = read_sleb(block, record)
        step, _ = read_sleb(block, next_at)
        if type_filter < 0:
            raise ValueError('language-specific data with an exception specification')
        most = max(most, type_filter)
        if step:
            pending.append(next_at + step)
    entries = [types_end - 4 * i for i in range(1, most + 1)]
    if entries and entries[-1] < actions:
        raise ValueError('language-specific data whose type table overlaps its actions')
    return entries


def align(value, alignment):
    return (value + alignment - 1) // alignment * alignment


def checksum(data, checksum_offset):
    """The PE checksum: the 16-bit one's-complement sum of the file's words,
    its own field taken as zero, plus the file's length."""
    padded = bytes(data) + b'\0' * (len(data) % 2)
    words = struct.unpack(f'<{len(padded) // 2}H', padded)
    total = sum(words) - sum(struct.unpack_from('<HH', data, checksum_offset))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


class Compaction:
    """The new unwind section and where each old unwind address went."""

    def __init__(self, program, handlers, starts, end, needed):
        self.handlers = handlers
        self.base = starts[0]
        self.section = bytearray()
        self.moved = {}
        self.lengths = {}  # old unwind address: the bytes of its block that were placed
        self.shared = {}
        self.type_entries = {}  # old unwind address: offsets in its block of the rewritten type entries
        for start, next_start in zip(starts, starts[1:] + [end]):
            if start in needed:
                self.place(start, program.read(start, next_start - start))

    def place(self, start, block):
        header = block[:4]
        flags = header[0] >> 3
        if flags & UNW_FLAG_CHAININFO:
            raise ValueError(f'chained unwind information at {start:#x}')
        if not flags:
            if len(block) != unwind_length(header):
                raise ValueError(f'unwind information at {start:#x} is followed by data of no function')
            info = bytes(block)
            self.lengths[start] = len(info)
            if info not in self.shared:
                self.shared[info] = self.base + len(self.section)
                self.section += info
            self.moved[start] = self.shared[info]
            return
        handler_at = unwind_length(header)
        handler = struct.unpack_from('<I', block, handler_at)[0]
        kind = self.handlers.get(handler)
        if kind is None:
            raise ValueError(f'unwind information at {start:#x} has a handler of an unknown kind, at {handler:#x}')
        new_start = self.base + len(self.section)
        block = bytearray(block)
        if kind == 'C++':
            rewritten = []
            for entry in type_entries(block, handler_at + 4):
                value = struct.unpack_from('<i', block, entry)[0]
                if value:  # zero names no type: catch (...)
                    struct.pack_into('<i', block, entry, value + start - new_start)
                    rewritten.append(entry)
            self.type_entries[start] = rewritten
        self.moved[start] = new_start
        self.lengths[start] = len(block)
        self.section += block


def compact(data, handlers):
    """Returns the program with compacted function tables, and what it did."""
    program = Program(data)
    table_rva, table_size = program.directory(EXCEPTION_DIRECTORY)
    if table_size % ENTRY:
        raise ValueError('the exception directory is not a whole number of entries')
    table_index = program.section_at(table_rva)
    if program.section(table_index)[:2] != (table_size, table_rva):
        raise ValueError('the exception directory is not a section of its own')
    if program.directory(CERTIFICATE_DIRECTORY)[1] or program.directory(DEBUG_DIRECTORY)[1]:
        raise ValueError('the program has a certificate or a debug directory, which name file offsets')

    entries = list(struct.iter_unpack('<III', program.read(table_rva, table_size)))
    starts = sorted({unwind for _, _, unwind in entries})
    unwind_index = program.section_at(starts[0])
    unwind_size, unwind_rva = program.section(unwind_index)[:2]
    if starts[0] != unwind_rva or program.section_at(starts[-1]) != unwind_index:
        raise ValueError('the unwind information is not a section of its own')
    for index in (table_index, unwind_index):
        size, address = program.section(index)[:2]
        if any(address - 0xFFF <= page < address + size for page in program.relocated_pages()):
            raise ValueError(f'section {index} of the function tables has base relocations')
    functions = [entry for entry in entries if not says_nothing_more_than_a_leaf(program.read(entry[2], 4))]
    compaction = Compaction(program, handlers, starts, unwind_rva + unwind_size, {unwind for _, _, unwind in functions})

    kept = [(begin, end, compaction.moved[unwind]) for begin, end, unwind in functions]
    table = b''.join(struct.pack('<III', *entry) for entry in kept)
    out = with_sections_replaced(program, {table_index: table, unwind_index: bytes(compaction.section)})
    struct.pack_into('<II', out, program.directories + 8 * EXCEPTION_DIRECTORY, table_rva, len(table))
    struct.pack_into('<I', out, program.optional + 64, 0)
    struct.pack_into('<I', out, program.optional + 64, checksum(out, program.optional + 64))
    out = bytes(out)
    check(program, Program(out), functions, kept, compaction, (table_index, unwind_index))
    return out, len(entries) - len(kept), len(compaction.shared)


def with_sections_replaced(program, contents):
    """The image with the given sections' contents replaced by shorter ones,
    the sections after each moved down in the file, and the initialised-data
    size with them. The sections must follow one another in the file with
    nothing between or after them."""
    in_file = sorted((i for i in range(program.sections_count) if program.section(i)[2]),
                     key=lambda i: program.section(i)[3])
    out = bytearray(program.data[:program.section(in_file[0])[3]])
    offsets, end = {}, len(out)
    for index in in_file:
        _, _, raw_size, offset = program.section(index)
        if offset != end:
            raise ValueError(f'section {index} does not follow the one before it in the file')
        end = offset + raw_size
        offsets[index] = len(out)
        body = contents.get(index, program.raw(index))
        out += body + b'\0' * (align(len(body), program.file_alignment) - len(body))
    if end != len(program.data):
        raise ValueError('the file has data after its sections')
    shrunk = len(program.data) - len(out)
    for index in range(program.sections_count):
        header = program.section_header(index)
        if index in offsets:
            struct.pack_into('<I', out, header + 20, offsets[index])
        if index in contents:
            struct.pack_into('<I', out, header + 8, len(contents[index]))
            struct.pack_into('<I', out, header + 16, align(len(contents[index]), program.file_alignment))
    initialised = struct.unpack_from('<I', out, program.optional + 8)[0]
    struct.pack_into('<I', out, program.optional + 8, initialised - shrunk)
    return out


def check(before, after, functions, kept, compaction, tables):
    """Reads the rewritten program back: every other section has its bytes and
    its address; each kept function has its unwind information and handler
    data, byte for byte but for the type entries, which name the same places."""
    for i in range(before.sections_count):
        if before.section(i)[1] != after.section(i)[1]:
            raise AssertionError(f'section {i} moved in memory')
        if i not in tables and before.raw(i) != after.raw(i):
            raise AssertionError(f'section {i} changed')
    table_rva, table_size = after.directory(EXCEPTION_DIRECTORY)
    table = list(struct.iter_unpack('<III', after.read(table_rva, table_size)))
    if [(b, e) for b, e, _ in table] != [(b, e) for b, e, _ in kept]:
        raise AssertionError('the table does not read back as written')
    if [b for b, _, _ in table] != sorted(b for b, _, _ in table):
        raise AssertionError('the table is out of order')
    for (_, _, old), (_, _, new) in zip(functions, table):
        length = compaction.lengths[old]
        was, now = bytearray(before.read(old, length)), bytearray(after.read(new, length))
        for at in compaction.type_entries.get(old, []):
            target_was = old + at + struct.unpack_from('<i', was, at)[0]
            target_now = new + at + struct.unpack_from('<i', now, at)[0]
            if target_was != target_now:
                raise AssertionError(f'a type entry at {new + at:#x} names another place')
            was[at:at + 4] = now[at:at + 4]
        if was != now:
            raise AssertionError(f'the unwind information at {new:#x} differs from that at {old:#x}')


def handlers_in_map(path, image_base):
    """The image addresses of the C++ and the C handler, from the link's map."""
    found = {}
    names = {'__gxx_personality_seh0': 'C++', '__C_specific_handler': 'C'}
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            match = re.fullmatch(r'\s+0x([0-9a-f]+)\s+(\S+)\s*', line)
            if match and match.group(2) in names:
                found[int(match.group(1), 16) - image_base] = names[match.group(2)]
    return found


def main():
    path, map_path = sys.argv[1], sys.argv[2]
    with open(path, 'rb') as f:
        data = f.read()
    out, dropped, shared = compact(data, handlers_in_map(map_path, Program(data).image_base))
    with open(path, 'wb') as f:
        f.write(out)
    print(f'{path}: {dropped} leaf function entries dropped, unwind information without a handler in {shared} '
          f'copies, {len(data) - len(out)} bytes less')


if __name__ == '__main__':
    main()
