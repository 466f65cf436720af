# Writes a C++ source that holds the bytes of FONT as EmbeddedFont().
# Usage: cmake -DFONT=file.ttf -DOUT=embedded_font.cpp -P embed_font.cmake
file(READ "${FONT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes
  "${bytes}")
file(WRITE "${OUT}.new" "// Generated from ${FONT} by cmake/embed_font.cmake.\n"
  "#include \"export/embedded_font.h\"\n\nnamespace vellamir::exporting {\n\nnamespace {\n"
  "const std::uint8_t kFont[] = {\n${bytes}\n};\n}  // namespace\n\n"
  "std::span<const std::uint8_t> EmbeddedFont() { return kFont; }\n\n}  // namespace vellamir::exporting\n")
file(RENAME "${OUT}.new" "${OUT}")
