# Writes a C++ source that holds a binary file as a byte array: the function FUNCTION
# (namespace NAMESPACE) returns the bytes as std::span<const unsigned char>; HEADER declares it.
#
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<name> -DHEADER=<include>
#         -DNAMESPACE=<namespace> -DFUNCTION=<function> -P embed_binary_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${NAME}: the file is empty")
endif()
# Sixteen bytes a line (CMake's expressions have no counted repeat).
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Made by the build from ${NAME}; edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "namespace {\n\n"
  "const unsigned char bytes[] = {\n    ${bytes}\n};\n\n"
  "}  // namespace\n\n"
  "std::span<const unsigned char> ${FUNCTION}() { return bytes; }\n\n"
  "}  // namespace ${NAMESPACE}\n")
