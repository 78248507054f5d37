# Turns resources/strings.txt into a C++ source holding the file's text as one raw string.
file(READ ${IN} content)
string(FIND "${content}" ")TESSARO_STRINGS\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "strings.txt holds the raw-string delimiter")
endif()
file(WRITE ${OUT}.tmp "// Generated from resources/strings.txt; do not edit.\n"
  "extern const char* const kStringTableText;\n"
  "const char* const kStringTableText = R\"TESSARO_STRINGS(${content})TESSARO_STRINGS\";\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
