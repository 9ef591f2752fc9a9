# The emoji picker's table, generated at build time from the installed
# Unicode and CLDR data by morvanta_make_emoji_table; sets
# `catalog_emoji_table` to the generated source. Included by src/ui.

set(MORVANTA_EMOJI_TEST "/usr/share/unicode/emoji/emoji-test.txt"
    CACHE FILEPATH "Unicode's emoji-test.txt (package unicode-data)")
set(MORVANTA_CLDR_ANNOTATIONS "/usr/share/unicode/cldr/common/annotations/en.xml"
    CACHE FILEPATH "CLDR English emoji annotations (package unicode-cldr-core)")
set(MORVANTA_CLDR_DERIVED_ANNOTATIONS "/usr/share/unicode/cldr/common/annotationsDerived/en.xml"
    CACHE FILEPATH "CLDR English derived emoji annotations (package unicode-cldr-core)")
foreach(file IN ITEMS ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS} ${MORVANTA_CLDR_DERIVED_ANNOTATIONS})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Emoji data ${file} is missing: run scripts/install-deps "
                        "(packages unicode-data and unicode-cldr-core)")
  endif()
endforeach()

# The generator runs on the build machine, before the module compiles.
add_executable(morvanta_make_emoji_table ${CMAKE_CURRENT_LIST_DIR}/make_emoji_table.cpp)
set_target_properties(morvanta_make_emoji_table PROPERTIES AUTOMOC OFF)

set(catalog_emoji_table ${CMAKE_CURRENT_BINARY_DIR}/emoji/EmojiTableData.cpp)
add_custom_command(
  OUTPUT ${catalog_emoji_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/emoji
  COMMAND morvanta_make_emoji_table ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS}
          ${MORVANTA_CLDR_DERIVED_ANNOTATIONS} ${catalog_emoji_table}
  DEPENDS morvanta_make_emoji_table ${MORVANTA_EMOJI_TEST} ${MORVANTA_CLDR_ANNOTATIONS}
          ${MORVANTA_CLDR_DERIVED_ANNOTATIONS}
  COMMENT "Generating the emoji table from the Unicode and CLDR data"
  VERBATIM
)
set_source_files_properties(${catalog_emoji_table} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
