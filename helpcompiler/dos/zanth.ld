/* ZANTH.EXE: a small-model MZ program. The code is one segment at CS:0; data,
   bss, heap and stack share the 64 KB segment that follows it, which the start-up
   code loads into DS, ES and SS (the loader sets SS from the header). The
   header is written here, so nothing beyond binutils makes the .EXE. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(DosEntry)

HeaderBytes = 32;        /* two paragraphs: the fixed fields, no relocations */
StackBytes = 16384;      /* the compiler keeps its 12 KB of file buffers on the stack */
SegmentBytes = 65536;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                                 /* "MZ" */
    SHORT(ImageBytes % 512)                       /* bytes in the last 512-byte page */
    SHORT((ImageBytes + 511) / 512)               /* pages in the file, header included */
    SHORT(0)                                      /* relocations */
    SHORT(HeaderBytes / 16)                       /* header size in paragraphs */
    SHORT(ExtraParagraphs)                        /* memory needed beyond the image */
    SHORT(ExtraParagraphs)                        /* and no more, so DOS keeps the rest */
    SHORT(CodeParagraphs)                         /* SS, relative to the image: the data segment */
    SHORT(SegmentBytes - 4)                       /* SP: the top of the data segment */
    SHORT(0)                                      /* checksum, unused */
    SHORT(DosEntry)                               /* IP */
    SHORT(0)                                      /* CS, relative to the image */
    SHORT(28)                                     /* relocation table offset (empty) */
    SHORT(0)                                      /* overlay number */
    . = HeaderBytes;
  }

  .text 0 : AT(HeaderBytes)
  {
    *(.text.entry)
    *(.text .text.*)
    . = ALIGN(16);
  }
  CodeParagraphs = SIZEOF(.text) / 16;

  /* One output section for all initialised data: its offsets are DS offsets. */
  .data 0 : AT(HeaderBytes + SIZEOF(.text))
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
    . = ALIGN(4);
    InitArrayStart = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    InitArrayEnd = .;
    . = ALIGN(16);
  }
  ImageBytes = HeaderBytes + SIZEOF(.text) + SIZEOF(.data);

  .bss (NOLOAD) : ALIGN(16)
  {
    BssStart = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    BssEnd = .;
  }
  HeapStart = BssEnd;
  HeapEnd = SegmentBytes - StackBytes;
  ExtraParagraphs = (SegmentBytes - SIZEOF(.data)) / 16;

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}

/* Real hardware faults on an offset past 64 KB; DOSBox does not, so the limits
   are checked here. */
ASSERT(SIZEOF(.text) <= SegmentBytes, "ZANTH's code exceeds one 64 KB segment")
ASSERT(HeapStart + 8192 <= HeapEnd, "ZANTH's data leaves less than 8 KB of heap")
