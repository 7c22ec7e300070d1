# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P embed_text.cmake
# Writes a source file that defines `std::string_view brindle::SYMBOL()` returning the input's bytes,
# so the game carries the file and never has to find it at run time.
file(READ "${INPUT}" _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "#include <string_view>\n"
  "namespace brindle {\n"
  "namespace {\n"
  "constexpr char Bytes[] = {${_bytes} '\\0'};\n"
  "}\n"
  "std::string_view ${SYMBOL}() { return {Bytes, sizeof(Bytes) - 1}; }\n"
  "}  // namespace brindle\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
