// The entry point of ZANTH.EXE. DOS enters with DS = ES = the PSP and SS:SP set
// from the header to the top of the data segment. The processor check comes
// first and uses 8086 instructions only, so that an 8086 or a 286 gets a
// message and an exit code instead of running the 386 code that follows.
#undef i386                       // the preprocessor would turn the name into 1
    .section .text.entry, "ax"
    .code16
    .arch i8086
    .globl DosEntry
    .set NeedsA386ExitCode, 255  // documented in the README
DosEntry:
    mov %es, %bx                 // the PSP, until its command tail is copied
    mov %ss, %ax
    mov %ax, %ds

    // FLAGS bits 12 to 15 are always set on an 8086 and always clear on a 286
    // in real mode; a 386 lets a program change them. IF is kept as it was.
    pushf
    pushf
    pop %ax
    mov %ax, %cx
    and $0x0fff, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $0xf000, %ax
    cmp $0xf000, %ax
    je  TooOld
    mov %cx, %ax
    or  $0xf000, %ax
    push %ax
    popf
    pushf
    pop %ax
    test $0xf000, %ax
    jz  TooOld
    popf
    jmp Is386

TooOld:
    popf
    mov $NeedsA386, %dx
    mov $0x09, %ah               // write the $-terminated line to standard output
    int $0x21
    mov $0x4c00 + NeedsA386ExitCode, %ax
    int $0x21

    .arch i386
Is386:
    movzwl %sp, %esp             // the compiled code addresses the stack through ESP
    mov %ds, %ax
    mov %ax, %es
    cld                          // the compiled code assumes DF = 0
    mov $BssStart, %di
    mov $BssEnd, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb

    // The command tail: PSP offset 80h, its length byte, up to 127 characters and CR.
    mov %bx, %ds
    mov $0x80, %si
    mov $DosCommandTail, %di
    mov $128, %cx
    rep movsb
    mov %es, %ax
    mov %ax, %ds

    calll DosMain                // never returns: it ends the program with 4Ch

    .section .rodata.entry, "a"
NeedsA386:
    .ascii "ZANTH needs a 386 or later processor.\r\n$"

    .section .note.GNU-stack, "", @progbits
