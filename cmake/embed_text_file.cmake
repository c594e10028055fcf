# Writes a C++ source that holds a text file as one raw string literal: the function FUNCTION
# (namespace NAMESPACE) returns the value {NAME, text} of TYPE, which HEADER declares. A text
# that holds the literal's end is refused.
#
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<name> -DHEADER=<include> -DTYPE=<type>
#         -DNAMESPACE=<namespace> -DFUNCTION=<function> -P embed_text_file.cmake
set(delimiter "quelm_embed")
file(READ "${INPUT}" text)
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${NAME}: the text holds \")${delimiter}\"\", which would end the embedded literal")
endif()
file(WRITE "${OUTPUT}"
  "// Made by the build from ${NAME}; edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "${TYPE} ${FUNCTION}() {\n"
  "  return {\"${NAME}\", R\"${delimiter}(${text})${delimiter}\"};\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
