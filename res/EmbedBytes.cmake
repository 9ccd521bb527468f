# SPDX-License-Identifier: MIT
# Writes a C++ source that holds a file's bytes as an array, for toolchains whose objects cannot
# take the bytes in a section of their own (WebAssembly):
#   cmake -DINPUT=Numerello.res -DOUTPUT=ResourceBytes.cpp -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Thirty-two bytes a line.
string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Written by res/EmbedBytes.cmake from ${INPUT}.\n"
    "#include <cstddef>\n"
    "extern \"C\" {\nalignas(4) extern const unsigned char numerello_resources_data[${size}] = {\n"
    "    ${bytes}\n};\nextern const std::size_t numerello_resources_size = ${size};\n}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
