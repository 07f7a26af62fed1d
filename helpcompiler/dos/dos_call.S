// CallDos(DosRegisters*): loads EAX, EBX, ECX, EDX, ESI and EDI from the record,
// calls interrupt 21h, and stores them and FLAGS back. DS and ES stay the data
// segment, so buffer addresses are plain offsets.
    .text
    .code16
    .globl CallDos
CallDos:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %ebp          // the record, past the four saved registers and the return address
    movl 0(%ebp), %eax
    movl 4(%ebp), %ebx
    movl 8(%ebp), %ecx
    movl 12(%ebp), %edx
    movl 16(%ebp), %esi
    movl 20(%ebp), %edi
    int $0x21
    movl 20(%esp), %ebp
    movl %eax, 0(%ebp)
    movl %ebx, 4(%ebp)
    movl %ecx, 8(%ebp)
    movl %edx, 12(%ebp)
    movl %esi, 16(%ebp)
    movl %edi, 20(%ebp)
    pushfw
    popw 24(%ebp)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .section .note.GNU-stack, "", @progbits
