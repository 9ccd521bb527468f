// SPDX-License-Identifier: MIT
// Puts the compiled resource file into a section of its own, .rsrc, between the two symbols
// through which the framework finds it. Linked as an object, so that nothing can drop it.

#ifndef NUMERELLO_RES_FILE
#error "NUMERELLO_RES_FILE names the compiled resource file"
#endif

asm(".section .rsrc,\"a\",%progbits\n" // "%": "@" starts a comment on ARM
    ".balign 4\n"
    ".globl numerello_resources_begin\n"
    "numerello_resources_begin:\n"
    ".incbin \"" NUMERELLO_RES_FILE "\"\n"
    ".globl numerello_resources_end\n"
    "numerello_resources_end:\n"
    ".previous\n");
